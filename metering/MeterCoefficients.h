#pragma once

#include <cmath>

// Conversions shared by the channel design, the envelopes and the block processing.

// ln(10)/20: turns a dB value into the exponent of a linear gain.
inline constexpr double kDbToLnFactor = 0.11512925464970228;
// 20/ln(10): turns ln(level) into dB.
inline constexpr double kLnToDbFactor = 8.685889638065037;
// The dB value that stands for silence.
inline constexpr double kMeterSilenceDb = -144.0;

// Smoothing coefficient for a time constant: applied as v := (v - target)*c + target, the
// distance shrinks by the factor `base` in `seconds` (base 10: 20 dB). A time of 0 gives 0,
// an instantaneous move.
inline double SmoothingCoefficient(double seconds, double sampleRate, double base = 10.0)
{
  if (seconds == 0.0)
    return 0.0;
  return std::pow(base, -1.0 / (seconds * sampleRate));
}

// Linear gain of a dB value; -144 dB and below is silence.
inline double GainFromDb(double db)
{
  return db <= kMeterSilenceDb ? 0.0 : std::exp(kDbToLnFactor * db);
}
