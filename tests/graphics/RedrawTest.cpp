// The graphics object repaints only where a control changed, in control-list order.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

namespace
{
const IColor kRedC(255, 255, 0, 0);
const IColor kGreenC(255, 0, 255, 0);
const IColor kBlueC(255, 0, 0, 255);
const IColor kYellowC(255, 255, 255, 0);

struct TwoProbes
{
  TwoProbes(const IRECT& a, const IRECT& b)
    : editor(dlg, res, 200, 100, 1.f, [&, a, b](IGraphics* g) {
        pa = new ProbeControl(a, kRedC, &log, "a");
        pb = new ProbeControl(b, kGreenC, &log, "b");
        g->AttachControl(pa);
        g->AttachControl(pb);
      })
  {
  }
  TestDelegate dlg;
  TestResources res;
  std::vector<std::string> log;
  ProbeControl* pa = nullptr;
  ProbeControl* pb = nullptr;
  HeadlessEditor editor;
};
} // namespace

TEST(Redraw, RepaintsOnlyTheDirtyControlsArea)
{
  TwoProbes t(IRECT(0, 0, 50, 50), IRECT(100, 0, 150, 50));
  IGraphicsHeadless& g = t.editor.G();
  // Both change colour; only a says so.
  t.pa->mColor = kBlueC;
  t.pb->mColor = kYellowC;
  t.pa->SetDirty(false);
  EXPECT_TRUE(g.Draw());
  EXPECT_EQ(g.GetPixel(25, 25), RGB(0, 0, 255));
  EXPECT_EQ(g.GetPixel(125, 25), RGB(0, 255, 0));
  ASSERT_FALSE(g.GetPresentedAreas().empty());
  for (const IRECT& area : g.GetPresentedAreas()) EXPECT_FALSE(area.Intersects(IRECT(100, 0, 150, 50)));
  // Nothing dirty: nothing drawn.
  EXPECT_FALSE(g.Draw());
}

TEST(Redraw, KeepsControlListOrderInsideTheRepaintedArea)
{
  TwoProbes t(IRECT(0, 0, 60, 60), IRECT(40, 40, 100, 100));
  IGraphicsHeadless& g = t.editor.G();
  t.pa->mColor = kBlueC;
  t.pa->SetDirty(false);
  g.Draw();
  // The later control stays on top where both lie.
  EXPECT_EQ(g.GetPixel(50, 50), RGB(0, 255, 0));
  EXPECT_EQ(g.GetPixel(10, 10), RGB(0, 0, 255));
}

TEST(Redraw, RepaintsWhatLayUnderAHiddenOrMovedControl)
{
  TwoProbes t(IRECT(0, 0, 60, 60), IRECT(40, 40, 100, 100));
  IGraphicsHeadless& g = t.editor.G();
  t.pb->Hide(true);
  g.Draw();
  EXPECT_EQ(g.GetPixel(50, 50), RGB(255, 0, 0));
  EXPECT_EQ(g.GetPixel(80, 80), RGB(0, 0, 0));

  t.pb->Hide(false);
  t.pb->SetTargetAndDrawRECTs(IRECT(120, 10, 160, 50));
  g.Draw();
  EXPECT_EQ(g.GetPixel(80, 80), RGB(0, 0, 0));
  EXPECT_EQ(g.GetPixel(50, 50), RGB(255, 0, 0));
  EXPECT_EQ(g.GetPixel(130, 20), RGB(0, 255, 0));
}

TEST(Redraw, RepaintsOnlyTheNeedlesNewAndOldPlaceInsideItsLargeRectangle)
{
  // A needle control as large as the whole editor; only its thin line is visible.
  TestDelegate dlg;
  TestResources res;
  res.WritePNG("needle.png", 101, 101, [](int x, int y) { return (x >= 49 && x <= 51 && y <= 50) ? 0xFFFFFFFFu : 0u; });
  res.WriteStrip("bg.png", 200, 200, {0xFF202020u}, false);
  double angle = -30.0;
  HeadlessEditor editor(dlg, res, 200, 200, 1.f, [&](IGraphics* g) {
    const IBitmap bg = g->LoadBitmap("bg.png");
    const IBitmap needle = g->LoadBitmap("needle.png");
    g->AttachControl(new DrawFnControl(IRECT(0, 0, 200, 200), [bg](IGraphics& gr, const IRECT& r) { gr.DrawBitmap(bg, r); }));
    g->AttachControl(new DrawFnControl(IRECT(0, 0, 200, 200), [needle, &angle](IGraphics& gr, const IRECT& r) {
      gr.DrawRotatedBitmap(needle, r.MW(), r.MH(), angle);
    }));
  });
  IGraphicsHeadless& g = editor.G();
  angle = 30.0;
  g.GetControl(1)->SetDirty(false);
  ASSERT_TRUE(g.Draw());
  float area = 0.f;
  for (const IRECT& a : g.GetPresentedAreas()) area += a.Area();
  // Two boxes around a 50-point line, far less than the 200 x 200 control.
  EXPECT_LT(area, 200.f * 200.f / 4.f);
  // The line moved: gone from the old side, drawn on the new one.
  EXPECT_EQ(g.GetPixelAtPoint(100.f - 20.f * 0.5f, 100.f - 20.f * 0.866f), RGB(32, 32, 32));
  EXPECT_GT(Red(g.GetPixelAtPoint(100.f + 20.f * 0.5f, 100.f - 20.f * 0.866f)), 200);
}

TEST(Redraw, DrawsEveryControlMadeDirtyAndNothingOfRemovedOnes)
{
  TwoProbes t(IRECT(0, 0, 50, 50), IRECT(100, 0, 150, 50));
  IGraphicsHeadless& g = t.editor.G();
  g.Draw();
  // A control made dirty while a later one is measured is drawn at the next frame.
  bool poked = false;
  g.AttachControl(new DrawFnControl(IRECT(60, 0, 90, 50), [&](IGraphics&, const IRECT&) {
    if (poked) return;
    poked = true;
    t.pb->mColor = kYellowC;
    t.pb->SetDirty(false);
  }));
  g.Draw();
  EXPECT_EQ(g.GetPixel(125, 25), RGB(0, 255, 0));
  EXPECT_TRUE(g.Draw());
  EXPECT_EQ(g.GetPixel(125, 25), RGB(255, 255, 0));
  EXPECT_FALSE(g.Draw());

  // Controls removed while dirty leave nothing behind for the next frames to touch.
  t.pa->SetDirty(false);
  g.RemoveAllControls();
  EXPECT_TRUE(g.Draw());
  EXPECT_EQ(g.GetPixel(25, 25), RGB(0, 0, 0));
  g.AttachControl(new ProbeControl(IRECT(0, 0, 50, 50), kBlueC, &t.log, "c"));
  EXPECT_TRUE(g.Draw());
  EXPECT_EQ(g.GetPixel(25, 25), RGB(0, 0, 255));
  EXPECT_EQ(g.GetPixel(125, 25), RGB(0, 0, 0));
}
