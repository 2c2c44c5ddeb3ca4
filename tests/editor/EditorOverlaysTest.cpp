// What the editor shows over its controls for a moment: a long preset name's tooltip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundleEditor.h"
#include "EditorPixels.h"
#include "editor/RecordConversions.h"

namespace
{
// The device pixels that differ between two pictures of the editor.
PixelBox ChangedPixels(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int width)
{
  PixelBox box;
  for (size_t p = 0; p < after.size(); ++p)
    if (Changed(before[p], after[p]))
      box.Add(static_cast<int>(p % static_cast<size_t>(width)), static_cast<int>(p / static_cast<size_t>(width)));
  return box;
}
} // namespace

// The preset selector's tooltip holds the whole preset name; one of 81 characters ran off the
// single layout's right edge. A name wider than the editor is shown in lines, each inside it,
// and one word of 255 letters is broken between them.
TEST(EditorOverlays, ALongPresetNamesTooltipStaysInsideTheEditor)
{
  struct Case
  {
    const char* what;
    std::string name;
    bool linesSingle; // in lines, taller than a short name's tooltip, in the single layout
    bool linesDual;
  };
  const Case cases[] = {
    {"short", "Init", false, false},
    {"81 characters", "Broadcast mix for the evening news, dialogue up front, music bed at minus twenty.", true, false},
    {"one word of 255", std::string(255, 'W'), true, true},
  };
  constexpr float kGap = 4.f; // the tooltip's frame from the editor's edges, in points
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      BundleEditor e(0, layout, scale);
      e.SetParam(kToggleTooltips, 1);
      const int w = e.g->WindowWidthPx();
      const int h = e.g->WindowHeightPx();
      const IRECT name = ToIRECT(e.plug->mCommonControlIdx.mPresetNameRects[layout == kLayoutDual ? 0 : 1]);
      int shortHeight = 0;
      for (const Case& c : cases)
      {
        const std::string where = Where(0, layout, scale) + " " + c.what;
        e.plug->ModifyCurrentPreset(c.name.c_str());
        e.MoveTo(0.f, 300.f);
        e.MoveTo(name);
        // The name lights up under the pointer at once; the tooltip follows.
        const std::vector<uint32_t> before = e.Snapshot();
        for (int tick = 0; tick < e.g->FPS() && e.g->GetShownTooltip().empty(); ++tick) e.g->OnRedrawTimer();
        ASSERT_EQ(e.g->GetShownTooltip(), "Preset menu: " + c.name) << where;
        const PixelBox tip = ChangedPixels(before, e.Snapshot(), w);
        ASSERT_FALSE(tip.Empty()) << where;
        const int room = static_cast<int>((kGap - 1.f) * static_cast<float>(scale));
        EXPECT_TRUE(tip.l >= room && tip.t >= room && tip.r <= w - room && tip.b <= h - room)
          << where << ": tooltip " << Describe(tip) << " in an editor of " << w << " x " << h;
        if (c.name == "Init")
          shortHeight = tip.b - tip.t;
        else if (layout == kLayoutDual ? c.linesDual : c.linesSingle)
          EXPECT_GT(tip.b - tip.t, 3 * shortHeight / 2) << where << ": one line";
      }
    }
}
