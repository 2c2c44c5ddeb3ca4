#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Plain 1:1 compositing of premultiplied ARGB32 pictures (cairo's ARGB32, pixman's
// a8r8g8b8: one native-endian word a pixel, alpha in the top byte) onto the back buffer,
// through a clip of whole-pixel boxes, to the same last bit as pixman's OVER. Free functions
// on plain data; nothing allocates but the finding of a picture's visible runs.

// Rows of pixels; data points at the top left pixel.
struct PixelRows
{
  unsigned char* data = nullptr;
  int stride = 0; // bytes from one row to the next
  int width = 0;
  int height = 0;
};

// For each row of a picture, the runs of columns that hold a pixel other than zero (fully
// transparent), joined across short gaps: putting a zero pixel over another changes nothing,
// so only these runs are composed. Made once when a picture is loaded.
struct VisibleRuns
{
  struct Run
  {
    int begin; // first column
    int end;   // one past the last column
  };
  std::vector<std::size_t> rowStart; // runs of row y: runs[rowStart[y]] up to runs[rowStart[y + 1]]
  std::vector<Run> runs;
};
VisibleRuns FindVisibleRuns(const PixelRows& pixels);

// A picture to put over another.
struct ComposeSource
{
  PixelRows pixels;
  const VisibleRuns* runs = nullptr; // null: every pixel is composed
  bool opaque = false;               // its alpha is taken as full (pixman's x8r8g8b8)
};

// Puts source's pixels from (srcX, srcY) over target's rectangle at (x, y), w x h pixels, in
// target, in source and in clip (disjoint boxes in bands from top to bottom, as BoxUnion
// makes them) only: each pixel d becomes s + d (255 - alpha of s) / 255, rounded and
// saturated as pixman rounds it.
void ComposeOver(const ComposeSource& source, int srcX, int srcY, const PixelRows& target, int x, int y, int w, int h,
                 const std::vector<pixman_box32_t>& clip);
