/*
 * Tests RectToPolar and PolarToRect. Each converts interleaved pairs, read from a source array
 * from a start index and written to a destination array from its own start index, with the count
 * given in elements. Destinations are pre-filled with a sentinel, so the tests can tell which
 * elements a call wrote. They cover fixed pairs, a round trip with unequal offsets, odd and
 * non-positive counts, overlapping ranges in one array, and null arrays.
 */
#include "metering/PolarConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 1e-14;
// Sentinel for unwritten elements. No input used here can convert to it: magnitudes are never
// negative, angles stay within pi, and rectangular results stay within the input magnitudes.
constexpr double kUntouched = -999.0;

using Conversion = void (*)(const double*, int, double*, int, int);

// One conversion of the single pair (a, b). For RectToPolar the pair is x, y and the result is
// magnitude, angle; for PolarToRect it is the reverse.
struct PairCase
{
  Conversion convert;
  double a;
  double b;
  double expectedA;
  double expectedB;
};

TEST(AnalysisPolar, KnownPairs)
{
  // The angles follow std::atan2. (-1, 0) gives +pi rather than -pi, the origin gives magnitude 0
  // and angle 0, and (-2, -2) lands in the third quadrant at -3pi/4 with radius sqrt(8).
  const PairCase cases[] = {
    {&RectToPolar, 0.0, 1.0, 1.0, kPi / 2},
    {&RectToPolar, -1.0, 0.0, 1.0, kPi},
    {&RectToPolar, 3.0, -4.0, 5.0, std::atan2(-4.0, 3.0)},
    {&RectToPolar, 0.0, 0.0, 0.0, 0.0},
    {&RectToPolar, -2.0, -2.0, std::sqrt(8.0), -3 * kPi / 4},
    {&PolarToRect, 2.0, kPi, -2.0, 0.0},
    {&PolarToRect, 1.0, kPi / 2, 0.0, 1.0},
    {&PolarToRect, 3.0, 0.0, 3.0, 0.0},
    {&PolarToRect, 2.0, -kPi / 4, std::sqrt(2.0), -std::sqrt(2.0)},
  };
  for (const auto& c : cases)
  {
    const double source[2] = {c.a, c.b};
    double destination[2] = {kUntouched, kUntouched};
    // A count of 2 elements is exactly one pair, with both arrays starting at index 0.
    c.convert(source, 0, destination, 0, 2);
    const char* name = c.convert == &RectToPolar ? "to polar" : "to rect";
    EXPECT_NEAR(destination[0], c.expectedA, kTolerance) << name << " (" << c.a << ", " << c.b << ")";
    EXPECT_NEAR(destination[1], c.expectedB, kTolerance) << name << " (" << c.a << ", " << c.b << ")";
  }
}

TEST(AnalysisPolar, RoundTripWithStartsReturnsInput)
{
  // A fixed seed keeps the random inputs, and so any failure, the same on every run.
  std::mt19937 generator(11u);
  std::uniform_real_distribution<double> uniform(-10.0, 10.0);
  std::vector<double> rect(64);
  for (double& v : rect)
    v = uniform(generator);

  // Starting at 3, the 60 written elements fill indices 3..62 of this 70-element array; indices 2
  // and 63 check each end of that range.
  std::vector<double> polar(70, kUntouched);
  // Reading from index 4 for 60 elements ends exactly at the last of rect's 64 elements.
  RectToPolar(rect.data(), 4, polar.data(), 3, 60);
  std::vector<double> back(rect.size(), kUntouched);
  // Writing back from index 4 puts each pair at its original rect index, so back[i] is compared
  // with rect[i]. Indices 0..3 must stay untouched.
  PolarToRect(polar.data(), 3, back.data(), 4, 60);

  EXPECT_EQ(polar[2], kUntouched);
  EXPECT_EQ(polar[63], kUntouched);
  for (size_t i = 0; i < back.size(); ++i)
  {
    if (i < 4)
      EXPECT_EQ(back[i], kUntouched) << "index " << i;
    else
      EXPECT_NEAR(back[i], rect[i], 1e-13) << "index " << i;
  }
}

// count is in elements. convertedPairs is count / 2 when count is positive and 0 otherwise; for
// example, 7 converts 3 pairs, indices 0..5.
struct CountCase
{
  int count;
  int convertedPairs;
};

// An odd count converts the whole pairs it covers; its last element, and the one past it, stay as
// they were, in the source as well as the destination.
TEST(AnalysisPolar, CountConvertsWholePairsOnly)
{
  const CountCase cases[] = {{5, 2}, {4, 2}, {1, 0}, {0, 0}, {-2, 0}, {7, 3}};
  for (Conversion convert : {&RectToPolar, &PolarToRect})
  {
    for (const auto& c : cases)
    {
      const std::vector<double> source = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
      std::vector<double> destination(8, kUntouched);
      convert(source.data(), 0, destination.data(), 0, c.count);
      std::vector<double> expected(8, kUntouched);
      // The reference uses the same source with a full count. The comparison therefore tests only
      // which elements a partial count writes, with exact equality.
      convert(source.data(), 0, expected.data(), 0, 8);
      for (int i = 0; i < 8; ++i)
      {
        if (i < 2 * c.convertedPairs)
          EXPECT_EQ(destination[i], expected[i]) << "count " << c.count << ", index " << i;
        else
          EXPECT_EQ(destination[i], kUntouched) << "count " << c.count << ", index " << i;
      }
    }
  }
}

struct OverlapCase
{
  int sourceStart;
  int destinationStart;
};

// In one array, overlapping in either direction and by an odd or even offset, the result equals a
// conversion into a separate array.
TEST(AnalysisPolar, OverlappingRangesInOneArray)
{
  // Destination offsets of 1, 2 and 3 on either side of the source, plus a fully in-place case at
  // equal starts.
  const OverlapCase cases[] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {2, 2}};
  // With starts up to 3, ten elements reach index 12 at most, so they stay inside the 16-element
  // array.
  const int count = 10;
  for (Conversion convert : {&RectToPolar, &PolarToRect})
  {
    for (const auto& c : cases)
    {
      std::vector<double> data(16);
      // Each element gets a distinct nonzero value. A conversion that read an element after
      // already overwriting it would then give a different result.
      for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.5 + static_cast<double>(i);
      // The reference array starts as a copy, so the elements the conversion leaves alone already
      // match data's.
      std::vector<double> expected = data;
      convert(data.data(), c.sourceStart, expected.data(), c.destinationStart, count);

      // Source and destination here are the same buffer.
      convert(data.data(), c.sourceStart, data.data(), c.destinationStart, count);
      for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(data[i], expected[i]) << "from " << c.sourceStart << " to " << c.destinationStart << ", index " << i;
    }
  }
}

TEST(AnalysisPolar, NullArraysChangeNothing)
{
  std::vector<double> data(4, kUntouched);
  RectToPolar(nullptr, 0, data.data(), 0, 4);
  PolarToRect(nullptr, 0, data.data(), 0, 4);
  EXPECT_EQ(data, std::vector<double>(4, kUntouched));
  // With a null destination the only requirement is that the calls return without writing
  // anywhere.
  RectToPolar(data.data(), 0, nullptr, 0, 4);
  PolarToRect(data.data(), 0, nullptr, 0, 4);
}
} // namespace
