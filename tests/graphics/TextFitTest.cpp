// Texts fitted to a width, and the answer a control keeps between its draws.
#include <gtest/gtest.h>

#include <fstream>

#include "GraphicsTestSupport.h"
#include "framework/graphics/TextFit.h"

TEST(TextFitMemo, AnswersAsAFreshFitWheneverTheTextFontSizeOrWidthChanges)
{
  TestDelegate dlg;
  TestResources res;
  res.CopyFont("TestSans.ttf");
  {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ofstream out(res.Path() + "/TestBold.ttf", std::ios::binary);
    out << in.rdbuf();
  }
  HeadlessEditor editor(dlg, res, 200, 100, 1.f, [](IGraphics* g) {
    g->LoadFont("Test", "TestSans.ttf");
    g->LoadFont("Bold", "TestBold.ttf");
  });
  const IGraphics& g = editor.G();
  IRECT r;
  // A width the short text just fits in the regular face, so that the bold one is too wide.
  const float fits = g.MeasureText(IText(20.f, COLOR_WHITE, "Test"), "-12.5", r) + 0.5f;
  ASSERT_LT(fits, g.MeasureText(IText(20.f, COLOR_WHITE, "Bold"), "-12.5", r));

  const IColor red(255, 255, 0, 0);
  const struct
  {
    const char* name;
    const char* str;
    const char* font;
    float size;
    float width;
    IColor color;
    bool shrinks;
  } steps[] = {
    {"fits", "-12.5", "Test", 20.f, fits, COLOR_WHITE, false},
    {"the same again", "-12.5", "Test", 20.f, fits, COLOR_WHITE, false},
    {"a longer text", "-144.0 over", "Test", 20.f, fits, COLOR_WHITE, true},
    {"the short text again", "-12.5", "Test", 20.f, fits, COLOR_WHITE, false},
    {"a narrower box", "-12.5", "Test", 20.f, fits - 10.f, COLOR_WHITE, true},
    {"the box again", "-12.5", "Test", 20.f, fits, COLOR_WHITE, false},
    {"a larger size", "-12.5", "Test", 24.f, fits, COLOR_WHITE, true},
    {"a wider face", "-12.5", "Bold", 20.f, fits, COLOR_WHITE, true},
    {"another colour keeps the fitted size", "-12.5", "Bold", 20.f, fits, red, true},
    {"the regular face again", "-12.5", "Test", 20.f, fits, red, false},
  };
  TextFitMemo memo;
  for (const auto& s : steps)
  {
    SCOPED_TRACE(s.name);
    const IText style(s.size, s.color, s.font, EAlign::Far);
    const IText fresh = FitTextToWidth(g, style, s.str, s.width);
    const IText kept = memo.Fit(g, style, s.str, s.width);
    EXPECT_EQ(fresh.mSize < s.size, s.shrinks);
    EXPECT_EQ(kept.mSize, fresh.mSize);
    EXPECT_EQ(kept.mFont, style.mFont);
    EXPECT_EQ(kept.mFGColor, style.mFGColor);
    EXPECT_EQ(kept.mAlign, style.mAlign);
  }
}
