/*
 * Tests Sinc and MakeWindowTable(n, kind, normalise). The checks cover known values, mirror
 * symmetry, where the off-centre shapes peak, and the fallback for unknown kinds. They also cover
 * scaling to a unit sum and lengths below two. Reference points come from closed forms, and the
 * Kaiser-type ones from std::cyl_bessel_i.
 */
#include "metering/Sinc.h"
#include "metering/WindowTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 1e-12;

struct SincCase
{
  double x;
  double expected;
};

TEST(AnalysisSinc, KnownValues)
{
  // Sinc is sin(x)/x, equal to 1 at zero and at magnitudes far below any rounding effect. At x =
  // 1e-6 the expected value is the series 1 - x²/6, which checks accuracy for small nonzero
  // inputs.
  const SincCase cases[] = {
    {0.0, 1.0},
    {1e-15, 1.0},
    {-1e-15, 1.0},
    {kPi, 0.0},
    {kPi / 2, 2.0 / kPi},
    {-kPi / 2, 2.0 / kPi},
    {1e-6, 1.0 - 1e-12 / 6},
    {3 * kPi / 2, -2.0 / (3 * kPi)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Sinc(c.x), c.expected, kTolerance) << "x = " << c.x;
}

// Kaiser shape at normalised distance x from the centre: I0(beta·sqrt(1-x²)) / I0(beta). It gives
// 1 at x = 0 and 1/I0(beta) at |x| = 1.
double KaiserReference(double x, double beta)
{
  return std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - x * x)) / std::cyl_bessel_i(0.0, beta);
}

// Expected value of element j in a raw table of length n for window kind.
struct WindowPoint
{
  int kind;
  int n;
  int j;
  double expected;
};

// Ends, centre and a quarter point of every shape, from the closed forms evaluated by hand (the
// Kaiser-type ones from the library's Bessel function).
TEST(AnalysisWindow, KnownPointsOfEveryShape)
{
  // Kaiser points use x = (j - n/2 rounded down) / (n - 1). For n = 9, j = 0 that is 4/8 = 0.5;
  // for n = 8, j = 0 it is 4/7, and j = 7 gives 3/7. At the Hamming quarter point the cosine term
  // vanishes, leaving the constant term 0.53836. Flat-top values are not scaled to a unit peak:
  // the centre is 4.636 and the quarter point is negative.
  const WindowPoint points[] = {
    {kWindowHamming, 9, 0, 0.07672},
    {kWindowHamming, 9, 2, 0.53836},
    {kWindowHamming, 9, 4, 1.0},
    {kWindowHamming, 9, 8, 0.07672},
    {kWindowBlackman, 9, 0, 0.0},
    {kWindowBlackman, 9, 2, 0.34},
    {kWindowBlackman, 9, 4, 1.0},
    {kWindowKaiser4, 9, 4, 1.0},
    {kWindowKaiser4, 9, 0, KaiserReference(0.5, 4.0)},
    {kWindowKaiser4, 9, 8, KaiserReference(0.5, 4.0)},
    {kWindowKaiser5, 9, 0, KaiserReference(0.5, 5.0)},
    {kWindowKaiser6, 9, 2, KaiserReference(0.25, 6.0)},
    {kWindowKaiser8, 9, 0, KaiserReference(0.5, 8.0)},
    {kWindowKaiser8, 8, 0, KaiserReference(4.0 / 7.0, 8.0)},
    {kWindowKaiser8, 8, 4, 1.0},
    {kWindowKaiser8, 8, 7, KaiserReference(3.0 / 7.0, 8.0)},
    {kWindowRectangular, 9, 0, 1.0},
    {kWindowRectangular, 9, 4, 1.0},
    {kWindowHann, 9, 0, 0.0},
    {kWindowHann, 9, 2, 0.5},
    {kWindowHann, 9, 4, 1.0},
    {kWindowHann, 9, 8, 0.0},
    {kWindowTriangular, 9, 0, 0.0},
    {kWindowTriangular, 9, 2, 0.5},
    {kWindowTriangular, 9, 4, 1.0},
    {kWindowTriangular, 8, 0, 0.0},
    {kWindowTriangular, 8, 3, 1.0 - 1.0 / 7.0},
    {kWindowBlackmanHarris4, 9, 0, 6.0000565370e-5},
    {kWindowBlackmanHarris4, 9, 4, 1.0},
    {kWindowFlatTop, 9, 0, 0.0},
    {kWindowFlatTop, 9, 2, -0.262},
    {kWindowFlatTop, 9, 4, 4.636},
    {kWindowHannSquared, 9, 0, 0.0},
    {kWindowHannSquared, 9, 2, 0.25},
    {kWindowHannSquared, 9, 4, 1.0},
    {kWindowSinc, 8, 4, 1.0},
    {kWindowSinc, 8, 0, std::sin(1.0 / kPi) * kPi},
    {kWindowSinc, 9, 0, std::sin(4.5 / (4 * kPi)) * 4 * kPi / 4.5},
    {kWindowBlackmanHarris7, 9, 0, 6.333274174609538e-08},
    {kWindowBlackmanHarris7, 9, 4, 1.0},
    {kWindowBlackmanHarris7, 9, 8, 6.333274174609538e-08},
  };
  for (const auto& p : points)
  {
    // Raw tables (normalise false) keep each shape's own scale, so the closed-form values apply
    // directly.
    const std::vector<double> table = MakeWindowTable(p.n, p.kind, false);
    ASSERT_EQ(table.size(), static_cast<size_t>(p.n)) << "kind " << p.kind;
    EXPECT_NEAR(table[p.j], p.expected, kTolerance) << "kind " << p.kind << ", n " << p.n << ", j " << p.j;
  }
}

TEST(AnalysisWindow, SymmetricShapesMirrorAroundTheirCentre)
{
  const int symmetric[] = {kWindowHamming,     kWindowBlackman, kWindowRectangular,     kWindowHann,
                           kWindowTriangular,  kWindowFlatTop,  kWindowBlackmanHarris4, kWindowHannSquared,
                           kWindowBlackmanHarris7};
  for (int kind : symmetric)
  {
    // A length of 2 has only the two end points; 8 and 9 cover even and odd centres.
    for (int n : {2, 8, 9, 64})
    {
      const std::vector<double> table = MakeWindowTable(n, kind, false);
      for (int j = 0; j < n; ++j)
        EXPECT_NEAR(table[j], table[n - 1 - j], kTolerance) << "kind " << kind << ", n " << n << ", j " << j;
    }
  }
}

// The Kaiser-type and sinc shapes are centred on floor(n/2) and n/2 rather than (n-1)/2: with an even
// length the peak sits half a step right of the middle and the first point lies further out than the last.
TEST(AnalysisWindow, OffCentreShapesPeakAtHalfLength)
{
  for (int kind : {kWindowKaiser4, kWindowKaiser5, kWindowKaiser6, kWindowKaiser8, kWindowSinc})
  {
    for (int n : {8, 16, 64})
    {
      const std::vector<double> table = MakeWindowTable(n, kind, false);
      // The peak is exactly 1 at n / 2, with equal neighbours one step either side.
      EXPECT_EQ(table[n / 2], 1.0) << "kind " << kind << ", n " << n;
      EXPECT_NEAR(table[n / 2 - 1], table[n / 2 + 1], kTolerance) << "kind " << kind << ", n " << n;
      EXPECT_LT(table[n / 2 + 1], 1.0) << "kind " << kind << ", n " << n;
      // For even n the centre is half a step right of the middle, so index 0 is further from it
      // than index n-1 and gets a smaller value.
      EXPECT_LT(table[0], table[n - 1]) << "kind " << kind << ", n " << n;
    }
  }
}

TEST(AnalysisWindow, KindsOutsideTheRangeGiveHamming)
{
  const std::vector<double> hamming = MakeWindowTable(16, kWindowHamming, false);
  // Each of these kinds must give Hamming's table element for element.
  for (int kind : {-1, 14, 1000})
    EXPECT_EQ(MakeWindowTable(16, kind, false), hamming) << "kind " << kind;
}

TEST(AnalysisWindow, NormalisedTablesSumToOne)
{
  // Loops over every kind, including -1 and 14, which take the Hamming fallback.
  for (int kind = -1; kind <= 14; ++kind)
  {
    for (int n : {3, 16, 101})
    {
      const std::vector<double> raw = MakeWindowTable(n, kind, false);
      const std::vector<double> table = MakeWindowTable(n, kind, true);
      const double rawSum = std::accumulate(raw.begin(), raw.end(), 0.0);
      EXPECT_NEAR(std::accumulate(table.begin(), table.end(), 0.0), 1.0, kTolerance) << "kind " << kind;
      // Normalising divides every raw element by the raw sum; one element, at n / 3, checks that
      // factor directly.
      EXPECT_NEAR(table[n / 3] * rawSum, raw[n / 3], kTolerance) << "kind " << kind << ", n " << n;
    }
  }
  // Eight rectangular ones sum to 8, so each becomes exactly 0.125.
  EXPECT_EQ(MakeWindowTable(8, kWindowRectangular, true), std::vector<double>(8, 0.125));
}

// A two-point Hann or squared Hann is all zeros: there is nothing to scale, and 1/0 would make NaNs.
TEST(AnalysisWindow, ZeroSumTableIsLeftAsComputedWhenNormalised)
{
  for (int kind : {kWindowHann, kWindowHannSquared})
  {
    // With n = 2 both points are end points, where these shapes are zero, so the sum is zero.
    const std::vector<double> table = MakeWindowTable(2, kind, true);
    EXPECT_EQ(table, std::vector<double>(2, 0.0)) << "kind " << kind;
  }
}

TEST(AnalysisWindow, TablesShorterThanTwoPoints)
{
  // Non-positive lengths give an empty table. A length of 1 gives the single value 1.0 for every
  // kind, with or without normalising.
  for (int kind = -1; kind <= 14; ++kind)
  {
    for (bool normalise : {false, true})
    {
      EXPECT_TRUE(MakeWindowTable(0, kind, normalise).empty()) << "kind " << kind;
      EXPECT_TRUE(MakeWindowTable(-3, kind, normalise).empty()) << "kind " << kind;
      EXPECT_EQ(MakeWindowTable(1, kind, normalise), std::vector<double>{1.0}) << "kind " << kind;
    }
  }
}
} // namespace
