// What the editor shows over its controls for a moment: a long preset name's tooltip, the
// path entry that stands in for a file dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundleEditor.h"
#include "EditorPixels.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"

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

// Chooses an item of the preset menu by its text.
void ChoosePresetMenuItem(BundleEditor& e, int layout, const std::string& text)
{
  e.Click(ToIRECT(e.plug->mCommonControlIdx.mPresetNameRects[layout == kLayoutDual ? 0 : 1]));
  IPopupMenu& menu = *e.g->GetPopupMenuControl()->GetMenu();
  for (int i = 0; i < menu.NItems(); ++i)
    if (text == menu.GetItemText(i)) e.Click(e.g->GetPopupMenuControl()->GetItemRECT(menu, i));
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
        {
          shortHeight = tip.b - tip.t;
        }
        else if (layout == kLayoutDual ? c.linesDual : c.linesSingle)
        {
          EXPECT_GT(tip.b - tip.t, 3 * shortHeight / 2) << where << ": one line";
        }
      }
    }
}

// Without a dialog program the preset menu's "Save preset ..." and "Load preset ..." open a path
// entry at the editor's top, which showed only the folder: the two looked alike and neither said
// what the path was for. Each now carries its caption at the strip's left, before the path.
TEST(EditorOverlays, ThePresetPathEntrySaysWhetherItSavesOrLoads)
{
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      BundleEditor e(0, layout, scale);
      const int w = e.g->WindowWidthPx();
      std::vector<uint32_t> shown[2];
      const char* const items[] = {"Save preset ...", "Load preset ..."};
      for (int k = 0; k < 2; ++k)
      {
        ChoosePresetMenuItem(e, layout, items[k]);
        ASSERT_TRUE(e.g->GetTextEntryControl()->IsOpen()) << Where(0, layout, scale) << " " << items[k];
        shown[k] = e.Snapshot();
        e.Key(kVK_ESCAPE);
        ASSERT_FALSE(e.g->GetTextEntryControl()->IsOpen());
      }
      const PixelBox apart = ChangedPixels(shown[0], shown[1], w);
      ASSERT_FALSE(apart.Empty()) << Where(0, layout, scale) << ": the save and load entries look alike";
      // The captions, at the strip's left (8 points in, the caption 3 points inside its box).
      EXPECT_LE(apart.l, 13 * scale) << Where(0, layout, scale) << ": " << Describe(apart);
      EXPECT_LE(apart.b, 32 * scale) << Where(0, layout, scale) << ": " << Describe(apart);
    }
}
