#include "framework/graphics/TextFit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/Utf8.h"

namespace
{
float Width(const IGraphics& g, const IText& text, const char* str)
{
  IRECT r;
  return g.MeasureText(text, str, r);
}

// The top and bottom of the ink of str and of sample drawn in the style in area; T = B = 0
// when neither draws anything.
IRECT InkWithSample(const IGraphics& g, const IText& style, const std::string& str, const std::string& sample,
                    const IRECT& area)
{
  const IRECT own = g.MeasureTextInk(style, str.c_str(), area);
  const IRECT tallest = sample.empty() ? IRECT() : g.MeasureTextInk(style, sample.c_str(), area);
  if (tallest.H() <= 0.f) return own;
  if (own.H() <= 0.f) return tallest;
  return IRECT(0.f, std::min(own.T, tallest.T), 0.f, std::max(own.B, tallest.B));
}

// A vertical move that puts the ink between top and bottom, in whole device pixels since the
// text is drawn from a whole pixel: the smallest such move, or, for ink taller than that, the
// one that shares what is left over between top and bottom.
struct InkMove
{
  float move;
  bool fits;
};

InkMove MoveInside(const IRECT& ink, float top, float bottom, float scale)
{
  // Measured places carry float noise far below a pixel.
  constexpr float kNoise = 1e-3f;
  const float down = std::ceil((top - ink.T) * scale - kNoise) / scale;
  const float up = std::floor((bottom - ink.B) * scale + kNoise) / scale;
  if (down <= up) return {std::clamp(0.f, down, up), true};
  return {std::round(0.5f * (down + up) * scale) / scale, false};
}
} // namespace

const std::string& Latin1Sample()
{
  static const std::string sample = [] {
    std::u32string chars;
    for (char32_t c = U'!'; c <= U'~'; ++c) chars += c;
    for (char32_t c = U'\u00A1'; c <= U'\u00FF'; ++c) chars += c;
    return CodePointsToUtf8(chars);
  }();
  return sample;
}

IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth, float smallestSize)
{
  IText fitted = text;
  if (!str || !*str) return fitted;
  const float w = Width(g, fitted, str);
  if (w <= maxWidth) return fitted;
  const float smallest = std::min(text.mSize, smallestSize);
  // The width follows the size nearly in proportion; hinting may round it up, so step down
  // from the proportional guess until it fits.
  fitted.mSize = std::max(smallest, text.mSize * std::max(maxWidth, 0.f) / w);
  while (fitted.mSize > smallest && Width(g, fitted, str) > maxWidth)
    fitted.mSize = std::max(smallest, fitted.mSize - 0.25f);
  return fitted;
}

std::string ShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth, ECut where)
{
  if (Width(g, text, str.c_str()) <= maxWidth) return str;
  const std::u32string chars = Utf8ToCodePoints(str);
  std::string shortened;
  for (size_t keep = chars.size(); keep-- > 0;)
  {
    // In the middle, the characters kept are taken alternately from the end and the start.
    const size_t head = where == ECut::End ? keep : (keep + 1) / 2;
    std::u32string start = chars.substr(0, head);
    std::u32string end = chars.substr(chars.size() - (keep - head));
    // A blank beside the cut goes too: the "…" closes the word before it.
    while (!start.empty() && start.back() == U' ') start.pop_back();
    while (!end.empty() && end.front() == U' ') end.erase(0, 1);
    shortened = CodePointsToUtf8(start) + "\u2026" + CodePointsToUtf8(end);
    if (Width(g, text, shortened.c_str()) <= maxWidth) break;
  }
  return shortened;
}

std::vector<std::string> WrapToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth)
{
  auto fits = [&](const std::string& s) { return Width(g, text, s.c_str()) <= maxWidth; };
  std::vector<std::string> lines;
  std::istringstream paragraphs(str);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph))
  {
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size())
    {
      const size_t blank = std::min(paragraph.find(' ', start), paragraph.size());
      const std::string word = paragraph.substr(start, blank - start);
      start = blank + 1;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (fits(longer))
      {
        line = longer;
        continue;
      }
      if (!line.empty()) lines.push_back(line);
      line = word;
      if (fits(word)) continue;
      line.clear();
      for (const char32_t c : Utf8ToCodePoints(word))
      {
        std::string withChar = line;
        AppendUtf8(withChar, c);
        if (!line.empty() && !fits(withChar))
        {
          lines.push_back(line);
          withChar.clear();
          AppendUtf8(withChar, c);
        }
        line = withChar;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

FittedText FitOrShortenToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth,
                               float smallestSize)
{
  FittedText fitted{FitTextToWidth(g, text, str.c_str(), maxWidth, smallestSize), str, IRECT()};
  fitted.str = ShortenToWidth(g, fitted.style, str, maxWidth, ECut::End);
  return fitted;
}

FittedText FitInBox(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box, float smallestSize,
                    const std::string& sample, float margin, EWidthFit width)
{
  const IRECT inner = TextArea(box, margin);
  const float top = box.T + margin;
  const float bottom = box.B - margin;
  const float scale = g.GetTotalScale();
  const float smallest = std::min(text.mSize, smallestSize);
  IText style = text;
  IRECT ink = InkWithSample(g, style, str, sample, inner);
  if (ink.H() > 0.f && !MoveInside(ink, top, bottom, scale).fits)
  {
    // As for the width: from the proportional guess down until it fits.
    style.mSize = std::clamp(style.mSize * (bottom - top) / ink.H(), smallest, style.mSize);
    ink = InkWithSample(g, style, str, sample, inner);
    while (style.mSize > smallest && !MoveInside(ink, top, bottom, scale).fits)
    {
      style.mSize = std::max(smallest, style.mSize - 0.25f);
      ink = InkWithSample(g, style, str, sample, inner);
    }
  }
  FittedText fitted =
    FitOrShortenToWidth(g, style, str, inner.W(), width == EWidthFit::Cut ? style.mSize : smallestSize);
  fitted.area = inner;
  if (fitted.style.mSize != style.mSize || fitted.str != str)
    ink = InkWithSample(g, fitted.style, fitted.str, sample, inner);
  if (ink.H() > 0.f) fitted.area = inner.GetTranslated(0.f, MoveInside(ink, top, bottom, scale).move);
  return fitted;
}

const FittedText& TextFitMemo::Fit(const IGraphics& g, const IText& text, const std::string& str, const IRECT& box)
{
  const float scale = g.GetTotalScale();
  if (!mKept || mSize != text.mSize || mBox != box || mScale != scale || mFont != text.mFont || mStr != str)
  {
    mFitted = FitInBox(g, text, str, box, mSmallestSize, mSample, mMargin, mWidth);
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
