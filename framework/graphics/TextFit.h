#pragma once

#include <string>

#include "framework/types/IGraphicsStructs.h"

class IGraphics;

// Texts that must stay inside a width in points, measured in the editor's fonts.

// Room kept between a text and the edges of the box it is drawn in, in points: text that runs
// up to a box's edge reads as cut off.
constexpr float kTextMargin = 2.f;

// The part of a box a text may take: inset in from its left and right sides. Its height stays
// the box's, where the text is placed by its font's ascent and descent.
inline IRECT TextArea(const IRECT& box, float inset = kTextMargin)
{
  return IRECT(box.L + inset, box.T, box.R - inset, box.B);
}

// Smaller than this, in points, a text is no longer read at a glance.
constexpr float kSmallestLegibleSize = 8.f;

// A style and the text to draw in it.
struct FittedText
{
  IText style;
  std::string str;
};

// The style with its size brought down until str is at most maxWidth wide; unchanged when it
// already fits.
IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth);

// The style's size brought down, but not below smallestSize (nor above its own size), until
// str is at most maxWidth wide; what is still too wide at that size is cut at its end and
// closed with "…", keeping as many characters as fit.
FittedText FitOrShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth,
                               float smallestSize);

// FitOrShortenToWidth with its last answer kept, keyed by the text, the font, the size and the
// width: a control drawn again (or measured and then painted in the same frame) with the same
// text is not measured again. The editor's fonts are loaded before its controls draw and
// stay, so an answer does not go stale. One per control; main thread only.
class TextFitMemo
{
public:
  explicit TextFitMemo(float smallestSize) : mSmallestSize(smallestSize) {}

  // The answer in text's colours and alignments.
  const FittedText& Fit(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);

private:
  float mSmallestSize;
  std::string mStr;
  std::string mFont;
  float mSize = 0.f;
  float mMaxWidth = 0.f;
  FittedText mFitted;
  bool mKept = false;
};

// str unchanged when it fits maxWidth; otherwise its middle is replaced by "..." and as many
// characters from both ends as fit.
std::string ElideTextToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);
