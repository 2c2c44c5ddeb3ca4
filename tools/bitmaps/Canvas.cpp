/*
 * Implements the drawing helpers the painters share: colour arithmetic, a contrast search, path
 * shapes, gradient fills, text sizing and placement, and the textured panel fill. Colours are Rgb
 * triples from 0 to 1, blended linearly by Mix. ContrastRatio decodes the gamma as the web
 * guidelines do, while Luminance is a plain weighted sum of the stored values. The helpers set the
 * font, source or path on the context passed in and leave them set. FillVertical, FillDome and
 * DrawText use up the current path, and FillPanel restores the state it changes.
 */
#include "tools/bitmaps/Canvas.h"

#include <algorithm>
#include <cmath>

void SetColour(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// t = 0 gives a and t = 1 gives b; t = 0.25 from black to white gives 0.25 in each channel. t is
// not clamped.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(const Rgb& c, double amount) { return Mix(c, {1.0, 1.0, 1.0}, amount); }

Rgb Darker(const Rgb& c, double amount) { return Mix(c, {0.0, 0.0, 0.0}, amount); }

// Rec. 709 weights.
double Luminance(const Rgb& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

namespace
{
// Undoes the sRGB gamma of one channel before it is weighted, so 0.5 becomes about 0.214.
double Linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double RelativeLuminance(const Rgb& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
} // namespace

double ContrastRatio(const Rgb& a, const Rgb& b)
{
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The +0.05 keeps the ratio finite for black: black against white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Legible(const Rgb& ink, const Rgb& groundA, const Rgb& groundB, double ratio)
{
  auto worst = [&](const Rgb& c) { return std::min(ContrastRatio(c, groundA), ContrastRatio(c, groundB)); };
  // Ink at least as light as the mean of the grounds counts as light, so it is pushed towards
  // white first.
  const bool lighterInk = RelativeLuminance(ink) >= 0.5 * (RelativeLuminance(groundA) + RelativeLuminance(groundB));
  // Away from the grounds first; when that side has too little room, the other side.
  for (const Rgb& towards : {lighterInk ? Rgb{1.0, 1.0, 1.0} : Rgb{0.0, 0.0, 0.0},
                             lighterInk ? Rgb{0.0, 0.0, 0.0} : Rgb{1.0, 1.0, 1.0}})
    for (double t = 0.0; t <= 1.0; t += 0.02)
      if (worst(Mix(ink, towards, t)) >= ratio) return Mix(ink, towards, t);
  // Neither direction reached the ratio. Pure black or pure white is returned, whichever has the
  // better worst case.
  return worst({0.0, 0.0, 0.0}) > worst({1.0, 1.0, 1.0}) ? Rgb{0.0, 0.0, 0.0} : Rgb{1.0, 1.0, 1.0};
}

double DarkeningFor(const Rgb& ink, const Rgb& groundA, const Rgb& groundB, double ratio)
{
  // Darkens both grounds together in 0.02 steps and returns the first amount that meets the ratio,
  // so the grounds keep as much of their colour as possible.
  for (double t = 0.0; t < 1.0; t += 0.02)
    if (std::min(ContrastRatio(ink, Darker(groundA, t)), ContrastRatio(ink, Darker(groundB, t))) >= ratio) return t;
  return 1.0;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
  // Capping the radius at half the smaller side keeps the corner arcs from overlapping: a 20 by 6
  // box with radius 4 gets radius 3.
  const double r = std::min({radius, w / 2.0, h / 2.0});
  // A new sub-path keeps the shape from being joined by a line to an earlier current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha)
{
  // The gradient varies along y only, and cairo's default pad extend gives the end colours outside
  // y0 to y1.
  cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void FillDome(cairo_t* cr, double cx, double cy, double radius, const Rgb& highlight, const Rgb& shade)
{
  const double off = 0.35 * radius;
  // Offsetting the inner circle up and left by 0.35 of the radius puts the highlight there; radius
  // 8 puts it 2.8 points up and left.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - off, cy - off, 0.1 * radius, cx, cy, radius);
  cairo_pattern_add_color_stop_rgb(p, 0.0, highlight.r, highlight.g, highlight.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, shade.r, shade.g, shade.b);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

double FittingTextSize(cairo_t* cr, cairo_font_face_t* face, double size, const char* text, double maxWidth)
{
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // Shrinks in proportion to the overflow: 10-point text 60 wide in a 48-point box comes back as
  // 8.
  return ext.x_advance > maxWidth ? size * maxWidth / ext.x_advance : size;
}

double FillingTextSize(cairo_t* cr, cairo_font_face_t* face, const char* text, double maxWidth, double maxHeight)
{
  // Measured large, where the glyphs' outlines scale with the size.
  constexpr double kProbe = 100.0;
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, kProbe);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // Text with no ink, such as an empty string, gets the probe size instead of a division by zero.
  if (ext.width <= 0.0 || ext.height <= 0.0) return kProbe;
  // Scales the probe by the tighter limit. Ink of 200 by 70 at 100 points, fitted into 40 by 20,
  // gives min(0.2, 0.286) × 100 = 20.
  return kProbe * std::min(maxWidth / ext.width, maxHeight / ext.height);
}

void DrawText(cairo_t* cr, cairo_font_face_t* face, double size, const char* text, double x, double cy,
              TextAnchor anchor)
{
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // x_bearing is the ink's left edge relative to the pen, so subtracting it puts the ink, not the
  // pen, at x.
  double left = x - ext.x_bearing;
  if (anchor == TextAnchor::kCentre)
    left = x - ext.width / 2.0 - ext.x_bearing;
  else if (anchor == TextAnchor::kRight)
    left = x - ext.width - ext.x_bearing;
  // y_bearing is the ink's top relative to the baseline, negative above it, so this baseline puts
  // the middle of the ink box on cy.
  cairo_move_to(cr, left, cy - ext.height / 2.0 - ext.y_bearing);
  cairo_show_text(cr, text);
  // Drop the current point so that a following arc does not start with a line from the text.
  cairo_new_path(cr);
}

void FillPanel(cairo_t* cr, const ThemePalette& theme, double x, double y, double w, double h)
{
  cairo_save(cr);
  // Clipping to the path, which is kept for the gradient fill, confines the texture lines to the
  // shape; restore later drops the clip.
  cairo_clip_preserve(cr);
  FillVertical(cr, y, y + h, Lighter(theme.panel, 0.08), Darker(theme.panel, 0.12));
  // Texture lines at fixed spacing so that every run draws the same picture.
  if (theme.finish == PanelFinish::kBrushed)
  {
    cairo_set_line_width(cr, 0.5);
    for (int i = 0; i < static_cast<int>(h); i += 2)
    {
      // A fixed shade from the row index, in elevenths: row 2 gives 74 % 11 = 8, so 8/11.
      const double shade = (i * 37 % 11) / 11.0;
      cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.015 + 0.03 * shade);
      cairo_move_to(cr, x, y + i + 0.25);
      cairo_line_to(cr, x + w, y + i + 0.25);
      cairo_stroke(cr);
    }
  }
  else if (theme.finish == PanelFinish::kWood)
  {
    const Rgb grain = Darker(theme.panel, 0.35);
    for (int i = 0; i < static_cast<int>(h); i += 3)
    {
      // The grain uses the same idea: row 3 gives 159 % 17 = 6, a phase of 6/17, which sets that
      // line's width, alpha, wavelength and offset.
      const double phase = (i * 53 % 17) / 17.0;
      cairo_set_line_width(cr, 0.6 + phase);
      SetColour(cr, grain, 0.10 + 0.18 * phase);
      cairo_move_to(cr, x, y + i);
      // The loop runs one 24-point step past the right edge so that the wave covers the full
      // width.
      for (double px = x; px < x + w + 24.0; px += 24.0)
        cairo_line_to(cr, px, y + i + 1.4 * std::sin(px / (37.0 + 11.0 * phase) + 6.0 * phase));
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}
