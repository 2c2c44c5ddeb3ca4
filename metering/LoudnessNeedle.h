#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "metering/MeterCoefficients.h"
#include "metering/MeterKernels.h"
#include "metering/PeakHoldEnvelope.h"

// The loudness needle without a logarithm and an exponential per sample. Run by the block loop
// on the audio thread; nothing here allocates.
//
// The needle is exp((K*ln(m) + O)/D) for a mean square m, K = kLnToDbPower, O = kLoudnessOffsetDb
// and D = dbFactor, that is C * sqrt(m) * m^q with C = exp(O/D) and q = K/D - 1/2. K is not quite
// 10/ln(10), so q is not 0 but tiny (-3.74e-12 for D = 20/ln(10); the cheap form is taken for
// |q| <= 1e-11), and m^q = exp(q*ln(m)) is 1 + q*ln(m): ln(m) needs only a few digits.
//
// Error against the exact form, relative, for needles at or above the rest floor (1e-30, so
// m > 1e-60; measurable samples keep m below 1e65: |ln(m)| < 150; 1 ulp = 1.1e-16):
//  - cheap form: C (1.5 ulp), sqrt (0.5), two products (1), 1 + x (0.5); x = q*ln(m) is off by
//    |q| times RoughLn's error (2e-5), at most 2e-16, and the dropped x^2/2 (|x| < 1.5e-9) by
//    1.2e-18: under 6 ulps, 7e-16;
//  - exact form: the rounding of ln(m), of K*ln(m), of the sum and of the quotient shifts the
//    exponent by up to 4 * |ln(m)|/2 * 1.1e-16 (each term is about |ln(m)|/2 after the division
//    by D), 3.3e-14 at |ln(m)| = 150, and exp adds 1 ulp.
// So the two differ by less than 3.5e-14. A published value may differ so, but a decision on the
// needle must be exactly the exact form's, and so must a state it leaves behind: on a plateau
// one unit in the last place decides whether the red needle restarts its hold. Where a decision
// lies within kLoudnessDecisionMargin (far above 3.5e-14) of going the other way, the needle is
// computed the exact way.

inline constexpr double kLoudnessDecisionMargin = 1e-12;

// The conversion for one block: dbFactor is read once per block.
struct LoudnessConversion
{
  double dbFactor = kLnToDbFactor;
  double scale = 0.0; // C = exp(O/D)
  double power = 0.0; // q = K/D - 1/2
  bool cheap = false; // q small enough for m^q = 1 + q*ln(m)
};

LoudnessConversion MakeLoudnessConversion(double dbFactor);

// What the block does with a channel's loudness needle besides publishing it.
struct LoudnessNeedleUse
{
  const PeakHoldSteps* redNeedle = nullptr;
  double offsetGain = 1.0;
  bool ledReadsNeedle = false; // the overload LED lights at needle * offsetGain > ledReference
  double ledReference = 0.0;
};

// ln(m) within 2e-5 for a normal m > 0 (for a subnormal one, within 40): exponent bits plus
// 2*atanh(t), t = (f - 1)/(f + 1), for the mantissa f in [1, 2); the series is cut after t^7
// (|t| < 1/3: the rest is below 2*t^9/9/(1 - t^2), 1.3e-5).
inline double RoughLn(double m)
{
  constexpr std::uint64_t kMantissa = 0x000fffffffffffffull;
  constexpr std::uint64_t kOne = 0x3ff0000000000000ull;
  constexpr double kLn2 = 0.6931471805599453;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(m);
  const int exponent = static_cast<int>(bits >> 52) - 1023;
  const double f = std::bit_cast<double>((bits & kMantissa) | kOne);
  const double t = (f - 1.0) / (f + 1.0), t2 = t * t;
  return exponent * kLn2 + 2.0 * t * (1.0 + t2 * (1.0 / 3.0 + t2 * (0.2 + t2 * (1.0 / 7.0))));
}

// C * sqrt(m) * (1 + q*ln(m)) for m > 0 when c.cheap; within 7e-16 of the true value above the
// rest floor (a subnormal m gives a needle far below the floor, roughly right).
inline double CheapLoudnessNeedle(double mean, const LoudnessConversion& c)
{
  return c.scale * std::sqrt(mean) * (1.0 + c.power * RoughLn(mean));
}

// True when the envelope leaves its value as it is for every target within the margin of
// `target`: it holds (or idles) above it and its hold does not end on this step.
inline bool EnvelopeIgnores(const PeakHoldSteps& envelope, double target)
{
  if (envelope.state == kEnvelopeReleasing)
    return false;
  if (envelope.state == kEnvelopeHolding && envelope.holdCounter >= envelope.holdSamples)
    return false;
  return target < envelope.value * (1.0 - kLoudnessDecisionMargin);
}

// True when a needle within the margin of n would take every decision as n does: the rest floor,
// the overload LED and the red needle.
inline bool DecidesAsTheExactNeedle(double n, const LoudnessNeedleUse& use)
{
  if (n <= kNeedleFloor * (1.0 + kLoudnessDecisionMargin))
    return false;
  const double level = n * use.offsetGain;
  if (use.ledReadsNeedle && std::abs(level - use.ledReference) <= kLoudnessDecisionMargin * use.ledReference)
    return false;
  return EnvelopeIgnores(*use.redNeedle, std::abs(level));
}

// The loudness needle of a mean square before the rest floor: the cheap form where no decision
// depends on its last digits, LoudnessNeedle otherwise.
inline double ConvertLoudness(double mean, const LoudnessConversion& c, const LoudnessNeedleUse& use)
{
  if (c.cheap && mean > 0.0)
  {
    const double n = CheapLoudnessNeedle(mean, c);
    if (DecidesAsTheExactNeedle(n, use))
      return n;
  }
  return LoudnessNeedle(mean, c.dbFactor);
}
