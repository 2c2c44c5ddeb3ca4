// Texts fitted to a width, and the answer a control keeps between its draws.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "GraphicsTestSupport.h"
#include "framework/graphics/TextFit.h"
#include "framework/graphics/Utf8.h"

namespace
{
// An editor with the test face loaded as "Test".
struct TestFaceEditor
{
  TestDelegate dlg;
  TestResources res;
  std::unique_ptr<HeadlessEditor> editor;

  TestFaceEditor()
  {
    res.CopyFont("TestSans.ttf");
    editor = std::make_unique<HeadlessEditor>(dlg, res, 200, 100, 1.f,
                                              [](IGraphics* g) { g->LoadFont("Test", "TestSans.ttf"); });
  }
  const IGraphics& G() const { return editor->G(); }
};
} // namespace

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
  TextFitMemo memo(kSmallestLegibleSize);
  for (const auto& s : steps)
  {
    SCOPED_TRACE(s.name);
    const IText style(s.size, s.color, s.font, EAlign::Far);
    const IText fresh = FitTextToWidth(g, style, s.str, s.width, kSmallestLegibleSize);
    // Tall enough that only the width counts.
    const IText kept = memo.Fit(g, style, s.str, IRECT(0.f, 0.f, s.width + 2.f * kTextMargin, 100.f)).style;
    EXPECT_EQ(fresh.mSize < s.size, s.shrinks);
    EXPECT_EQ(kept.mSize, fresh.mSize);
    EXPECT_EQ(kept.mFont, style.mFont);
    EXPECT_EQ(kept.mFGColor, style.mFGColor);
    EXPECT_EQ(kept.mAlign, style.mAlign);
  }
}

TEST(FitOrShortenToWidth, ShrinksToTheSmallestSizeThenCutsTheEndWithAnEllipsis)
{
  const TestFaceEditor editor;
  const IGraphics& g = editor.G();
  const IText style(15.f, COLOR_WHITE, "Test", EAlign::Center);
  IRECT r;
  const float wideAt8 = g.MeasureText(IText(8.f, COLOR_WHITE, "Test"), "WWWWWWWWWWWWWWWW", r);
  const struct
  {
    const char* name;
    const char* str;
    float width;
    float smallest;
    bool shortened;
  } cases[] = {
    {"fits as it is", "WWWW", 200.f, 8.f, false},
    {"fits when smaller", "WWWWWWWWWWWWWWWW", wideAt8 + 1.f, 8.f, false},
    {"too wide at the smallest size", "WWWWWWWWWWWWWWWW", 0.6f * wideAt8, 8.f, true},
    {"a blank before the cut goes too", "WWW WWWWWWWWWWWW", 0.3f * wideAt8, 8.f, true},
    {"cut between characters, not bytes", "\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84",
     0.3f * wideAt8, 8.f, true},
    {"a smaller smallest size: smaller still, never cut", "WWWWWWWWWWWWWWWW", 0.6f * wideAt8, 4.f, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const FittedText fitted = FitOrShortenToWidth(g, style, c.str, c.width, c.smallest);
    const std::string str = c.str;
    if (!c.shortened)
    {
      EXPECT_EQ(fitted.str, str);
      EXPECT_LE(g.MeasureText(fitted.style, fitted.str.c_str(), r), c.width);
      continue;
    }
    EXPECT_EQ(fitted.style.mSize, c.smallest);
    EXPECT_LE(g.MeasureText(fitted.style, fitted.str.c_str(), r), c.width);
    const std::string ellipsis = "\u2026";
    ASSERT_GT(fitted.str.size(), ellipsis.size());
    const std::string head = fitted.str.substr(0, fitted.str.size() - ellipsis.size());
    EXPECT_EQ(fitted.str.substr(head.size()), ellipsis);
    EXPECT_EQ(str.compare(0, head.size(), head), 0) << fitted.str;
    EXPECT_EQ(Utf8ToCodePoints(head).find(U'\uFFFD'), std::u32string::npos) << fitted.str;
    EXPECT_NE(head.back(), ' ');
    // As many characters as fit: one more that is not a blank would not.
    const std::u32string chars = Utf8ToCodePoints(str);
    const size_t kept = Utf8ToCodePoints(head).size();
    const size_t next = chars.find_first_not_of(U' ', kept);
    const std::string longer = CodePointsToUtf8(chars.substr(0, next + 1)) + ellipsis;
    EXPECT_GT(g.MeasureText(fitted.style, longer.c_str(), r), c.width) << fitted.str;
  }
}

// A face's line is taller than its letters: placed by ascent and descent, a large size in a
// low box put capitals near its top and tails below its bottom. The ink keeps the margin above
// and below; a text that already does so is left as it is.
TEST(FitInBox, KeepsTheInkTheMarginInsideTheBoxAboveAndBelow)
{
  const TestFaceEditor editor;
  const IGraphics& g = editor.G();
  const struct
  {
    const char* name;
    const char* str;
    EVAlign align;
    float height;
    bool shrinks;
    bool moves;
  } cases[] = {
    {"a low line in a tall box", "Vocals", EVAlign::Middle, 40.f, false, false},
    {"dashes at the size's height", "----------", EVAlign::Middle, 15.f, false, false},
    {"capitals at the size's height", "VOCALS", EVAlign::Middle, 15.f, true, false},
    {"tails at the size's height", "Guitar jpgy", EVAlign::Middle, 15.f, true, true},
    {"tails at the bottom of a tall box", "jpgy", EVAlign::Bottom, 40.f, false, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const IText style(15.f, COLOR_WHITE, "Test", EAlign::Center, c.align);
    const IRECT box(10.f, 20.f, 110.f, 20.f + c.height);
    const FittedText fitted = FitInBox(g, style, c.str, box, kSmallestLegibleSize, "");
    EXPECT_EQ(fitted.str, c.str);
    EXPECT_EQ(fitted.style.mSize < style.mSize, c.shrinks) << fitted.style.mSize;
    const IRECT placed = TextArea(box);
    EXPECT_EQ(fitted.area != placed, c.moves);
    const IRECT ink = g.MeasureTextInk(fitted.style, fitted.str.c_str(), fitted.area);
    ASSERT_GT(ink.H(), 0.f);
    EXPECT_GE(ink.L, box.L + kTextMargin);
    EXPECT_LE(ink.R, box.R - kTextMargin);
    EXPECT_GE(ink.T, box.T + kTextMargin);
    EXPECT_LE(ink.B, box.B - kTextMargin);
    // Moved no further than the margin asks, in whole pixels: the ink meets it at the top or
    // the bottom.
    if (c.moves)
    {
      EXPECT_LT(std::min(ink.T - box.T, box.B - ink.B), kTextMargin + 1.f);
    }
  }
}

// Fitted by its own ink, each text came out at a size of its own: in one box "ace" stayed at
// the style's size and "Ångström jpg" came down to a little over half of it. With a sample
// every text made of its characters gets one size and one place, held to the smallest size
// even where the margins cannot be kept; a letter taller than the sample's only brings down
// the text that holds it.
TEST(FitInBox, TextsOfOneSampleShareOneSizeAndOnePlace)
{
  const TestFaceEditor editor;
  const IGraphics& g = editor.G();
  const IText style(15.f, COLOR_WHITE, "Test", EAlign::Center, EVAlign::Middle);
  const char* const texts[] = {"ace", "VOCALS", "Gtr jpgy", "\xc3\x85ngstr\xc3\xb6m jpg"};
  const struct
  {
    const char* name;
    float height;
    bool atSmallest;
  } boxes[] = {
    {"a box lower than the style's line", 15.f, false},
    {"a box too low for the sample at the smallest size", 11.f, true},
  };
  for (const auto& b : boxes)
  {
    SCOPED_TRACE(b.name);
    const IRECT box(10.f, 20.f, 110.f, 20.f + b.height);
    const FittedText first = FitInBox(g, style, texts[0], box, kSmallestLegibleSize, Latin1Sample());
    EXPECT_LT(first.style.mSize, style.mSize);
    EXPECT_EQ(first.style.mSize == kSmallestLegibleSize, b.atSmallest) << first.style.mSize;
    EXPECT_GE(first.style.mSize, kSmallestLegibleSize);
    for (const char* text : texts)
    {
      SCOPED_TRACE(text);
      const FittedText fitted = FitInBox(g, style, text, box, kSmallestLegibleSize, Latin1Sample());
      EXPECT_EQ(fitted.str, text);
      EXPECT_EQ(fitted.style.mSize, first.style.mSize);
      EXPECT_EQ(fitted.area, first.area);
      const IRECT ink = g.MeasureTextInk(fitted.style, text, fitted.area);
      if (b.atSmallest) continue;
      EXPECT_GE(ink.T, box.T + kTextMargin);
      EXPECT_LE(ink.B, box.B - kTextMargin);
    }
    if (b.atSmallest) continue;
    // A capital with two accents stacked above it.
    const char* tall = "\xe1\xba\xaa";
    const FittedText fitted = FitInBox(g, style, tall, box, kSmallestLegibleSize, Latin1Sample());
    EXPECT_LT(fitted.style.mSize, first.style.mSize);
    const IRECT ink = g.MeasureTextInk(fitted.style, tall, fitted.area);
    EXPECT_GE(ink.T, box.T + kTextMargin);
    EXPECT_LE(ink.B, box.B - kTextMargin);
  }
}
