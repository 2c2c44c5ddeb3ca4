// A frame's dirty areas become a few rectangles that still cover every one of them.
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/DirtyAreas.h"

namespace
{
// Samples each pixel centre of r, from L + 0.5 and T + 0.5 in steps of one, so IRECT(0, 0, 2, 1)
// tests (0.5, 0.5) and (1.5, 0.5). An r with no pixels has no centres and comes out as covered.
bool Covered(const IRECT& r, const std::vector<IRECT>& by)
{
  // Every pixel centre of r lies in some rectangle of by.
  for (float y = r.T + 0.5f; y < r.B; y += 1.f)
    for (float x = r.L + 0.5f; x < r.R; x += 1.f)
    {
      bool hit = false;
      // Once hit is true, the || skips the remaining Contains calls.
      for (const IRECT& b : by) hit = hit || b.Contains(x, y);
      if (!hit) return false;
    }
  return true;
}
} // namespace

// Each case checks the exact number of rectangles left after merging, then that every input area
// with pixels is still covered.
TEST(MergeDirtyAreas, CoversEveryAreaWithAtMostTheAllowedNumberOfRectangles)
{
  const struct
  {
    const char* name;
    std::vector<IRECT> in;
    // max is the most rectangles MergeDirtyAreas may leave; expectedCount is the exact size it
    // must produce.
    size_t max;
    size_t expectedCount;
  } cases[] = {
    {"nothing", {}, 4, 0},
    {"areas without pixels are dropped", {IRECT(5, 5, 5, 9), IRECT(3, 3, 1, 1)}, 4, 0},
    {"one inside another", {IRECT(0, 0, 40, 40), IRECT(10, 10, 20, 20)}, 4, 1},
    {"old and new place of a small move", {IRECT(10, 10, 30, 30), IRECT(12, 10, 32, 30)}, 4, 1},
    {"far apart stay apart", {IRECT(0, 0, 10, 10), IRECT(100, 100, 110, 110)}, 4, 2},
    {"diagonal neighbours stay apart", {IRECT(0, 0, 16, 16), IRECT(16, 16, 32, 32)}, 4, 2},
    {"too many are folded", {IRECT(0, 0, 4, 4), IRECT(50, 0, 54, 4), IRECT(0, 50, 4, 54), IRECT(50, 50, 54, 54),
                             IRECT(100, 100, 104, 104)}, 2, 2},
    {"a limit of one gives the common box", {IRECT(0, 0, 4, 4), IRECT(300, 300, 304, 304)}, 1, 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // MergeDirtyAreas rewrites the vector in place, so it works on a copy and c.in stays intact
    // for the coverage check.
    std::vector<IRECT> areas = c.in;
    MergeDirtyAreas(areas, c.max);
    EXPECT_EQ(areas.size(), c.expectedCount);
    for (const IRECT& r : c.in)
    {
      // Areas of zero or negative size are dropped by the merge, so they are left out of the
      // coverage check; IRECT(3, 3, 1, 1) has R < L.
      if (r.Area() > 0.f)
      {
        EXPECT_TRUE(Covered(r, areas));
      }
    }
  }
}

TEST(JoinNeighbourAreas, JoinsNeighboursWhileThatAddsLittleEmptySpace)
{
  const struct
  {
    const char* name;
    std::vector<IRECT> in;
    // slack is how much empty area a join may add. With 0, the upright strips (10, 0, 14, 10) and
    // (10, 8, 14, 18) join because their union of 4 x 18 = 72 is within 40 + 40. The slanted
    // squares' union of 18 x 18 = 324 exceeds 100 + 100.
    float slack;
    std::vector<IRECT> expected;
  } cases[] = {
    {"nothing", {}, 0.f, {}},
    {"areas without pixels are dropped", {IRECT(5, 5, 5, 9), IRECT(0, 0, 4, 4), IRECT(3, 3, 1, 1)}, 0.f,
     {IRECT(0, 0, 4, 4)}},
    {"strips of an upright needle become one",
     {IRECT(10, 0, 14, 10), IRECT(10, 8, 14, 18), IRECT(10, 16, 14, 26)}, 0.f, {IRECT(10, 0, 14, 26)}},
    {"strips of a slanted needle stay apart",
     {IRECT(0, 0, 10, 10), IRECT(8, 8, 18, 18), IRECT(16, 16, 26, 26)}, 0.f,
     {IRECT(0, 0, 10, 10), IRECT(8, 8, 18, 18), IRECT(16, 16, 26, 26)}},
    // The first join adds 124 pixels of empty corners, the second would add 252.
    {"with slack, until a join would add more than it",
     {IRECT(0, 0, 10, 10), IRECT(8, 8, 18, 18), IRECT(16, 16, 26, 26)}, 128.f,
     {IRECT(0, 0, 18, 18), IRECT(16, 16, 26, 26)}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<IRECT> areas = c.in;
    JoinNeighbourAreas(areas, c.slack);
    // Compares whole vectors, so the expected rectangles must match in order as well as value.
    EXPECT_EQ(areas, c.expected);
    for (const IRECT& r : c.in)
    {
      if (r.Area() > 0.f)
      {
        EXPECT_TRUE(Covered(r, areas));
      }
    }
  }
}

TEST(JoinDirtyAreas, JoinsUntilNoTwoAreasFitTogether)
{
  const struct
  {
    const char* name;
    std::vector<IRECT> in;
    float slack;
    size_t expectedCount;
  } cases[] = {
    {"nothing", {}, 0.f, 0},
    {"an area bridging two kept ones joins both", {IRECT(0, 0, 10, 10), IRECT(20, 0, 30, 10), IRECT(5, 0, 25, 10)},
     0.f, 1},
    {"a box grown by a join takes in an earlier neighbour",
     {IRECT(0, 0, 10, 10), IRECT(40, 0, 50, 10), IRECT(12, 0, 40, 10)}, 40.f, 1},
    {"apart without slack stay apart", {IRECT(0, 0, 10, 10), IRECT(11, 0, 21, 10), IRECT(0, 11, 10, 21)}, 0.f, 3},
  };
  // Repeats the join rule so the test can check that no pair is left that could still join. In the
  // "grown box" case, (0, 0, 10, 10) and (40, 0, 50, 10) alone give 500 > 200 + 40. After (12, 0,
  // 40, 10) is taken in (400 <= 100 + 280 + 40), the box (0, 0, 40, 10) joins (40, 0, 50, 10) at
  // 500 <= 400 + 100.
  auto fits = [](const IRECT& a, const IRECT& b, float slack) {
    return a.Union(b).Area() <= a.Area() + b.Area() + slack;
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<IRECT> areas = c.in;
    JoinDirtyAreas(areas, c.slack);
    EXPECT_EQ(areas.size(), c.expectedCount);
    // Every input here has pixels, so no Area guard is needed.
    for (const IRECT& r : c.in) EXPECT_TRUE(Covered(r, areas));
    // For "apart without slack", (0, 0, 10, 10) and (11, 0, 21, 10) give a union of 21 x 10 = 210
    // > 200, so they must stay separate.
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) EXPECT_FALSE(fits(areas[i], areas[j], c.slack));
  }
}
