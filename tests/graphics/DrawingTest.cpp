// What the drawing operations put on the headless back end's pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IBitmapBase.h"

namespace
{
// Opaque pixel values compared directly with what GetPixel returns; kBlack is what the tests
// expect wherever nothing was drawn.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Resources are written before the editor opens, so the fixture is built in two steps.
struct Drawn
{
  // Declared before editor, so res and dlg are destroyed after the editor that uses them.
  TestResources res;
  TestDelegate dlg;
  std::unique_ptr<HeadlessEditor> editor;
  // Copies the font into the resources, then opens a w x h editor whose layout loads it and
  // attaches one full-size control that runs draw. The pixels can be read as soon as this returns.
  IGraphicsHeadless& Open(float scale, std::function<void(IGraphics&)> draw, int w = 200, int h = 120)
  {
    res.CopyFont("TestSans.ttf");
    editor = std::make_unique<HeadlessEditor>(dlg, res, w, h, scale, [draw](IGraphics* g) {
      g->LoadFont("Test", "TestSans.ttf");
      g->AttachControl(new DrawFnControl(g->GetBounds(), [draw](IGraphics& gr, const IRECT&) { draw(gr); }));
    });
    return editor->G();
  }
};
} // namespace

// Frames are counted from 1. The cases with 0 and 9 show that out-of-range frames are clamped to
// the first and the last of the four.
TEST(DrawBitmap, DrawsTheChosenFrameOfAStripKeptWithinItsFrames)
{
  struct Case
  {
    bool horizontal;
    int frame;
    uint32_t expected;
  };
  const Case cases[] = {
    {false, 1, kRed}, {false, 2, kGreen}, {false, 3, kBlue}, {false, 4, kWhite},
    {false, 0, kRed}, {false, 9, kWhite}, {true, 2, kGreen}, {true, 4, kWhite},
  };
  for (const Case& c : cases)
  {
    Drawn d;
    // Writes four frames of 10 x 8, one per colour, stacked side by side or one above another.
    d.res.WriteStrip("strip.png", 10, 8, {kRed, kGreen, kBlue, kWhite}, c.horizontal);
    IBitmap bitmap;
    IGraphicsHeadless& g = d.Open(1.f, [&](IGraphics& gr) {
      bitmap = gr.LoadBitmap("strip.png", 4, c.horizontal);
      // The 10 x 8 frame is drawn at its own size from the bounds' top-left corner, covering
      // 20..30 by 20..28. That is why (31, 24) and (25, 29) must stay black.
      gr.DrawBitmap(bitmap, IRECT(20, 20, 60, 60), c.frame);
    });
    SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << " frame " << c.frame);
    // FW and FH report a single frame's size, not the whole strip's.
    EXPECT_EQ(bitmap.FW(), 10);
    EXPECT_EQ(bitmap.FH(), 8);
    EXPECT_EQ(g.GetPixel(25, 24), c.expected);
    // One frame only: nothing of its neighbours right of or below it.
    EXPECT_EQ(g.GetPixel(31, 24), kBlack);
    EXPECT_EQ(g.GetPixel(25, 29), kBlack);
  }
}

// A 40 x 40 picture drawn into 10 x 20 bounds must not spill past R = 20 or B = 30.
TEST(DrawBitmap, IsLimitedToTheBoundsGiven)
{
  Drawn d;
  d.res.WriteStrip("big.png", 40, 40, {kRed}, false);
  IGraphicsHeadless& g = d.Open(1.f, [](IGraphics& gr) { gr.DrawBitmap(gr.LoadBitmap("big.png"), IRECT(10, 10, 20, 30)); });
  EXPECT_EQ(g.GetPixel(15, 25), kRed);
  EXPECT_EQ(g.GetPixel(21, 15), kBlack);
  EXPECT_EQ(g.GetPixel(15, 31), kBlack);
}

// Scale 1.5 also picks the 20 x 20 @2x file. W and H stay at 10 points, and GetScale reports 2.
TEST(LoadBitmap, TakesThe2xFileAboveScale1AndKeepsSizesInPoints)
{
  struct Case
  {
    float scale;
    uint32_t expected;
  };
  for (const Case& c : {Case{1.f, kRed}, Case{2.f, kBlue}, Case{1.5f, kBlue}})
  {
    Drawn d;
    d.res.WriteStrip("sq.png", 10, 10, {kRed}, false);
    d.res.WriteStrip("sq@2x.png", 20, 20, {kBlue}, false);
    IBitmap bitmap;
    IGraphicsHeadless& g = d.Open(c.scale, [&](IGraphics& gr) {
      bitmap = gr.LoadBitmap("sq.png");
      gr.DrawBitmap(bitmap, IRECT(20, 20, 40, 40));
    });
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(bitmap.W(), 10);
    EXPECT_EQ(bitmap.H(), 10);
    EXPECT_EQ(bitmap.GetScale(), c.scale > 1.f ? 2 : 1);
    // The square covers points 20..30 whatever the scale.
    EXPECT_EQ(g.GetPixelAtPoint(21.f, 21.f), c.expected);
    EXPECT_EQ(g.GetPixelAtPoint(29.f, 29.f), c.expected);
    EXPECT_EQ(g.GetPixelAtPoint(31.f, 21.f), kBlack);
  }
}

TEST(LoadBitmap, FallsBackToThePlainFileWithoutA2xVariant)
{
  Drawn d;
  d.res.WriteStrip("only1x.png", 10, 10, {kGreen}, false);
  IBitmap bitmap;
  IGraphicsHeadless& g = d.Open(2.f, [&](IGraphics& gr) {
    bitmap = gr.LoadBitmap("only1x.png");
    gr.DrawBitmap(bitmap, IRECT(20, 20, 40, 40));
  });
  EXPECT_EQ(bitmap.GetScale(), 1);
  EXPECT_EQ(g.GetPixelAtPoint(25.f, 25.f), kGreen);
}

TEST(LoadBitmap, AMissingFileGivesAnEmptyBitmapOfOneFrame)
{
  Drawn d;
  IBitmap bitmap;
  d.Open(1.f, [&](IGraphics& gr) {
    bitmap = gr.LoadBitmap("missing.png", 5, false);
    gr.DrawBitmap(bitmap, IRECT(0, 0, 50, 50), 3);
    // Both draw calls are given the invalid bitmap; the test needs only that they return.
    gr.DrawRotatedBitmap(bitmap, 25.f, 25.f, 30.0);
  });
  EXPECT_FALSE(bitmap.IsValid());
  EXPECT_EQ(bitmap.N(), 1);
  EXPECT_EQ(bitmap.W(), 0);
  EXPECT_EQ(bitmap.FW(), 0);
  EXPECT_EQ(bitmap.FH(), 0);
  // A control built on it has a frame-sized (empty) rectangle and draws frame 1.
  IBitmapBase base(bitmap);
  // With a single frame, any value maps to frame 1.
  EXPECT_EQ(base.FrameForValue(0.7), 1);
  // FW and FH are 0, so the frame rectangle collapses to its origin.
  EXPECT_EQ(BitmapFrameRECT(3.f, 4.f, bitmap), IRECT(3.f, 4.f, 3.f, 4.f));
}

TEST(DrawRotatedBitmap, TurnsTheWholePictureClockwiseAboutItsCentre)
{
  // A white bar from the centre of a 41 x 41 picture straight up, 20 points long.
  struct Case
  {
    double angle;
    float whiteX, whiteY; // a point on the turned bar, relative to the centre
    float blackX, blackY; // where the bar would be turned the other way
  };
  // Radius 14 lies inside the 20-point bar. d45, about 9.9, is each axis' share of that radius at
  // 45 degrees.
  const float r = 14.f;
  const float d45 = r * std::sqrt(0.5f);
  // Screen y grows downward, so a clockwise 45-degree turn moves the tip to (+d45, -d45) and -45
  // moves it to (-d45, -d45). Each black point is the mirrored tip.
  const Case cases[] = {
    {0.0, 0.f, -r, d45, -d45},
    {45.0, d45, -d45, -d45, -d45},
    {-45.0, -d45, -d45, d45, -d45},
  };
  for (const Case& c : cases)
  {
    Drawn d;
    // Columns 18..22 form a bar five pixels wide around centre column 20. Rows 0..20 run from the
    // top edge to the centre; every other pixel is 0.
    d.res.WritePNG("needle.png", 41, 41, [](int x, int y) { return (x >= 18 && x <= 22 && y <= 20) ? kWhite : 0u; });
    IGraphicsHeadless& g = d.Open(1.f, [&](IGraphics& gr) { gr.DrawRotatedBitmap(gr.LoadBitmap("needle.png"), 60.f, 60.f, c.angle); });
    SCOPED_TRACE(c.angle);
    // Only a high red channel is required, so the exact value of a sampled turned pixel does not
    // matter.
    EXPECT_GT(Red(g.GetPixelAtPoint(60.f + c.whiteX, 60.f + c.whiteY)), 200);
    EXPECT_EQ(g.GetPixelAtPoint(60.f + c.blackX, 60.f + c.blackY), kBlack);
    // Nothing below the centre: the bar does not point down.
    EXPECT_EQ(g.GetPixelAtPoint(60.f, 75.f), kBlack);
  }
}

TEST(FillRect, ComposesByTheBlend)
{
  struct Case
  {
    IColor color;
    const IBlend* blend;
    int expectedRed;
  };
  // Red 255 drawn at half opacity over black gives about 128, as does the opaque-red case with
  // alpha 128.
  const IBlend half(EBlend::Default, 0.5f);
  const IBlend add(EBlend::Add, 1.f);
  const Case cases[] = {
    {IColor(255, 255, 0, 0), nullptr, 255},
    {IColor(255, 255, 0, 0), &half, 128},
    {IColor(128, 255, 0, 0), nullptr, 128},
    {IColor(255, 100, 0, 0), &add, 200},
  };
  for (const Case& c : cases)
  {
    Drawn d;
    IGraphicsHeadless& g = d.Open(1.f, [&](IGraphics& gr) {
      // Red 100 under the top-left 10 x 10 corner. (30, 30) lies outside it, over black; (5, 5)
      // lies inside it.
      gr.FillRect(IColor(255, 100, 0, 0), IRECT(0, 0, 10, 10));
      gr.FillRect(c.color, IRECT(0, 0, 50, 50), c.blend);
    });
    SCOPED_TRACE(c.expectedRed);
    // Over black, or over red 100 where the first fill lies.
    const int under = 100;
    // Add over black leaves red 100. Its expectedRed of 200 is reached only over the first fill,
    // so it serves only as the trace label.
    const int overBlack = c.blend == &add ? 100 : c.expectedRed;
    EXPECT_NEAR(Red(g.GetPixel(30, 30)), overBlack, 2);
    if (c.blend == &add)
    {
      EXPECT_NEAR(Red(g.GetPixel(5, 5)), under + 100, 2);
    }
  }
}

TEST(FillRect, CoversTwiceThePixelsAtScale2)
{
  for (float scale : {1.f, 2.f})
  {
    Drawn d;
    IGraphicsHeadless& g = d.Open(scale, [](IGraphics& gr) { gr.FillRect(COLOR_WHITE, IRECT(10, 10, 20, 20)); });
    // At scale 2 the 10..20 point square covers pixels 20..40; the search area is given in pixels.
    EXPECT_EQ(InkBox(g, IRECT(0, 0, 100, 100)), IRECT(10 * scale, 10 * scale, 20 * scale, 20 * scale));
  }
}

TEST(DrawText, PlacesTheTextByBothAlignments)
{
  const IRECT box(20, 20, 220, 80);
  struct Case
  {
    EAlign align;
    EVAlign valign;
  };
  for (EAlign align : {EAlign::Near, EAlign::Center, EAlign::Far})
  {
    for (EVAlign valign : {EVAlign::Top, EVAlign::Middle, EVAlign::Bottom})
    {
      Drawn d;
      const IText style(20.f, COLOR_WHITE, "Test", align, valign);
      // MeasureText writes into the rectangle it is given, so it gets a fresh copy of box.
      IRECT measured = box;
      IGraphicsHeadless& g = d.Open(1.f, [&](IGraphics& gr) {
        gr.DrawText(style, "MMMM", box);
        measured = box;
        gr.MeasureText(style, "MMMM", measured);
      }, 240, 100);
      SCOPED_TRACE(testing::Message() << static_cast<int>(align) << "/" << static_cast<int>(valign));
      const IRECT ink = InkBox(g, IRECT(0, 0, 240, 100));
      ASSERT_FALSE(ink.Empty());
      // The ink may be at most one pixel wider than the measured text and must lie within its
      // horizontal extent.
      EXPECT_LE(ink.W(), measured.W() + 1.f);
      EXPECT_GE(ink.L, measured.L - 1.f);
      EXPECT_LE(ink.R, measured.R + 1.f);
      switch (align)
      {
        case EAlign::Near: EXPECT_NEAR(ink.L, box.L, 3.f); break;
        case EAlign::Center: EXPECT_NEAR(ink.MW(), box.MW(), 2.f); break;
        case EAlign::Far: EXPECT_NEAR(ink.R, box.R, 3.f); break;
      }
      switch (valign)
      {
        case EVAlign::Top: EXPECT_NEAR(ink.T, box.T, 6.f); break;
        case EVAlign::Middle: EXPECT_NEAR(ink.MH(), box.MH(), 4.f); break;
        case EVAlign::Bottom: EXPECT_NEAR(ink.B, box.B, 7.f); break;
      }
    }
  }
}

TEST(DrawText, LaysOutTheSameInPointsAtScale2)
{
  IRECT inkAt[2];
  int i = 0;
  for (float scale : {1.f, 2.f})
  {
    Drawn d;
    const IText style(16.f, COLOR_WHITE, "Test", EAlign::Far, EVAlign::Middle);
    IGraphicsHeadless& g = d.Open(scale, [&](IGraphics& gr) { gr.DrawText(style, "-12.5", IRECT(10, 10, 110, 40)); });
    const IRECT ink = InkBox(g, IRECT(0, 0, 200 * scale, 120 * scale));
    // Pixel coordinates are divided by the scale, so both runs are compared in points.
    inkAt[i++] = IRECT(ink.L / scale, ink.T / scale, ink.R / scale, ink.B / scale);
  }
  EXPECT_NEAR(inkAt[0].L, inkAt[1].L, 1.f);
  EXPECT_NEAR(inkAt[0].R, inkAt[1].R, 1.f);
  EXPECT_NEAR(inkAt[0].MH(), inkAt[1].MH(), 1.f);
}

TEST(DrawText, SurvivesTextThatIsNotUTF8)
{
  Drawn d;
  IGraphicsHeadless& g = d.Open(1.f, [](IGraphics& gr) {
    gr.DrawText(IText(14.f, COLOR_WHITE, "Test"), "bad \xff\xfe text", IRECT(0, 0, 200, 40));
    // This fill after the broken text shows that drawing carried on.
    gr.FillRect(COLOR_WHITE, IRECT(100, 100, 110, 110));
  });
  // Drawing went on after the broken text.
  EXPECT_EQ(g.GetPixel(105, 105), kWhite);
}
