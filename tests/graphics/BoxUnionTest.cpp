// The union of a turned needle's areas is both where it is turned (each pixel once) and the
// region it is composed through: it must be the very region pixman makes of the same areas.

#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

#include "framework/graphics/BoxUnion.h"

namespace
{
std::vector<pixman_box32_t> PixmanUnion(const std::vector<IRECT>& areas)
{
  std::vector<pixman_box32_t> rects;
  for (const IRECT& a : areas)
    rects.push_back({static_cast<int32_t>(a.L), static_cast<int32_t>(a.T), static_cast<int32_t>(a.R),
                     static_cast<int32_t>(a.B)});
  pixman_region32_t region;
  EXPECT_TRUE(pixman_region32_init_rects(&region, rects.data(), static_cast<int>(rects.size())));
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &n);
  std::vector<pixman_box32_t> result(boxes, boxes + n);
  pixman_region32_fini(&region);
  return result;
}

void ExpectSameBoxes(const std::vector<pixman_box32_t>& got, const std::vector<pixman_box32_t>& want)
{
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
  {
    SCOPED_TRACE(testing::Message() << "box " << i);
    EXPECT_EQ(got[i].x1, want[i].x1);
    EXPECT_EQ(got[i].y1, want[i].y1);
    EXPECT_EQ(got[i].x2, want[i].x2);
    EXPECT_EQ(got[i].y2, want[i].y2);
  }
}
} // namespace

TEST(BoxUnion, LaysOutTheUnionAsPixmanDoes)
{
  const std::vector<std::vector<IRECT>> cases = {
    {},
    {IRECT(3, 4, 3, 9), IRECT(5, 5, 2, 8)},                                       // no pixels
    {IRECT(0, 0, 10, 10)},                                                        // one
    {IRECT(0, 0, 10, 10), IRECT(2, 2, 5, 5)},                                     // one inside another
    {IRECT(0, 0, 10, 4), IRECT(10, 0, 20, 4)},                                    // side by side: one span
    {IRECT(0, 0, 10, 4), IRECT(0, 4, 10, 9)},                                     // one above another: one box
    {IRECT(0, 0, 4, 4), IRECT(6, 0, 9, 4), IRECT(0, 4, 4, 8), IRECT(6, 4, 9, 8)}, // bands that join
    {IRECT(0, 0, 5, 3), IRECT(0, 6, 5, 9)},                                       // a gap between bands
    {IRECT(-20, -15, -4, -2), IRECT(-10, -8, 7, 3), IRECT(-30, 1, -9, 12)},       // below zero
    // A needle's strips, each overlapping the next.
    {IRECT(100, 40, 112, 52), IRECT(104, 48, 117, 61), IRECT(109, 57, 121, 70), IRECT(113, 66, 126, 79)},
  };
  BoxUnion u;
  std::vector<pixman_box32_t> boxes;
  for (size_t c = 0; c < cases.size(); ++c)
  {
    SCOPED_TRACE(testing::Message() << "case " << c);
    u.Of(cases[c], boxes);
    ExpectSameBoxes(boxes, PixmanUnion(cases[c]));
  }
  // Random crowds of small areas, some without pixels, with the same working space.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> place(-12, 40);
  std::uniform_int_distribution<int> size(-2, 14);
  for (int round = 0; round < 300; ++round)
  {
    std::vector<IRECT> areas;
    for (int i = round % 17; i >= 0; --i)
    {
      const float l = static_cast<float>(place(random));
      const float t = static_cast<float>(place(random));
      areas.emplace_back(l, t, l + static_cast<float>(size(random)), t + static_cast<float>(size(random)));
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    u.Of(areas, boxes);
    ExpectSameBoxes(boxes, PixmanUnion(areas));
  }
}
