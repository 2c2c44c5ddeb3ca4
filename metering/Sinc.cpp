#include "metering/Sinc.h"

#include <cmath>

double Sinc(double x)
{
  // Below 1e-14 the quotient is 1 to double precision, and at 0 it is undefined.
  if (std::abs(x) < 1e-14)
    return 1.0;
  return std::sin(x) / x;
}
