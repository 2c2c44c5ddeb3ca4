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
  // Optional, from SampleReach: for a sample whose top row is y (-1 to height - 1), entry
  // y + 1 holds the first and last left column whose two-by-two pixels are not all zero. A
  // sample outside is known to be transparent without reading the pixels (most samples of a
  // turned needle's strips).
  const int* reachFirst = nullptr;
  const int* reachLast = nullptr;
  // With the reach entries, from SampleReach: the pixels as the sampling reads them (alpha
  // set where the source is opaque) inside a border of one transparent pixel, rows of
  // width + 2, so that a sample in reach reads its four pixels without a test at the edges.
  const uint32_t* bordered = nullptr;
};

// The reach entries (height + 1 of each) and the bordered pixels of source (its data, size
// and kind).
void SampleReach(const SourcePixels& source, std::vector<int>& first, std::vector<int>& last,
                 std::vector<uint32_t>& bordered);

// Writes the samples of source for the device pixels [x0, x1) x [y0, y1) of dest, rows of
// destStride bytes of premultiplied ARGB.
void TurnInto(const TurnSampling& sampling, const SourcePixels& source, uint8_t* dest, int destStride, int x0, int y0,
              int x1, int y1);
