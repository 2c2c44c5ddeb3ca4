// A turned picture is computed without cairo, a strip at a time; it must hold exactly the
// pixels that cairo's bilinear painting of the turned bitmap puts there, whatever the angle,
// scale, place and pixel format.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/graphics/DrawingContext.h"

namespace
{
// A needle-like picture: a bar with soft edges and varying colour, narrowing to its tip,
// below transparent rows, in a transparent frame, premultiplied; opaque: every pixel has
// some colour and full alpha (RGB24). gap: a transparent band splits the bar in two.
cairo_surface_t* MakeSource(int w, int h, bool opaque, bool gap)
{
  // For RGB24 cairo ignores the top byte, but it is still written as 255 so every pixel is fully
  // opaque.
  cairo_surface_t* s = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
  // Flushed before writing to the data directly; mark_dirty afterwards makes cairo reread it.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      // Distance from the centre column divided by a half-width that grows from 0.4 to 1.0 of w/4
      // down the rows, so the bar narrows toward row 0. With w = 17 on the last row the half-width
      // is about 4.25: x = 8 gives edge 0 and cover 1, while x = 0 gives edge 1.88 and cover 0.
      const double edge = std::fabs(x - 0.5 * (w - 1)) / (0.25 * w * (0.4 + 0.6 * y / h));
      // With h = 90, rows 0 to 8 are clear, and the gap covers rows 45 to 55.
      const bool hidden = y < h / 10 || (gap && y >= h / 2 && y < h / 2 + h / 8);
      const double cover = hidden ? 0.0 : std::clamp(1.3 - edge, 0.0, 1.0);
      const uint32_t a = opaque ? 255u : static_cast<uint32_t>(std::lround(255.0 * cover));
      // Each channel is scaled by a/255, so it never exceeds alpha, as premultiplied ARGB
      // requires.
      const uint32_t r = a * static_cast<uint32_t>((x * 37 + y * 11) % 256) / 255;
      const uint32_t g = a * static_cast<uint32_t>((y * 53) % 256) / 255;
      const uint32_t b = a * static_cast<uint32_t>((x * y * 7 + 90) % 256) / 255;
      const uint32_t p = (a << 24) | (r << 16) | (g << 8) | b;
      std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, &p, 4);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

struct Case
{
  double angleDeg;
  float scale;
  int sourceScale;
  float centreX, centreY;
  bool opaque;
  bool gap = false;
};

// What cairo paints for the same picture within areas (device pixels).
std::vector<uint32_t> PaintedByCairo(const Case& c, cairo_surface_t* source, const IRECT& box,
                                     const std::vector<IRECT>& areas)
{
  const int w = static_cast<int>(box.W());
  const int h = static_cast<int>(box.H());
  // A new surface is fully transparent, so pixels outside the areas stay 0.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  for (const IRECT& a : areas) cairo_rectangle(cr, a.L - box.L, a.T - box.T, a.W(), a.H());
  cairo_clip(cr);
  // SOURCE replaces the pixels inside the clip instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Box offset, then display scale, then the centre, then the turn, then a shrink by sourceScale,
  // so a source of 17·s by 90·s pixels covers 17 by 90 units around the centre.
  cairo_translate(cr, -box.L, -box.T);
  cairo_scale(cr, c.scale, c.scale);
  cairo_translate(cr, c.centreX, c.centreY);
  cairo_rotate(cr, c.angleDeg * M_PI / 180.0);
  cairo_scale(cr, 1.0 / c.sourceScale, 1.0 / c.sourceScale);
  // The offset puts the bitmap's middle on the point it turns about.
  cairo_set_source_surface(cr, source, -0.5 * cairo_image_surface_get_width(source),
                           -0.5 * cairo_image_surface_get_height(source));
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  // Rows are packed w wide, without stride padding, so the comparison indexes them as y·w + x.
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  const unsigned char* data = cairo_image_surface_get_data(out);
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(w)],
                data + static_cast<size_t>(y) * static_cast<size_t>(cairo_image_surface_get_stride(out)),
                static_cast<size_t>(w) * 4);
  cairo_surface_destroy(out);
  return pixels;
}
} // namespace

TEST(TurnedPicture, HoldsThePixelsCairoPaintsForTheSameTurn)
{
  const Case cases[] = {
    {-47.3, 1.f, 1, 120.f, 90.f, false},   {33.33, 1.f, 1, 120.5f, 90.25f, false}, {135.7, 1.f, 1, 64.f, 64.f, false},
    {-12.01, 2.f, 2, 120.f, 90.f, false},  {71.9, 2.f, 2, 99.5f, 130.f, false},    {-47.3, 2.f, 1, 120.f, 90.f, false},
    {0.0, 1.f, 1, 120.f, 90.f, false},     {0.0, 1.f, 1, 120.5f, 90.f, false},     {0.0, 2.f, 2, 120.25f, 90.f, false},
    {90.0, 1.f, 1, 120.f, 90.f, false},    {-90.0, 2.f, 2, 80.5f, 90.5f, false},   {180.0, 1.f, 1, 70.f, 70.f, false},
    {0.05, 1.f, 1, 120.f, 90.f, false},    {-0.2, 2.f, 2, 120.f, 90.f, false},     {89.99, 1.f, 1, 120.f, 90.f, false},
    {-47.3, 1.f, 1, 120.f, 90.f, true},    {20.0, 2.f, 2, 120.f, 90.f, true},
    {27.0, 1.f, 1, 120.f, 90.f, false, true}, {-140.0, 2.f, 2, 99.5f, 90.f, false, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "angle " << c.angleDeg << " scale " << c.scale << " source scale "
                                    << c.sourceScale << " centre " << c.centreX << "," << c.centreY << " opaque "
                                    << c.opaque << " gap " << c.gap);
    const int sw = 17 * c.sourceScale;
    const int sh = 90 * c.sourceScale;
    cairo_surface_t* source = MakeSource(sw, sh, c.opaque, c.gap);
    // The picture's box, in device pixels, and strips of it that overlap, as the needles use.
    const float reach = 0.5f * std::hypot(17.f, 90.f) * c.scale + 2.f;
    const IRECT box(std::floor(c.centreX * c.scale - reach), std::floor(c.centreY * c.scale - reach),
                    std::ceil(c.centreX * c.scale + reach), std::ceil(c.centreY * c.scale + reach));
    std::vector<IRECT> areas;
    // Strips start every 9 px and are 12 px tall, so neighbours share 3 rows; the inset varies
    // where they start and end. For top = 42 the inset is 19, so L = 91 and R = 165.
    for (float top = box.T; top < box.B; top += 9.f)
    {
      const float inset = std::fmod(top, 23.f);
      areas.emplace_back(box.L + inset, top, box.R - 7.f + std::floor(inset * 0.25f), std::min(top + 12.f, box.B));
    }
    // Full-height edge strips cover the columns the shifted strips leave out.
    areas.emplace_back(box.L, box.T, box.L + 3.f, box.B); // the box's left edge
    areas.emplace_back(box.R - 3.f, box.T, box.R, box.B); // and its right edge

    DrawingContext ctx;
    const DrawingContext::TurnedPicture* picture =
      ctx.GetTurnedPicture(source, c.sourceScale, c.centreX, c.centreY, c.angleDeg * M_PI / 180.0, c.scale, box, areas);
    ASSERT_NE(picture, nullptr);
    const std::vector<uint32_t> expected = PaintedByCairo(c, source, box, areas);
    const int w = static_cast<int>(box.W());
    const unsigned char* data = cairo_image_surface_get_data(picture->pixels);
    const int stride = cairo_image_surface_get_stride(picture->pixels);
    int wrong = 0;
    int visible = 0;
    for (const IRECT& a : areas)
    {
      for (int y = static_cast<int>(a.T - box.T); y < static_cast<int>(a.B - box.T); ++y)
      {
        for (int x = static_cast<int>(a.L - box.L); x < static_cast<int>(a.R - box.L); ++x)
        {
          uint32_t got;
          std::memcpy(&got, data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
          const uint32_t want = expected[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
          if (want != 0) ++visible;
          // Every mismatch is counted, but only the first three are reported.
          if (got != want && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " instead of " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // The case turns something into view, not only transparency.
    EXPECT_GT(visible, 200);
    cairo_surface_destroy(source);
  }
}
