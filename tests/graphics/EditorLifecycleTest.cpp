// Opening and closing the editor through the delegate, the drawing-context flag, resizing.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/platform/IGraphicsNoContext.h"

namespace
{
using Log = std::vector<std::string>;

// Logs resize and rescale calls into a shared log and paints its own rectangle white.
class LoggingControl : public IControl
{
public:
  LoggingControl(const IRECT& r, Log* log) : IControl(r), mLog(log) {}
  void OnResize() override { mLog->push_back("control resize"); }
  void OnRescale() override { mLog->push_back("control rescale"); }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_WHITE, mRECT); }

private:
  // Points to a log owned by the test; the control does not own it.
  Log* mLog;
};

// Each override logs and then calls the base, so the resizer still moves itself into the corner.
class LoggingResizer : public ICornerResizerControl
{
public:
  LoggingResizer(const IRECT& bounds, Log* log) : ICornerResizerControl(bounds, 20.f), mLog(log) {}
  void OnResize() override
  {
    mLog->push_back("resizer resize");
    ICornerResizerControl::OnResize();
  }
  void OnRescale() override
  {
    mLog->push_back("resizer rescale");
    ICornerResizerControl::OnRescale();
  }

private:
  Log* mLog;
};
} // namespace

TEST(EditorLifecycle, EachOpeningBuildsANewEditorAndClosingDestroysIt)
{
  TestDelegate dlg;
  TestResources res;
  int layouts = 0;
  bool contextDuringLayout = false;
  IGraphics* first = nullptr;
  {
    HeadlessEditor editor(dlg, res, 100, 50, 1.f, [&](IGraphics* g) {
      ++layouts;
      contextDuringLayout = g->IsGPUContextAvailable();
      g->AttachControl(new LoggingControl(IRECT(0, 0, 10, 10), &dlg.mLog));
    });
    first = dlg.GetUI();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(contextDuringLayout);
    // Only these two entries appear: attaching the control during layout logged no resize or
    // rescale.
    EXPECT_EQ(dlg.mLog, (Log{"layout", "open"}));
    EXPECT_EQ(first->NControls(), 1);
  }
  EXPECT_EQ(dlg.mLog.back(), "close");
  EXPECT_EQ(dlg.GetUI(), nullptr);
  EXPECT_EQ(dlg.GetEditorGraphics(), nullptr);
  // Values from the plug-in side with no editor go nowhere.
  dlg.SendParameterValueFromDelegate(0, 0.3, true);

  // The same delegate opens a second editor, and layout runs again for it, bringing layouts to 2.
  HeadlessEditor again(dlg, res, 100, 50, 1.f, [&](IGraphics* g) {
    ++layouts;
    g->AttachControl(new LoggingControl(IRECT(0, 0, 10, 10), &dlg.mLog));
  });
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(dlg.GetUI()->NControls(), 1);
}

TEST(EditorLifecycle, WithoutADrawingContextTheEditorOpensButGetUIYieldsNone)
{
  TestDelegate dlg;
  bool contextDuringLayout = true;
  bool uiDuringLayout = true;
  // Swaps in graphics that lack a drawing context. GetUI stays null while GetEditorGraphics still
  // returns the object.
  dlg.mMakeGraphicsFunc = [&dlg]() { return new IGraphicsNoContext(dlg, 100, 50); };
  dlg.mLayoutFunc = [&](IGraphics* g) {
    contextDuringLayout = g->IsGPUContextAvailable();
    uiDuringLayout = dlg.GetUI() != nullptr;
    dlg.mLog.push_back("layout");
  };
  EXPECT_NE(dlg.OpenWindow(nullptr), nullptr);
  EXPECT_FALSE(contextDuringLayout);
  EXPECT_FALSE(uiDuringLayout);
  EXPECT_EQ(dlg.GetUI(), nullptr);
  ASSERT_NE(dlg.GetEditorGraphics(), nullptr);
  EXPECT_EQ(dlg.mLog, (Log{"layout", "open"}));
  auto* g = static_cast<IGraphicsHeadless*>(static_cast<IGraphics*>(dlg.GetEditorGraphics()));
  g->AttachControl(new LoggingControl(IRECT(0, 0, 10, 10), &dlg.mLog));
  // Draw reports failure and leaves the pixel at 0, not even black.
  EXPECT_FALSE(g->Draw());
  EXPECT_EQ(g->GetPixel(5, 5), 0u);
  dlg.CloseWindow();
  EXPECT_EQ(dlg.mLog.back(), "close");
}

TEST(EditorResize, KeepsSizeAndScaleWithinTheirLimitsAndAsksTheHost)
{
  struct Case
  {
    int w, h;
    float scale;
    int expectedW, expectedH;
    float expectedScale;
  };
  const Case cases[] = {
    {944, 308, 2.f, 944, 308, 2.f},
    {944, 308, 9.f, 944, 308, 4.f},
    {944, 308, 0.1f, 944, 308, 0.5f},
    {3000, 100, 1.f, 1888, 154, 1.f},
  };
  for (const Case& c : cases)
  {
    TestDelegate dlg;
    TestResources res;
    // Widths must stay within 472..1888 points and heights within 154..616.
    dlg.SetEditorSizeLimits(472, 1888, 154, 616);
    HeadlessEditor editor(dlg, res, 944, 308, 1.f, [](IGraphics* g) { g->SetScaleConstraints(4.f, 0.5f); });
    IGraphicsHeadless& g = editor.G();
    dlg.mLog.clear();
    // Scale 9 is held to 4 and 0.1 to 0.5. The 3000 x 100 request becomes 1888 x 154.
    g.Resize(c.w, c.h, c.scale);
    EXPECT_EQ(g.Width(), c.expectedW);
    EXPECT_EQ(g.Height(), c.expectedH);
    EXPECT_FLOAT_EQ(g.GetDrawScale(), c.expectedScale);
    // Host pixels are points times scale, rounded: 944 x 308 at scale 2 gives "resize 1888x616".
    const int pxW = static_cast<int>(static_cast<float>(c.expectedW) * c.expectedScale + 0.5f);
    const int pxH = static_cast<int>(static_cast<float>(c.expectedH) * c.expectedScale + 0.5f);
    const bool changed = !(c.expectedW == 944 && c.expectedH == 308 && c.expectedScale == 1.f);
    if (changed)
    {
      ASSERT_FALSE(g.GetPlatformResizes().empty());
      EXPECT_EQ(g.GetPlatformResizes().back(), std::make_pair(pxW, pxH));
      EXPECT_EQ(dlg.mLog, (Log{"resize " + std::to_string(pxW) + "x" + std::to_string(pxH)}));
    }
    // The same size again changes nothing.
    dlg.mLog.clear();
    // Repeating the same arguments must log nothing.
    g.Resize(c.w, c.h, c.scale);
    EXPECT_TRUE(dlg.mLog.empty());
  }
}

TEST(EditorResize, TheCornerResizerHearsOfItFirstThenEveryControl)
{
  TestDelegate dlg;
  TestResources res;
  Log log;
  HeadlessEditor editor(dlg, res, 200, 100, 1.f, [&](IGraphics* g) {
    g->AttachControl(new LoggingControl(IRECT(0, 0, 10, 10), &log));
    g->AttachCornerResizer(new LoggingResizer(g->GetBounds(), &log), EUIResizerMode::Scale);
  });
  // The default resizer moves itself into the corner on OnRescale, which runs its OnResize.
  EXPECT_EQ(log, (Log{"resizer resize", "resizer rescale", "resizer resize"}));
  log.clear();
  editor.G().Resize(200, 100, 2.f);
  // On a rescale the resizer hears first, rescaling and so resizing itself. Then every control,
  // the resizer included, gets OnResize.
  EXPECT_EQ(log, (Log{"resizer rescale", "resizer resize", "control resize", "resizer resize"}));
  log.clear();
  editor.G().SetScreenScale(2.f);
  EXPECT_EQ(log, (Log{"control rescale", "resizer rescale", "resizer resize"}));
  // 200 points x draw scale 2 x screen scale 2 = 800 window pixels.
  EXPECT_EQ(editor.G().WindowWidthPx(), 800);
}

TEST(EditorResize, DraggingTheCornerChangesTheScaleOrTheSize)
{
  struct Case
  {
    EUIResizerMode mode;
    float toX, toY;
    int expectedW, expectedH;
    float expectedScale;
  };
  const Case cases[] = {
    {EUIResizerMode::Scale, 395.f, 195.f, 200, 100, 2.f},
    {EUIResizerMode::Scale, 1000.f, 195.f, 200, 100, 2.f},
    {EUIResizerMode::Scale, 10.f, 10.f, 200, 100, 0.5f},
    {EUIResizerMode::Size, 245.f, 115.f, 250, 120, 1.f},
  };
  for (const Case& c : cases)
  {
    TestDelegate dlg;
    TestResources res;
    HeadlessEditor editor(dlg, res, 200, 100, 1.f, [&](IGraphics* g) {
      g->SetScaleConstraints(0.5f, 4.f);
      g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 20.f), c.mode);
    });
    IGraphicsHeadless& g = editor.G();
    // The press is 5 points in from the 200 x 100 corner. In Size mode the drag to (245, 115)
    // gives 250 x 120. In Scale mode the x drag to 1000 alone would point to about 5, yet the
    // expected scale is 2, matching the y drag. A drag to (10, 10) falls below the 0.5 minimum.
    g.OnMouseDown(195.f, 95.f, IMouseMod(true), 0.0);
    EXPECT_TRUE(g.IsResizingInProcess());
    g.OnMouseDrag(c.toX, c.toY, c.toX - 195.f, c.toY - 95.f, IMouseMod(true));
    g.OnMouseUp(c.toX, c.toY, IMouseMod(true));
    EXPECT_FALSE(g.IsResizingInProcess());
    EXPECT_EQ(g.Width(), c.expectedW);
    EXPECT_EQ(g.Height(), c.expectedH);
    EXPECT_FLOAT_EQ(g.GetDrawScale(), c.expectedScale);
    // The handle moved into the new corner.
    EXPECT_EQ(g.GetCornerResizer()->GetRECT().R, static_cast<float>(c.expectedW));
  }
}
