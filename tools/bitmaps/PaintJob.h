#pragma once

#include <cairo.h>

#include "tools/bitmaps/GeneratorFonts.h"
#include "tools/bitmaps/ThemePalette.h"

// What a painter draws one frame with. The context is already scaled to points and its
// origin is the frame's top-left corner; the frame is clipped to w x h.
struct PaintJob
{
  cairo_t* cr;
  const ThemePalette& theme; // the bitmap's theme; White for the shared bitmaps
  const GeneratorFonts& fonts;
  int frame;  // 0-based
  int frames;
  double w;
  double h;

  // 0 for the first frame, 1 for the last (0 when there is one frame).
  double Fraction() const { return frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0; }
};
