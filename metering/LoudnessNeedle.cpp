#include "metering/LoudnessNeedle.h"

namespace
{

// Above this |q| the first-order m^q would lose digits (|q*ln(m)| reaches 1.5e-9 at |ln(m)| = 150).
constexpr double kCheapPowerBound = 1e-11;

} // namespace

LoudnessConversion MakeLoudnessConversion(double dbFactor)
{
  LoudnessConversion c;
  c.dbFactor = dbFactor;
  c.scale = std::exp(kLoudnessOffsetDb / dbFactor);
  // dbFactor/2 is exact and so is K - dbFactor/2 (the two are within a factor of 2): q keeps
  // all its digits, where K/dbFactor - 0.5 would keep four.
  c.power = (kLnToDbPower - dbFactor * 0.5) / dbFactor;
  c.cheap = std::isfinite(c.scale) && std::abs(c.power) <= kCheapPowerBound;
  return c;
}
