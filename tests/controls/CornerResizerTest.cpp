// The corner resizer: modes chosen by its commands and Control, commands it sends, its place.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/IBCornerResizerControlQx.h"

using namespace qxtest;

namespace
{
struct Commands
{
  int size, resetSize, scale, resetScale;
};

struct ResizerFixture
{
  explicit ResizerFixture(const Commands& cmd, EUIResizerMode mode = EUIResizerMode::Scale, float offset = 0.f)
  {
    res.WriteStrip("button_resize.png", 20, 20, {kRed, kGreen}, false);
    dlg.mOnChange = [this](int idx) {
      if (IGraphics* g = dlg.GetUI()) scalesAtCommand.emplace_back(idx, g->GetDrawScale());
    };
    editor = std::make_unique<TestEditor>(dlg, res, 944, 308, [&, cmd, mode, offset](IGraphics& g) {
      g.AttachPanelBackground(COLOR_BLACK);
      g.EnableMouseOver(true);
      g.SetScaleConstraints(0.5f, 2.f);
      resizer = new IBCornerResizerControlQx(g.LoadBitmap("button_resize.png", 2, false, 1), cmd.size, cmd.resetSize,
                                             cmd.scale, cmd.resetScale, g.GetBounds(), offset, offset);
      g.AttachCornerResizer(resizer, mode);
    });
  }
  IGraphicsHeadless& G() const { return editor->G(); }

  ControlTestDelegate dlg;
  TestBitmaps res;
  IBCornerResizerControlQx* resizer = nullptr;
  std::vector<std::pair<int, float>> scalesAtCommand;
  std::unique_ptr<TestEditor> editor;
};

const Commands kAll{40, 41, 38, 39};
const Commands kScaleOnly{-1, -1, 38, 39};
const Commands kSizeOnly{40, 41, -1, -1};
const Commands kNone{-1, -1, -1, -1};
} // namespace

TEST(CornerResizer, TheGivenCommandsDecideTheModeOfAPressAndADoubleClick)
{
  struct Case
  {
    Commands cmd;
    int commandSet;
    EUIResizerMode installed;
    bool control;
    EUIResizerMode pressed;
    std::vector<std::string> doubleClick;
  };
  const Case cases[] = {
    {kAll, 0, EUIResizerMode::Scale, false, EUIResizerMode::Size, {"change 41 3"}},
    {kAll, 0, EUIResizerMode::Size, true, EUIResizerMode::Scale, {"change 39 3"}},
    {kScaleOnly, 2, EUIResizerMode::Size, false, EUIResizerMode::Scale, {"change 39 3"}},
    {kScaleOnly, 2, EUIResizerMode::Scale, true, EUIResizerMode::Scale, {"change 39 3"}},
    {kSizeOnly, 1, EUIResizerMode::Scale, true, EUIResizerMode::Size, {"change 41 3"}},
    {kNone, -1, EUIResizerMode::Size, true, EUIResizerMode::Size, {}},
    {kNone, -1, EUIResizerMode::Scale, false, EUIResizerMode::Scale, {}},
    {{40, -1, 38, 39}, -1, EUIResizerMode::Size, true, EUIResizerMode::Size, {}},
  };
  for (const Case& c : cases)
  {
    ResizerFixture f(c.cmd, c.installed);
    EXPECT_EQ(f.resizer->GetCommandSet(), c.commandSet);
    const IMouseMod mod(true, false, false, c.control);
    f.editor->Press(f.resizer->GetRECT(), mod);
    EXPECT_TRUE(f.G().IsResizingInProcess());
    EXPECT_EQ(f.G().GetResizerMode(), c.pressed) << c.commandSet << c.control;
    f.editor->Release(f.resizer->GetRECT(), mod);
    EXPECT_FALSE(f.G().IsResizingInProcess());
    f.G().SetResizerMode(c.installed);
    f.dlg.mLog.clear();
    f.editor->DoubleClick(f.resizer->GetRECT(), mod);
    EXPECT_EQ(f.dlg.Deliveries(), c.doubleClick) << c.commandSet << c.control;
    // The double click leaves the editor's size and scale to the plug-in.
    EXPECT_EQ(f.G().Width(), 944);
    EXPECT_FLOAT_EQ(f.G().GetDrawScale(), 1.f);
  }
}

TEST(CornerResizer, EveryChangeOfSizeOrScaleSendsTheCommandOfTheMode)
{
  struct Case
  {
    Commands cmd;
    EUIResizerMode mode;
    std::vector<std::string> sent; // at installation, then after a resize
  };
  const Case cases[] = {
    {kScaleOnly, EUIResizerMode::Scale, {"change 38 3"}},
    {kAll, EUIResizerMode::Size, {"change 40 3"}},
    {kAll, EUIResizerMode::Scale, {"change 38 3"}},
    // The mode the editor installed it in has no command: nothing is sent.
    {kScaleOnly, EUIResizerMode::Size, {}},
    {kNone, EUIResizerMode::Scale, {}},
  };
  for (const Case& c : cases)
  {
    ResizerFixture f(c.cmd, c.mode);
    EXPECT_EQ(f.scalesAtCommand.size(), c.sent.size());
    f.G().Resize(944, 308, 1.5f);
    EXPECT_EQ(f.dlg.Deliveries(), c.sent);
    // Nothing changed: nothing sent.
    f.dlg.mLog.clear();
    f.G().Resize(944, 308, 1.5f);
    EXPECT_TRUE(f.dlg.Deliveries().empty());
  }
}

TEST(CornerResizer, AScaleDragStopsAtTheEditorsScaleLimits)
{
  struct Case
  {
    float toX, toY;
    float scale;
  };
  // The corner follows the pointer at its distance of 10 points: (1406, 600) puts it at 1416 =
  // 944 x 1.5 across and further down.
  const Case cases[] = {{1406, 600, 1.5f}, {5000, 5000, 2.f}, {10, 10, 0.5f}};
  for (const Case& c : cases)
  {
    ResizerFixture f(kScaleOnly);
    const IRECT handle = f.resizer->GetRECT();
    f.editor->Press(handle);
    f.G().OnMouseDrag(c.toX, c.toY, c.toX - handle.MW(), c.toY - handle.MH(), IMouseMod(true));
    f.editor->Release(IRECT(c.toX, c.toY, c.toX, c.toY));
    EXPECT_NEAR(f.G().GetDrawScale(), c.scale, 0.01f) << c.toX;
    ASSERT_FALSE(f.scalesAtCommand.empty());
    // What the plug-in reads when each command arrives, ending at the final scale.
    for (const auto& [idx, scale] : f.scalesAtCommand)
    {
      EXPECT_EQ(idx, 38);
      EXPECT_GE(scale, 0.5f);
      EXPECT_LE(scale, 2.f);
    }
    EXPECT_FLOAT_EQ(f.scalesAtCommand.back().second, f.G().GetDrawScale());
    EXPECT_EQ(f.G().Width(), 944);
  }
}

TEST(CornerResizer, SitsInTheCornerOfTheEditorsSize)
{
  ResizerFixture f(kSizeOnly, EUIResizerMode::Size);
  EXPECT_EQ(f.resizer->GetRECT(), IRECT(924, 288, 944, 308));
  f.G().Resize(472, 308, 1.f);
  EXPECT_EQ(f.resizer->GetRECT(), IRECT(452, 288, 472, 308));
  EXPECT_EQ(f.resizer->GetTargetRECT(), IRECT(452, 288, 472, 308));
  EXPECT_EQ(f.G().GetMouseControl(460, 300), f.resizer);
}

TEST(CornerResizer, ShowsFrameTwoWhileHoveredOrDragging)
{
  for (float offset : {0.f, -30.f})
  {
    ResizerFixture f(kScaleOnly, EUIResizerMode::Scale, offset);
    auto shown = [&] {
      f.editor->Tick();
      return Rgb(f.G().GetPixelAtPoint(934 + offset, 298 + offset));
    };
    EXPECT_EQ(shown(), Rgb(kRed)) << offset;
    f.G().OnMouseOver(934, 298, IMouseMod());
    EXPECT_EQ(shown(), Rgb(kGreen)) << offset;
    f.G().OnMouseOver(500, 100, IMouseMod());
    EXPECT_EQ(shown(), Rgb(kRed)) << offset;
    // From the press on, during a drag whose pointer has left the handle (and the editor kept
    // its scale).
    f.editor->Press(f.resizer->GetRECT());
    EXPECT_EQ(shown(), Rgb(kGreen)) << offset;
    f.G().OnMouseOver(500, 100, IMouseMod());
    EXPECT_EQ(shown(), Rgb(kGreen)) << offset;
    f.editor->Release(IRECT(500, 100, 500, 100));
    EXPECT_EQ(shown(), Rgb(kRed)) << offset;
  }
}
