#include "metering/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using LongComplex = std::complex<long double>;

// Accumulated rounding grows with the length; 1e-13 per point leaves room for the recurrence-built
// twiddles while still failing on any wrong index, sign or scale.
double Tolerance(int n)
{
  return 1e-13 * n + 1e-15;
}

std::vector<double> RandomValues(int count, unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(static_cast<size_t>(count));
  for (double& v : values)
    v = uniform(generator);
  return values;
}

// Direct O(n^2) transform in long double, of interleaved complex input, with the exponent's sign and
// the 1/n of the inverse.
std::vector<LongComplex> DirectDft(const std::vector<double>& interleaved, int n, int sign)
{
  const long double pi = std::numbers::pi_v<long double>;
  std::vector<LongComplex> roots(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r)
    roots[r] = std::polar(1.0L, sign * 2.0L * pi * r / n);
  std::vector<LongComplex> out(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
  {
    LongComplex sum = 0.0L;
    for (int j = 0; j < n; ++j)
      sum += LongComplex(interleaved[2 * j], interleaved[2 * j + 1]) * roots[(static_cast<long>(j) * k) % n];
    out[k] = sign < 0 ? sum / static_cast<long double>(n) : sum;
  }
  return out;
}

struct FftCase
{
  int n;
  int sign;
};

TEST(AnalysisFft, ComplexMatchesDirectTransform)
{
  const FftCase cases[] = {{1, 1}, {2, 1}, {4, 1}, {8, 1}, {16, 1}, {64, 1}, {256, 1}, {1024, 1},
                           {1, -1}, {2, -1}, {4, -1}, {8, -1}, {32, -1}, {512, -1}, {1024, -1}};
  for (const auto& c : cases)
  {
    std::vector<double> data = RandomValues(2 * c.n, 17u + c.n);
    const std::vector<LongComplex> expected = DirectDft(data, c.n, c.sign);
    ASSERT_TRUE(ComplexFFT(data.data(), c.n, c.sign));
    for (int k = 0; k < c.n; ++k)
    {
      EXPECT_NEAR(data[2 * k], static_cast<double>(expected[k].real()), Tolerance(c.n))
        << "n " << c.n << ", sign " << c.sign << ", bin " << k;
      EXPECT_NEAR(data[2 * k + 1], static_cast<double>(expected[k].imag()), Tolerance(c.n))
        << "n " << c.n << ", sign " << c.sign << ", bin " << k;
    }
  }
}

TEST(AnalysisFft, ComplexImpulses)
{
  const int n = 16;
  std::vector<double> atZero(2 * n, 0.0);
  atZero[0] = 1.0;
  ASSERT_TRUE(ComplexFFT(atZero.data(), n, 1));
  std::vector<double> atOne(2 * n, 0.0);
  atOne[2] = 1.0;
  ASSERT_TRUE(ComplexFFT(atOne.data(), n, 1));
  for (int k = 0; k < n; ++k)
  {
    EXPECT_NEAR(atZero[2 * k], 1.0, 1e-15) << "bin " << k;
    EXPECT_NEAR(atZero[2 * k + 1], 0.0, 1e-15) << "bin " << k;
    const double angle = 2.0 * std::numbers::pi * k / n;
    EXPECT_NEAR(atOne[2 * k], std::cos(angle), 1e-14) << "bin " << k;
    EXPECT_NEAR(atOne[2 * k + 1], std::sin(angle), 1e-14) << "bin " << k;
  }
}

TEST(AnalysisFft, ComplexInverseAfterForwardGivesInput)
{
  for (int n : {1, 2, 8, 128, 4096})
  {
    const std::vector<double> input = RandomValues(2 * n, 5u + n);
    std::vector<double> data = input;
    ASSERT_TRUE(ComplexFFT(data.data(), n, 1));
    ASSERT_TRUE(ComplexFFT(data.data(), n, -1));
    for (int i = 0; i < 2 * n; ++i)
      EXPECT_NEAR(data[i], input[i], 1e-13) << "n " << n << ", index " << i;
  }
}

TEST(AnalysisFft, RealMatchesComplexTransformOfRealInput)
{
  for (int n : {4, 8, 16, 64, 256, 1024})
  {
    const std::vector<double> input = RandomValues(n, 29u + n);
    std::vector<double> reference(2 * static_cast<size_t>(n), 0.0);
    for (int j = 0; j < n; ++j)
      reference[2 * j] = input[j];
    ASSERT_TRUE(ComplexFFT(reference.data(), n, 1));

    std::vector<double> data = input;
    data.resize(static_cast<size_t>(n) + 2, 12345.0);
    ASSERT_TRUE(RealFFT(data.data(), n, 1));
    for (int k = 0; k <= n / 2; ++k)
    {
      EXPECT_NEAR(data[2 * k], reference[2 * k], Tolerance(n)) << "n " << n << ", bin " << k;
      EXPECT_NEAR(data[2 * k + 1], reference[2 * k + 1], Tolerance(n)) << "n " << n << ", bin " << k;
    }
    EXPECT_EQ(data[1], 0.0) << "n " << n;
    EXPECT_EQ(data[n + 1], 0.0) << "n " << n;
  }
}

TEST(AnalysisFft, RealOfConstantHasOnlyDc)
{
  std::vector<double> data(10, 1.0);
  data[8] = data[9] = -7.0; // the two extra slots are outputs only
  ASSERT_TRUE(RealFFT(data.data(), 8, 1));
  EXPECT_NEAR(data[0], 8.0, 1e-15);
  for (size_t i = 1; i < data.size(); ++i)
    EXPECT_NEAR(data[i], 0.0, 1e-15) << "index " << i;
}

TEST(AnalysisFft, RealInverseAfterForwardGivesInput)
{
  for (int n : {4, 8, 32, 512, 4096})
  {
    const std::vector<double> input = RandomValues(n, 41u + n);
    std::vector<double> data = input;
    data.resize(static_cast<size_t>(n) + 2, 0.0);
    ASSERT_TRUE(RealFFT(data.data(), n, 1));
    ASSERT_TRUE(RealFFT(data.data(), n, -1));
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(data[j], input[j], 1e-13) << "n " << n << ", index " << j;
    EXPECT_EQ(data[n], 0.0);
    EXPECT_EQ(data[n + 1], 0.0);
  }
}

// The inverse on its own, from a spectrum written by hand: bin 1 of (1 + 2i) and its mirror give
// x[j] = (2/n)(cos(2 pi j/n) + 2 sin(2 pi j/n)) with the inverse's e^(-i...) and 1/n.
TEST(AnalysisFft, RealInverseOfSingleBin)
{
  const int n = 16;
  std::vector<double> data(n + 2, 0.0);
  data[2] = 1.0;
  data[3] = 2.0;
  ASSERT_TRUE(RealFFT(data.data(), n, -1));
  for (int j = 0; j < n; ++j)
  {
    const double angle = 2.0 * std::numbers::pi * j / n;
    EXPECT_NEAR(data[j], 2.0 / n * (std::cos(angle) + 2.0 * std::sin(angle)), 1e-14) << "index " << j;
  }
}

TEST(AnalysisFft, UnsuitableLengthsLeaveDataUntouched)
{
  const std::vector<double> input = RandomValues(40, 3u);
  for (int n : {0, -4, 3, 6, 12})
  {
    std::vector<double> data = input;
    EXPECT_FALSE(ComplexFFT(data.data(), n, 1)) << "n " << n;
    EXPECT_EQ(data, input) << "n " << n;
  }
  for (int n : {0, -4, 1, 2, 3, 6, 12})
  {
    std::vector<double> data = input;
    EXPECT_FALSE(RealFFT(data.data(), n, 1)) << "n " << n;
    EXPECT_FALSE(RealFFT(data.data(), n, -1)) << "n " << n;
    EXPECT_EQ(data, input) << "n " << n;
  }
  EXPECT_FALSE(ComplexFFT(nullptr, 8, 1));
  EXPECT_FALSE(RealFFT(nullptr, 8, 1));
}
} // namespace
