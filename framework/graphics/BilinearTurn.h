#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

// Sampling of a transformed image surface, worked out to the same fixed-point numbers and
// the same rounding as cairo's image back end paints a surface pattern (bilinear filter,
// no extend) with the SOURCE operator: the turned needles are computed here a strip at a
// time, without the cost of a composite per strip, and come out pixel for pixel as cairo
// would paint them.
struct TurnSampling
{
  // Device pixel (x, y) samples the source at m * (x + offsetX + 1/2, y + offsetY + 1/2, 1),
  // 16.16 fixed point.
  int32_t m[2][3] = {{1 << 16, 0, 0}, {0, 1 << 16, 0}};
  int offsetX = 0;
  int offsetY = 0;
  // Source pixels map onto device pixels one to one: the nearest pixel is taken.
  bool nearest = false;
};

// The sampling for a pattern matrix that takes device space to the source's pixels, in a
// composite whose extents are centred on (centreX, centreY) device pixels.
TurnSampling SamplingFor(const cairo_matrix_t& deviceToSource, double centreX, double centreY);

// Source pixels: premultiplied ARGB, or RGB whose pixels are all opaque; rows of stride bytes.
struct SourcePixels
{
  const uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool opaque = false;
};

// A source made ready for turning, once per bitmap: only the part that holds pixels, as the
// sampling reads them, and where in it the samples can see anything.
struct TurnSource
{
  // Every pixel that is not zero lies in source columns [left, left + width) and rows
  // [top, top + height).
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // Those pixels (alpha set where the source is opaque) inside a border of one transparent
  // pixel, as the samples read them: for each top left pixel (x, y) of a sample, 0 <= x <=
  // width and 0 <= y <= height in the bordered pixels, 16 bytes: each byte of pixel (x, y)
  // beside the same byte of (x, y + 1), then the same for column x + 1; in rows of width + 1.
  // One load a sample, ready to weigh, and no test at the edges.
  std::vector<uint32_t> quads;
  // For a sample whose top left pixel is (x, y), entry y holds the columns x whose four
  // pixels are not all zero, first to first + span, and where row y starts in quads (in
  // quads of four pixels). Outside, the sample is known to be transparent without reading
  // the pixels (most samples of a turned needle's strips).
  // first of an entry that lets nothing through: no sample comes near it.
  static constexpr int64_t kNoReach = -(int64_t{1} << 62);
  struct Reach
  {
    int64_t first;
    uint64_t span;
    int64_t row;
  };
  std::vector<Reach> reach;
  // The columns that entries y to y + 2^k - 1 of reach let through, in row k of reach's
  // length: from the least first to the greatest last column (none when first > last). Any
  // run of entries is covered by two of them.
  struct Columns
  {
    int64_t first;
    int64_t last;
  };
  std::vector<Columns> columns;
  // The columns of entries y0 to y1 (y0 <= y1, both entries of reach).
  Columns ColumnsOf(int64_t y0, int64_t y1) const;
};

// Makes prepared from source (its data, size and kind); reuses prepared's memory.
void PrepareTurnSource(const SourcePixels& source, TurnSource& prepared);

// Writes the samples of source for the device pixels [x0, x1) x [y0, y1) of dest, rows of
// destStride bytes of premultiplied ARGB.
void TurnInto(const TurnSampling& sampling, const TurnSource& source, uint8_t* dest, int destStride, int x0, int y0,
              int x1, int y1);
