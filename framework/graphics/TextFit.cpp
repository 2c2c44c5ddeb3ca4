#include "framework/graphics/TextFit.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/Utf8.h"

namespace
{
// Below this a text is no longer readable; it is drawn at this size however long it is.
constexpr float kSmallestSize = 4.f;

float Width(const IGraphics& g, const IText& text, const char* str)
{
  IRECT r;
  return g.MeasureText(text, str, r);
}
} // namespace

IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth)
{
  IText fitted = text;
  if (!str || !*str) return fitted;
  float w = Width(g, fitted, str);
  if (w <= maxWidth) return fitted;
  // The width follows the size nearly in proportion; hinting may round it up, so step down
  // from the proportional guess until it fits.
  fitted.mSize = std::max(kSmallestSize, text.mSize * std::max(maxWidth, 0.f) / w);
  while (fitted.mSize > kSmallestSize && Width(g, fitted, str) > maxWidth)
    fitted.mSize = std::max(kSmallestSize, fitted.mSize - 0.25f);
  return fitted;
}

FittedText FitOrShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth,
                               float smallestSize)
{
  FittedText fitted{FitTextToWidth(g, text, str.c_str(), maxWidth), str, IRECT()};
  const float smallest = std::min(text.mSize, smallestSize);
  if (fitted.style.mSize >= smallest) return fitted;
  fitted.style.mSize = smallest;
  if (Width(g, fitted.style, str.c_str()) <= maxWidth) return fitted;
  const std::u32string chars = Utf8ToCodePoints(str);
  for (size_t keep = chars.size(); keep-- > 0;)
  {
    std::u32string head = chars.substr(0, keep);
    // A blank before the cut goes too: the ellipsis closes the last word kept.
    while (!head.empty() && head.back() == U' ') head.pop_back();
    fitted.str = CodePointsToUtf8(head) + "\u2026";
    if (Width(g, fitted.style, fitted.str.c_str()) <= maxWidth) break;
  }
  return fitted;
}

FittedText FitInBox(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box,
                    float smallestSize)
{
  const IRECT inner = TextArea(box);
  FittedText fitted = FitOrShortenToWidth(g, text, str, inner.W(), smallestSize);
  fitted.area = inner;
  const float top = box.T + kTextMargin;
  const float bottom = box.B - kTextMargin;
  // The text is drawn from a whole device pixel, so it can be moved only by whole pixels: a
  // pixel less than the room leaves it a place inside.
  const float scale = g.GetTotalScale();
  const float room = bottom - top - 1.f / scale;
  IRECT ink = g.MeasureTextInk(fitted.style, fitted.str.c_str(), inner);
  if (ink.H() > room && room > 0.f)
  {
    // As for the width: from the proportional guess down until it fits.
    fitted.style.mSize = std::max(kSmallestSize, fitted.style.mSize * room / ink.H());
    ink = g.MeasureTextInk(fitted.style, fitted.str.c_str(), inner);
    while (fitted.style.mSize > kSmallestSize && ink.H() > room)
    {
      fitted.style.mSize = std::max(kSmallestSize, fitted.style.mSize - 0.25f);
      ink = g.MeasureTextInk(fitted.style, fitted.str.c_str(), inner);
    }
  }
  if (ink.H() <= 0.f) return fitted;
  float move = 0.f;
  if (ink.T < top)
    move = std::ceil((top - ink.T) * scale) / scale;
  else if (ink.B > bottom)
    move = -std::ceil((ink.B - bottom) * scale) / scale;
  fitted.area = inner.GetTranslated(0.f, move);
  return fitted;
}

const FittedText& TextFitMemo::Fit(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box)
{
  const float scale = g.GetTotalScale();
  if (!mKept || mSize != text.mSize || mBox != box || mScale != scale || mFont != text.mFont || mStr != str)
  {
    mFitted = FitInBox(g, text, str, box, mSmallestSize);
    mStr = str;
    mFont = text.mFont;
    mSize = text.mSize;
    mBox = box;
    mScale = scale;
    mKept = true;
  }
  // Only the size, the text and the area are the kept answer's; the colours and alignments
  // follow the style.
  const float size = mFitted.style.mSize;
  mFitted.style = text;
  mFitted.style.mSize = size;
  return mFitted;
}

std::string ElideTextToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth)
{
  if (Width(g, text, str.c_str()) <= maxWidth) return str;
  const std::u32string chars = Utf8ToCodePoints(str.c_str());
  // Keep as many characters as fit, taken alternately from the end and the start.
  for (size_t keep = chars.size(); keep-- > 0;)
  {
    const size_t head = (keep + 1) / 2;
    const size_t tail = keep - head;
    const std::string candidate = CodePointsToUtf8(chars.substr(0, head)) + "..." +
                                  CodePointsToUtf8(chars.substr(chars.size() - tail));
    if (Width(g, text, candidate.c_str()) <= maxWidth || keep == 0) return candidate;
  }
  return "...";
}
