#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/types/IGraphicsStructs.h"

class IGraphics;

// Texts that must stay inside a width or a box in points, measured in the editor's fonts.

// Room kept between a text and the edges of the box it is drawn in, in points: text that runs
// up to a box's edge reads as cut off.
constexpr float kTextMargin = 2.f;

// The part of a box a text is aligned in: inset in from its left and right sides. Its height
// stays the box's, where the text is placed by its font's ascent and descent.
inline IRECT TextArea(const IRECT& box, float inset = kTextMargin)
{
  return IRECT(box.L + inset, box.T, box.R - inset, box.B);
}

// A drawn text is not made smaller than this, in points: below it, it is no longer read at a
// glance, so a text still too wide is cut instead.
constexpr float kSmallestLegibleSize = 8.f;

// Every printable character of Latin-1, among them the tallest accented capitals and the
// deepest tails and brackets: the letters a label typed in a Western European language holds.
const std::string& Latin1Sample();

// A style, the text to draw in it and the area to draw it in.
struct FittedText
{
  IText style;
  std::string str;
  IRECT area;
};

// The style with its size brought down, but not below smallestSize, until str is at most
// maxWidth wide; unchanged when it already fits.
IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth, float smallestSize);

// Where ShortenToWidth cuts: at the end, where a label's start names it, or in the middle,
// where both ends tell menu items apart.
enum class ECut
{
  End,
  Middle
};

// str unchanged when it fits maxWidth in the style; otherwise cut at `where` and closed with
// "…", keeping as many whole characters as fit, with no blank beside the "…".
std::string ShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth, ECut where);

// str in lines at most maxWidth wide in the style: each of its own lines ("\n") broken at
// blanks, an empty one kept as an empty line. A word wider than maxWidth by itself, such as a
// path, is broken between its characters, so that no line runs past.
std::vector<std::string> WrapToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);

// The style's size brought down, but not below smallestSize (nor above its own size), until
// str is at most maxWidth wide; what is still too wide at that size is cut at its end.
FittedText FitOrShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth,
                               float smallestSize);

// What FitInBox does with a text too wide for its box at the size that fits the height: make it
// smaller, down to the smallest size, before it cuts it; or cut it at that size, so that every
// text of a field keeps the field's one size.
enum class EWidthFit
{
  Shrink,
  Cut
};

// str in the box `margin` inside each edge. Its size is the largest, not above the style's nor
// below smallestSize, at which the ink of str and of every character of sample, drawn at the
// editor's scale, keeps the margin from the box's top and bottom; then FitOrShortenToWidth to
// the box less the margin at each side, for width only (with EWidthFit::Cut not below that
// size); the area is TextArea(box, margin) moved by whole pixels to put that ink inside the
// margins. Every text whose characters are in sample so gets one size and one baseline in the
// box, whatever its letters: a face's line is taller than its letters, and each text fitted by
// its own ink came out at a size of its own. With an empty sample each text is fitted by its
// own ink.
FittedText FitInBox(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box, float smallestSize,
                    const std::string& sample, float margin = kTextMargin, EWidthFit width = EWidthFit::Shrink);

// FitInBox with its last answer kept, keyed by the text, the font, the size, the box and the
// editor's scale: a control drawn again (or measured and then painted in the same frame) with
// the same text is not measured again. The editor's fonts are loaded before its controls draw
// and stay, so an answer does not go stale. One per control; main thread only.
class TextFitMemo
{
public:
  explicit TextFitMemo(float smallestSize, std::string sample = {}, float margin = kTextMargin,
                       EWidthFit width = EWidthFit::Shrink)
    : mSmallestSize(smallestSize), mSample(std::move(sample)), mMargin(margin), mWidth(width)
  {
  }

  // The answer in text's colours and alignments.
  const FittedText& Fit(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box);

private:
  float mSmallestSize;
  std::string mSample;
  float mMargin;
  EWidthFit mWidth;
  std::string mStr;
  std::string mFont;
  float mSize = 0.f;
  IRECT mBox;
  float mScale = 0.f;
  FittedText mFitted;
  bool mKept = false;
};
