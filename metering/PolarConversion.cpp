#include "metering/PolarConversion.h"

#include <cmath>
#include <functional>

namespace
{
template <typename Convert>
void ConvertPairs(const double* source, int sourceStart, double* destination, int destinationStart, int count,
                  Convert convert)
{
  if (!source || !destination || count < 2)
    return;
  const double* from = source + sourceStart;
  double* to = destination + destinationStart;
  const int pairs = count / 2;

  auto convertPair = [&](int k) {
    const double a = from[k];
    const double b = from[k + 1];
    convert(a, b, to[k], to[k + 1]);
  };
  if (std::less<const double*>{}(from, to))
  {
    for (int p = pairs - 1; p >= 0; --p)
      convertPair(2 * p);
  }
  else
  {
    for (int p = 0; p < pairs; ++p)
      convertPair(2 * p);
  }
}
} // namespace

void RectToPolar(const double* source, int sourceStart, double* destination, int destinationStart, int count)
{
  ConvertPairs(source, sourceStart, destination, destinationStart, count,
               [](double x, double y, double& magnitude, double& phase) {
                 magnitude = std::sqrt(x * x + y * y);
                 phase = std::atan2(y, x);
               });
}

void PolarToRect(const double* source, int sourceStart, double* destination, int destinationStart, int count)
{
  ConvertPairs(source, sourceStart, destination, destinationStart, count,
               [](double magnitude, double phase, double& x, double& y) {
                 x = magnitude * std::cos(phase);
                 y = magnitude * std::sin(phase);
               });
}
