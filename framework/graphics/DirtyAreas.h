#pragma once

#include <cstddef>
#include <vector>

#include "framework/types/IGraphicsStructs.h"

// Folds the areas of a frame (device pixels) into at most maxCount rectangles that together
// cover every one of them. Two rectangles become their common box when that box is no larger
// than the two together (they overlap at least as much as the box adds); only when that
// leaves too many is more empty space allowed, in doubling steps. Areas without pixels are
// dropped. Works in place: a frame allocates nothing.
void MergeDirtyAreas(std::vector<IRECT>& areas, size_t maxCount);

// Joins two areas into their common box while that box holds at most `slack` pixels more than
// the two together, until no two do. In place, like the merge.
void JoinDirtyAreas(std::vector<IRECT>& areas, float slack);

// Joins each area into the one kept before it while their common box holds at most `slack`
// pixels more than the two together, in one pass, and drops areas without pixels: the strips
// of one drawing (a turned needle) become a few rectangles at a cost linear in their number.
void JoinNeighbourAreas(std::vector<IRECT>& areas, float slack);
