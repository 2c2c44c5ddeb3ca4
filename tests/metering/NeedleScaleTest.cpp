// Needle positions from the VU and PPM dials.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "metering/NeedleScaleTable.h"

namespace
{

// Adds the points in array order; count must not exceed the array's length.
NeedleScaleTable Build(const ScalePoint* points, int count)
{
  NeedleScaleTable table;
  for (int i = 0; i < count; ++i)
    AddScalePoint(table, points[i].level, points[i].position);
  return table;
}

TEST(NeedleScale, PositionsOnTheDials)
{
  const NeedleScaleTable vu = Build(kVUScalePoints, 15);
  const NeedleScaleTable ppm = Build(kPPMScalePoints, 15);
  const ScalePoint single[] = {{-3.0, 0.4}};
  const NeedleScaleTable one = Build(single, 1);
  const NeedleScaleTable empty;
  struct Case
  {
    const NeedleScaleTable* table;
    double level, position;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Levels between two points are interpolated linearly, as the -8 dB case spells out. Levels past
  // either end pin to the end positions. A one-point table returns its single position for any
  // level, and an empty table returns 0.
  const Case cases[] = {
    {&vu, -6.0, 0.37},
    {&vu, -8.0, 0.19 + (2.0 / 3.0) * 0.11},
    {&vu, 0.0, 0.725},
    {&vu, 0.5, 0.7625},
    {&vu, 4.0, 1.0},
    {&vu, 10.0, 1.0},
    {&vu, -120.0, 0.0},
    {&vu, -inf, 0.0}, // silence
    {&ppm, -48.0, 0.0},
    {&ppm, -30.0, 0.0275},
    {&ppm, 1.0, 0.5375},
    {&ppm, 14.0, 1.0},
    {&ppm, 20.0, 1.0},
    {&one, -50.0, 0.4},
    {&one, 50.0, 0.4},
    {&empty, 0.0, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.level);
    EXPECT_NEAR(NeedlePositionForLevel(*c.table, c.level), c.position, 1e-12);
  }
  EXPECT_EQ(vu.minLevel, -100.0);
  EXPECT_EQ(vu.maxLevel, 4.0);
}

TEST(NeedleScale, ClearingKeepsTheRangeUntilTheNextPoint)
{
  NeedleScaleTable table = Build(kPPMScalePoints, 15);
  // Clearing empties the points but leaves minLevel and maxLevel as they were; the first point
  // added afterwards sets both to its own level.
  ClearScalePoints(table);
  EXPECT_TRUE(table.points.empty());
  EXPECT_EQ(NeedlePositionForLevel(table, 0.0), 0.0);
  EXPECT_EQ(table.minLevel, -48.0);
  AddScalePoint(table, 2.0, 0.3);
  EXPECT_EQ(table.minLevel, 2.0);
  EXPECT_EQ(table.maxLevel, 2.0);
}

} // namespace
