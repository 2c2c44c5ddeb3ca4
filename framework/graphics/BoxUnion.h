#pragma once

#include <pixman.h>

#include <vector>

#include "framework/types/IGraphicsStructs.h"

// The pixels of areas (device pixels, whole numbers) as disjoint boxes, laid out as a pixman
// region lays out the same union: bands of rows from top to bottom, each band's boxes from
// left to right with gaps between them, and a band joined into the one above when their
// boxes match. Areas without pixels are left out. Kept with its working space, so that a
// turned needle allocates next to nothing once it has grown. Any thread, one at a time.
class BoxUnion
{
public:
  // Replaces boxes with the union of areas.
  void Of(const std::vector<IRECT>& areas, std::vector<pixman_box32_t>& boxes);

private:
  std::vector<pixman_box32_t> mSorted; // the areas with pixels, top to bottom
  std::vector<pixman_box32_t> mActive; // those across the current band, left to right
};
