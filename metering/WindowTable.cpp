#include "metering/WindowTable.h"

#include "metering/Sinc.h"

#include <cmath>
#include <numbers>

namespace
{
// Modified Bessel function of the first kind, order 0, by its power series sum ((z/2)^k / k!)^2.
// The series converges for every z; 1e-21 relative is well below double precision.
double BesselI0(double z)
{
  double sum = 1.0;
  double root = 1.0; // (z/2)^k / k!
  for (int k = 1;; ++k)
  {
    root *= 0.5 * z / k;
    const double term = root * root;
    if (term < 1e-21 * sum)
      return sum;
    sum += term;
  }
}

double KaiserValue(int j, int n, double beta)
{
  const double x = static_cast<double>(j - n / 2) / (n - 1);
  return BesselI0(beta * std::sqrt(1.0 - x * x)) / BesselI0(beta);
}

// c[0] - c[1]*cos(a) + c[2]*cos(2a) - ... : the alternating cosine sums of the Hamming,
// Blackman, Hann, Blackman-Harris and flat-top windows.
template <int N>
double CosineSum(const double (&c)[N], double a)
{
  double value = 0.0;
  double sign = 1.0;
  for (int i = 0; i < N; ++i, sign = -sign)
    value += sign * c[i] * std::cos(i * a);
  return value;
}

double WindowValue(int j, int n, int kind)
{
  const double a = j * 2.0 * std::numbers::pi / (n - 1);
  switch (kind)
  {
  case kWindowBlackman: return CosineSum({0.42, 0.5, 0.08}, a);
  case kWindowKaiser4: return KaiserValue(j, n, 4.0);
  case kWindowKaiser5: return KaiserValue(j, n, 5.0);
  case kWindowKaiser6: return KaiserValue(j, n, 6.0);
  case kWindowKaiser8: return KaiserValue(j, n, 8.0);
  case kWindowRectangular: return 1.0;
  case kWindowHann: return CosineSum({0.5, 0.5}, a);
  case kWindowTriangular: return 1.0 - 2.0 * std::abs(j - 0.5 * (n - 1)) / (n - 1);
  case kWindowBlackmanHarris4:
    return CosineSum({0.358750287312166, 0.4882901074726, 0.141279712970519, 0.011679892244715}, a);
  case kWindowFlatTop: return CosineSum({1.0, 1.93, 1.29, 0.388, 0.028}, a);
  case kWindowHannSquared:
  {
    const double hann = CosineSum({0.5, 0.5}, a);
    return hann * hann;
  }
  case kWindowSinc: return Sinc((j - 0.5 * n) / std::numbers::pi * 0.25);
  case kWindowBlackmanHarris7:
    return CosineSum({0.2712203605850388, 0.4334446123274422, 0.2180041228929303, 0.06578534329560609,
                      0.01076186730534183, 0.0007700127105808265, 1.368088305992921e-05},
                     a);
  default: return CosineSum({0.53836, 0.46164}, a);
  }
}
} // namespace

std::vector<double> MakeWindowTable(int n, int kind, bool normalise)
{
  if (n <= 0)
    return {};
  // Every shape divides by n - 1; a one-point window is the identity.
  if (n == 1)
    return {1.0};

  std::vector<double> table(static_cast<size_t>(n));
  double sum = 0.0;
  for (int j = 0; j < n; ++j)
  {
    table[j] = WindowValue(j, n, kind);
    sum += table[j];
  }

  // A table summing to zero (a two-point Hann, say) has no unit-sum scaling; scaling by 1/0
  // would turn it into NaN.
  if (normalise && sum != 0.0 && std::isfinite(sum))
  {
    const double scale = 1.0 / sum;
    for (double& value : table)
      value *= scale;
  }
  return table;
}
