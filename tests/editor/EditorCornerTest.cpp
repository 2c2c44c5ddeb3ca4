// The editor's corner and edges as the user sees them, in every theme, both layouts and two
// scales, with the configuration page shown or not: the resize handle is drawn and grabbed over
// no control, and no control is drawn against the editor's edges or the page's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "EditorPixels.h"
#include "controls/IBBitmapControlQx.h"
#include "controls/IBBitmapControlRotateQx.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/ITextControl.h"

namespace
{
// The theme pictures that fill the editor edge to edge behind the controls.
constexpr int kThemePanelSlots[] = {
  kSlotTopBarDual,     kSlotTopBarSingle,      kSlotBackgroundA,       kSlotBackgroundB, kSlotPpmBackgroundA,
  kSlotPpmBackgroundB, kSlotEbuPpmBackgroundA, kSlotEbuPpmBackgroundB, kSlotFrameA,      kSlotFrameB};

// The black background panel and the theme panels, with the configuration page or without.
std::vector<int> Panels(const Quarvel2& plug, bool withPage)
{
  std::vector<int> positions = {0};
  for (const ThemeControlRecord& theme : plug.mThemeControlIdx)
    for (int slot : kThemePanelSlots) positions.push_back(theme.controlIdx[slot]);
  if (withPage) positions.push_back(plug.mCommonControlIdx.mConfigPageControlIdx);
  return positions;
}

// Hides the given controls while it lives.
class Hidden
{
public:
  explicit Hidden(const std::vector<IControl*>& controls)
  {
    for (IControl* c : controls)
      if (!c->IsHidden())
      {
        c->Hide(true);
        mHidden.push_back(c);
      }
  }
  ~Hidden()
  {
    for (IControl* c : mHidden) c->Hide(false);
  }
  Hidden(const Hidden&) = delete;
  Hidden& operator=(const Hidden&) = delete;

private:
  std::vector<IControl*> mHidden;
};

// The device pixels, inside the box and outside the keep-out box, that the visible controls
// drawn over the panels change: the editor with the resize handle hidden, against the same with
// every control but the panels hidden too.
PixelBox DrawnOverPanels(BundleEditor& e, const std::vector<int>& panels, const PixelBox& in, const PixelBox& out)
{
  const Hidden handle({e.g->GetCornerResizer()});
  const std::vector<uint32_t> shown = e.Snapshot();
  std::vector<IControl*> controls;
  for (int i = 0; i < e.g->NControls(); ++i)
    if (std::find(panels.begin(), panels.end(), i) == panels.end()) controls.push_back(e.g->GetControl(i));
  std::vector<uint32_t> bare;
  {
    const Hidden hidden(controls);
    bare = e.Snapshot();
  }
  PixelBox found;
  const int w = e.g->WindowWidthPx();
  for (int y = std::max(in.t, 0); y < in.b; ++y)
    for (int x = std::max(in.l, 0); x < std::min(in.r, w); ++x)
    {
      if (x >= out.l && x < out.r && y >= out.t && y < out.b) continue;
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (i < shown.size() && Changed(shown[i], bare[i])) found.Add(x, y);
    }
  return found;
}

// The visible controls, panels left out, whose rectangles reach into the box (in points); with
// pressedOnly only those that answer a press, not the pictures.
std::string ControlsAt(BundleEditor& e, const IRECT& box, bool pressedOnly)
{
  const std::vector<int> panels = Panels(*e.plug, true);
  std::string names;
  for (int i = 0; i < e.g->NControls(); ++i)
  {
    IControl* c = e.g->GetControl(i);
    const bool picture = dynamic_cast<IBBitmapControlQx*>(c) || dynamic_cast<IBBitmapControlRotateQx*>(c);
    if (c->IsHidden() || std::find(panels.begin(), panels.end(), i) != panels.end() || (pressedOnly && picture) ||
        !c->GetRECT().Intersects(box))
      continue;
    const IRECT r = c->GetRECT();
    names += " #" + std::to_string(i) + " " + Describe(r);
  }
  return names;
}

// Every way a user can show the editor, on one editor per scale.
template <class Check>
void ForEachView(Check check)
{
  for (int scale : kScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    for (int layout : kLayouts)
      for (int theme = 0; theme < kNumThemes; ++theme)
        for (int page : {0, 1})
        {
          e.SetParam(kGuiLayout, layout);
          e.SetParam(kTheme, theme);
          e.SetParam(kShowConfigPage, page);
          check(e, Where(theme, layout, scale) + (page ? " page" : ""));
        }
  }
}
} // namespace

// In the single layout the handle's hatch lay over the layout switch and over the configuration
// page, and the handle's square took presses meant for the switch.
TEST(EditorCorner, TheResizeHandleIsDrawnAndGrabbedOverNoControl)
{
  ForEachView([](BundleEditor& e, const std::string& where) {
    const IRECT corner = e.g->GetCornerResizer()->GetRECT();
    ASSERT_EQ(corner.R, static_cast<float>(e.g->Width())) << where;
    ASSERT_EQ(corner.B, static_cast<float>(e.g->Height())) << where;

    const std::string under = ControlsAt(e, corner, true);
    EXPECT_TRUE(under.empty()) << where << ": the handle's square takes presses meant for" << under;
    // The configuration page counts as a control here: its picture leaves the handle's corner.
    const PixelBox drawn =
      DrawnOverPanels(e, Panels(*e.plug, false), DevicePixels(corner, e.g->GetTotalScale()), PixelBox());
    EXPECT_TRUE(drawn.Empty()) << where << ": drawn under the handle " << Describe(drawn);
  });
}

// The Deluxe layout switch, MATCH button and track label ran to the editor's bottom edge, and
// the DAW Sync menu to the configuration page's frame.
TEST(EditorCorner, EveryControlKeepsClearOfTheEditorsEdgesAndThePagesFrame)
{
  constexpr float kEdgeRoom = 2.f;
  // The page's frame line, and three points clear of it: two read as touching at twice the size.
  constexpr float kPageRoom = 1.f + 3.f;
  ForEachView([&](BundleEditor& e, const std::string& where) {
    const float s = e.g->GetTotalScale();
    const IRECT editor(0.f, 0.f, static_cast<float>(e.g->Width()), static_cast<float>(e.g->Height()));
    const IRECT inside = editor.GetPadded(-kEdgeRoom);
    const PixelBox edge = DrawnOverPanels(e, Panels(*e.plug, true), DevicePixels(editor, s), DevicePixels(inside, s));
    const IRECT edgeBox(static_cast<float>(edge.l) / s, static_cast<float>(edge.t) / s, static_cast<float>(edge.r) / s,
                        static_cast<float>(edge.b) / s);
    EXPECT_TRUE(edge.Empty()) << where << ": drawn within " << kEdgeRoom << " points of the edges " << Describe(edge)
                              << " by" << ControlsAt(e, edgeBox, false);
    // A text's box too: the text is fitted inside it, so a box at the edge takes its text
    // there (the Deluxe track label's reached a point above the bottom edge).
    for (int i = 0; i < e.g->NControls(); ++i)
    {
      const IControl& c = *e.g->GetControl(i);
      const IRECT r = c.GetRECT();
      if (c.IsHidden() || !dynamic_cast<const ITextControl*>(&c)) continue;
      EXPECT_TRUE(r.L >= inside.L && r.T >= inside.T && r.R <= inside.R && r.B <= inside.B)
        << where << ": control #" << i << " " << Describe(r) << " within "
        << kEdgeRoom << " points of the edges";
    }

    // The page's own controls come after it in the list.
    const int page = e.plug->mCommonControlIdx.mConfigPageControlIdx;
    const IRECT pageInside = e.g->GetControl(page)->GetRECT().GetPadded(-kPageRoom);
    for (int i = page + 1; i < e.g->NControls(); ++i)
    {
      const IControl& c = *e.g->GetControl(i);
      if (c.IsHidden()) continue;
      const IRECT r = c.GetRECT();
      EXPECT_TRUE(r.L >= pageInside.L && r.T >= pageInside.T && r.R <= pageInside.R && r.B <= pageInside.B)
        << where << ": control #" << i << " " << Describe(r) << " within "
        << kPageRoom << " points of the page's edge";
    }
  });
}

// The configuration page covers the meter panel beneath it wholly, whatever the theme, but for
// the resize handle's square where the handle is. Its picture left that square out in the
// dual layout too, at the page's own corner in the editor's middle, where no handle is: the
// theme showed through a 13-point bite.
TEST(EditorCorner, TheConfigurationPageHidesThePanelBeneathButForTheHandlesSquare)
{
  for (int scale : kScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    e.SetParam(kShowConfigPage, 1);
    const float s = e.g->GetTotalScale();
    for (int layout : kLayouts)
    {
      e.SetParam(kGuiLayout, layout);
      const int w = e.g->WindowWidthPx();
      std::vector<uint32_t> shown[2];
      for (int k = 0; k < 2; ++k)
      {
        // White and Black: the panels beneath differ in every pixel that matters.
        e.SetParam(kTheme, k == 0 ? 0 : 2);
        shown[k] = e.Snapshot();
      }
      const PixelBox page =
        DevicePixels(e.g->GetControl(e.plug->mCommonControlIdx.mConfigPageControlIdx)->GetRECT(), s);
      const PixelBox handle = DevicePixels(e.g->GetCornerResizer()->GetRECT(), s);
      PixelBox through;
      for (int y = page.t; y < page.b; ++y)
        for (int x = page.l; x < page.r; ++x)
        {
          if (x >= handle.l && x < handle.r && y >= handle.t && y < handle.b) continue;
          const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
          if (Changed(shown[0][i], shown[1][i])) through.Add(x, y);
        }
      EXPECT_TRUE(through.Empty()) << (layout == kLayoutDual ? "dual" : "single") << " x" << scale
                                   << ": the theme shows through the page at " << Describe(through);
    }
  }
}
