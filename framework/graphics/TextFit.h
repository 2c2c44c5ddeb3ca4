#pragma once

#include <string>

#include "framework/types/IGraphicsStructs.h"

class IGraphics;

// Texts that must stay inside a width in points, measured in the editor's fonts.

// The style with its size brought down until str is at most maxWidth wide; unchanged when it
// already fits.
IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth);

// FitTextToWidth with its last answer kept, keyed by the text, the font, the size and the
// width: a control drawn again (or measured and then painted in the same frame) with the same
// text is not measured again. The editor's fonts are loaded before its controls draw and
// stay, so an answer does not go stale. One per control; main thread only.
class TextFitMemo
{
public:
  IText Fit(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);

private:
  std::string mStr;
  std::string mFont;
  float mSize = 0.f;
  float mMaxWidth = 0.f;
  float mFittedSize = 0.f;
  bool mKept = false;
};

// str unchanged when it fits maxWidth; otherwise its middle is replaced by "..." and as many
// characters from both ends as fit.
std::string ElideTextToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);
