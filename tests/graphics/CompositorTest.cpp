// Pictures composed without pixman must hold exactly the pixels that pixman's OVER puts there
// through the same clip, whatever the pixels, widths, places and alignment of the rows.
#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/graphics/BoxUnion.h"
#include "framework/graphics/Compositor.h"

namespace
{
// Pixels in rows a few words longer than the picture, starting one word into the buffer, so
// that no row starts on a 16-byte boundary.
struct Picture
{
  Picture(int w, int h) : width(w), height(h), strideWords(w + 3), words(static_cast<size_t>((w + 3) * h + 1)) {}

  uint32_t& At(int x, int y) { return words[static_cast<size_t>(1 + y * strideWords + x)]; }
  PixelRows Rows() { return {reinterpret_cast<unsigned char*>(&At(0, 0)), strideWords * 4, width, height}; }
  pixman_image_t* Image(pixman_format_code_t format)
  {
    return pixman_image_create_bits_no_clear(format, width, height, &At(0, 0), strideWords * 4);
  }

  int width;
  int height;
  int strideWords;
  std::vector<uint32_t> words;
};

// Every alpha from 0 to 255 in turn, in blocks of four alike now and then (whole blocks of
// transparent or opaque pixels take other steps than mixed ones), with any colour: pixman
// saturates colours above their alpha, so they are tried too.
void FillSource(Picture& p, std::mt19937& random)
{
  int alpha = 0;
  for (int y = 0; y < p.height; ++y)
  {
    for (int x = 0; x < p.width; ++x)
    {
      const int block = (x / 4 + y) % 5;
      const uint32_t a = block == 0 ? 0u : block == 1 ? 255u : static_cast<uint32_t>(alpha++ % 256);
      const uint32_t colour = random() & 0xffffffu;
      const bool premultiplied = (random() & 3u) != 0;
      auto channel = [&](int shift) {
        const uint32_t c = (colour >> shift) & 0xffu;
        return (premultiplied ? c * a / 255u : c) << shift;
      };
      const bool zero = a == 0 && premultiplied;
      p.At(x, y) = zero ? 0u : (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
}

void FillRandom(Picture& p, std::mt19937& random)
{
  for (uint32_t& w : p.words) w = random();
}

struct Place
{
  int srcX, srcY, x, y, w, h;
};

std::string Describe(const Place& p)
{
  return "source (" + std::to_string(p.srcX) + ", " + std::to_string(p.srcY) + ") onto (" + std::to_string(p.x) +
         ", " + std::to_string(p.y) + ") " + std::to_string(p.w) + " x " + std::to_string(p.h);
}

// What pixman puts on a copy of target, clipped to areas when there are any.
std::vector<uint32_t> ComposedByPixman(Picture& source, pixman_format_code_t format, Picture target, const Place& p,
                                       const std::vector<IRECT>& areas)
{
  pixman_image_t* src = source.Image(format);
  pixman_image_t* dst = target.Image(PIXMAN_a8r8g8b8);
  pixman_region32_t clip;
  if (!areas.empty())
  {
    std::vector<pixman_box32_t> boxes;
    for (const IRECT& a : areas)
      boxes.push_back({static_cast<int32_t>(a.L), static_cast<int32_t>(a.T), static_cast<int32_t>(a.R),
                       static_cast<int32_t>(a.B)});
    pixman_region32_init_rects(&clip, boxes.data(), static_cast<int>(boxes.size()));
    pixman_image_set_clip_region32(dst, &clip);
    pixman_region32_fini(&clip);
  }
  pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, p.srcX, p.srcY, 0, 0, p.x, p.y, p.w, p.h);
  pixman_image_unref(dst);
  pixman_image_unref(src);
  return target.words;
}

std::vector<uint32_t> Composed(Picture& source, const VisibleRuns* runs, bool opaque, Picture target, const Place& p,
                               const std::vector<IRECT>& areas)
{
  std::vector<pixman_box32_t> clip;
  BoxUnion().Of(areas.empty() ? std::vector<IRECT>{IRECT(0, 0, 1 << 15, 1 << 15)} : areas, clip);
  ComposeOver({source.Rows(), runs, opaque}, p.srcX, p.srcY, target.Rows(), p.x, p.y, p.w, p.h, clip);
  return target.words;
}

// Widths of one to a few blocks of four and every remainder; places that cut into the
// pictures' edges from each side.
const Place kPlaces[] = {
  {0, 0, 0, 0, 1, 1},     {3, 1, 5, 2, 2, 3},     {1, 2, 0, 7, 3, 5},     {0, 0, 4, 4, 4, 6},
  {2, 3, 1, 1, 5, 4},     {5, 0, 9, 3, 7, 9},     {0, 5, 2, 0, 8, 7},     {4, 4, 6, 6, 13, 11},
  {0, 0, 0, 0, 37, 21},   {1, 1, 3, 2, 31, 19},   {0, 0, 20, 10, 37, 21}, {6, 2, -4, -3, 30, 20},
  {-3, -2, 1, 1, 25, 15}, {30, 15, 0, 0, 20, 12},
};
} // namespace

// A picture without alpha (an opaque one) is copied with full alpha, as pixman puts one in
// x8r8g8b8 over another.
TEST(ComposeOver, EqualsPixmanOverForAnyPixelsWidthAndPlace)
{
  const struct
  {
    const char* name;
    bool opaque;
    pixman_format_code_t format;
    void (*fill)(Picture&, std::mt19937&);
  } cases[] = {
    {"with alpha", false, PIXMAN_a8r8g8b8, FillSource},
    {"without alpha", true, PIXMAN_x8r8g8b8, FillRandom},
  };
  std::mt19937 random(13);
  for (const auto& c : cases)
  {
    Picture source(37, 21);
    c.fill(source, random);
    Picture target(41, 24);
    for (const Place& p : kPlaces)
    {
      SCOPED_TRACE(std::string(c.name) + ", " + Describe(p));
      FillRandom(target, random);
      EXPECT_EQ(Composed(source, nullptr, c.opaque, target, p, {}), ComposedByPixman(source, c.format, target, p, {}));
    }
  }
}

// A bezel-like picture: a ring of visible pixels around a transparent window, some transparent
// gaps short and some long, and transparent rows.
TEST(ComposeOver, OnlyTheVisibleRunsOfAPictureAreComposedWithTheSameResult)
{
  std::mt19937 random(5);
  Picture source(37, 21);
  FillSource(source, random);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x)
    {
      const bool window = x > 3 && x < 33 && y > 2 && y < 18;
      const bool speck = (x == 12 || x == 14 || x == 31) && y % 3 == 0;
      if ((window && !speck) || y == 10) source.At(x, y) = 0;
    }
  const VisibleRuns runs = FindVisibleRuns(source.Rows());

  // Every pixel that is not zero lies in a run; the runs of a row go left to right apart.
  for (int y = 0; y < source.height; ++y)
  {
    int covered = 0;
    for (size_t k = runs.rowStart[static_cast<size_t>(y)]; k < runs.rowStart[static_cast<size_t>(y) + 1]; ++k)
    {
      EXPECT_LT(runs.runs[k].begin, runs.runs[k].end);
      EXPECT_LE(covered, runs.runs[k].begin) << "row " << y;
      for (int x = covered; x < runs.runs[k].begin; ++x) EXPECT_EQ(source.At(x, y), 0u) << x << ", " << y;
      covered = runs.runs[k].end;
    }
    for (int x = covered; x < source.width; ++x) EXPECT_EQ(source.At(x, y), 0u) << x << ", " << y;
  }
  EXPECT_EQ(runs.rowStart[10], runs.rowStart[11]) << "a transparent row has no runs";

  Picture target(41, 24);
  for (const Place& p : kPlaces)
  {
    SCOPED_TRACE(Describe(p));
    FillRandom(target, random);
    EXPECT_EQ(Composed(source, &runs, false, target, p, {}), ComposedByPixman(source, PIXMAN_a8r8g8b8, target, p, {}));
  }
}

TEST(ComposeOver, AFrameOfManyAreasClipsAsPixmansRegionDoes)
{
  std::mt19937 random(3);
  Picture source(37, 21);
  FillSource(source, random);
  const VisibleRuns runs = FindVisibleRuns(source.Rows());
  Picture target(41, 24);
  for (int round = 0; round < 40; ++round)
  {
    std::vector<IRECT> areas;
    const int count = 1 + round % 9;
    for (int k = 0; k < count; ++k)
    {
      const int x = static_cast<int>(random() % 40) - 2;
      const int y = static_cast<int>(random() % 23) - 2;
      areas.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1 + random() % 16),
                         static_cast<float>(y + 1 + random() % 10));
    }
    const Place p{static_cast<int>(random() % 8), static_cast<int>(random() % 5), static_cast<int>(random() % 10),
                  static_cast<int>(random() % 6), 29, 16};
    SCOPED_TRACE("round " + std::to_string(round) + ", " + Describe(p));
    FillRandom(target, random);
    EXPECT_EQ(Composed(source, &runs, false, target, p, areas),
              ComposedByPixman(source, PIXMAN_a8r8g8b8, target, p, areas));
    EXPECT_EQ(Composed(source, nullptr, true, target, p, areas),
              ComposedByPixman(source, PIXMAN_x8r8g8b8, target, p, areas));
  }
}
