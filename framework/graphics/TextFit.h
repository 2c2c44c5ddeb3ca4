#pragma once

#include <string>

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

// Smaller than this, in points, a text is no longer read at a glance.
constexpr float kSmallestLegibleSize = 8.f;

// A style, the text to draw in it and the area to draw it in.
struct FittedText
{
  IText style;
  std::string str;
  IRECT area;
};

// The style with its size brought down until str is at most maxWidth wide; unchanged when it
// already fits.
IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth);

// The style's size brought down, but not below smallestSize (nor above its own size), until
// str is at most maxWidth wide; what is still too wide at that size is cut at its end and
// closed with "…", keeping as many characters as fit.
FittedText FitOrShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth,
                               float smallestSize);

// FitOrShortenToWidth to the box less kTextMargin at each side, in the area TextArea(box); then
// the text's ink kept kTextMargin inside the box's top and bottom too: its size brought down
// while the ink is taller than that, and the area moved down or up while the ink, placed by
// the font's ascent and descent, comes nearer to the top or the bottom, as it is drawn at the
// editor's scale. A face's line is taller than its letters, so a large size in a low box would
// otherwise touch or leave it.
FittedText FitInBox(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box,
                    float smallestSize);

// FitInBox with its last answer kept, keyed by the text, the font, the size, the box and the
// editor's scale: a control drawn again (or measured and then painted in the same frame) with
// the same text is not measured again. The editor's fonts are loaded before its controls draw
// and stay, so an answer does not go stale. One per control; main thread only.
class TextFitMemo
{
public:
  explicit TextFitMemo(float smallestSize) : mSmallestSize(smallestSize) {}

  // The answer in text's colours and alignments.
  const FittedText& Fit(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box);

private:
  float mSmallestSize;
  std::string mStr;
  std::string mFont;
  float mSize = 0.f;
  IRECT mBox;
  float mScale = 0.f;
  FittedText mFitted;
  bool mKept = false;
};

// str unchanged when it fits maxWidth; otherwise its middle is replaced by "..." and as many
// characters from both ends as fit.
std::string ElideTextToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);
