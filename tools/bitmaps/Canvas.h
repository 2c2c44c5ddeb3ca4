#pragma once

#include <cairo.h>

#include "tools/bitmaps/ThemePalette.h"

// Small drawing helpers shared by the painters.

enum class TextAnchor
{
  kLeft,
  kCentre,
  kRight,
};

void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1.0);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double amount);
Rgb Darker(const Rgb& c, double amount);
double Luminance(const Rgb& c);
// The contrast every text of the bitmaps is given against what it is drawn on: above the 3:1
// that small bold captions need, with room for the panels' texture.
inline constexpr double kTextContrast = 4.5;

// Contrast ratio of two colours as the web accessibility guidelines define it: 1 to 21.
double ContrastRatio(const Rgb& a, const Rgb& b);
// The colour nearest to ink, moved towards black or white, that reaches the ratio against
// both grounds (the ends of a gradient, or two texts that sit on it).
Rgb Legible(const Rgb& ink, const Rgb& groundA, const Rgb& groundB, double ratio);

// How far towards black both grounds must go for ink to reach the ratio against them: 0 when
// it already does, 1 when nothing short of black will do.
double DarkeningFor(const Rgb& ink, const Rgb& groundA, const Rgb& groundB, double ratio);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// A vertical gradient from top to bottom over the rectangle, then the current path is filled.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha = 1.0);

// The largest size up to size at which the text is at most maxWidth wide.
double FittingTextSize(cairo_t* cr, cairo_font_face_t* face, double size, const char* text, double maxWidth);
// The size at which the text's ink is maxWidth wide, or maxHeight tall where that comes first.
double FillingTextSize(cairo_t* cr, cairo_font_face_t* face, const char* text, double maxWidth, double maxHeight);

// A disc lit from the upper left: highlight near its top-left, shade at its rim.
void FillDome(cairo_t* cr, double cx, double cy, double radius, const Rgb& highlight, const Rgb& shade);

// Text whose baseline box is centred vertically on cy; x is the left, centre or right edge.
void DrawText(cairo_t* cr, cairo_font_face_t* face, double size, const char* text, double x, double cy,
              TextAnchor anchor = TextAnchor::kCentre);

// Fills the current path with the panel texture of a theme; the path is used up.
void FillPanel(cairo_t* cr, const ThemePalette& theme, double x, double y, double w, double h);
