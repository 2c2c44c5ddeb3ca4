#pragma once

#include <string>

#include "framework/graphics/IGraphicsStructs.h"

class IGraphics;

// Texts that must stay inside a width in points, measured in the editor's fonts.

// The style with its size brought down until str is at most maxWidth wide; unchanged when it
// already fits.
IText FitTextToWidth(const IGraphics& g, const IText& text, const char* str, float maxWidth);

// str unchanged when it fits maxWidth; otherwise its middle is replaced by "..." and as many
// characters from both ends as fit.
std::string ElideTextToWidth(const IGraphics& g, const IText& text, const std::string& str, float maxWidth);
