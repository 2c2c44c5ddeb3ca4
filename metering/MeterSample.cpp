#include "metering/MeterSample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "metering/MeterCoefficients.h"
#include "metering/MeterKernels.h"

namespace
{

// Stepped ballistics: levels at or below this amplitude count as -144 dB.
constexpr double kSteppedFloor = 6.309e-8;

double Measure(MeterChannel& ch, int mode, double a, double b)
{
  switch (ch.type)
  {
  case kChannelRmsSum:
    SelectSingle(mode, a, b);
    return std::sqrt(PushMeanSquare(ch.squareWindow, a, b));
  case kChannelRms:
    SelectDuplicated(mode, a, b);
    return std::sqrt(PushMeanSquare(ch.squareWindow, a, b));
  case kChannelLoudnessShort:
  case kChannelLoudnessLong:
  {
    SelectSingle(mode, a, b);
    KWeightPair(ch, a, b);
    SelectSingle(mode, a, b);
    const double mean = PushMeanSquare(ch.squareWindow, a, b);
    return LoudnessNeedle(mean, ch.dbFactor.load(std::memory_order_relaxed));
  }
  case kChannelVU:
    SelectDuplicated(mode, a, b);
    return StepVU(ch.vu, a, b);
  case kChannelVUBallistic:
    SelectDuplicated(mode, a, b);
    return StepVU(ch.vuAlt, a, b);
  case kChannelAverage:
  case kChannelAverageStepped:
    SelectDuplicated(mode, a, b);
    UpdateWindowAverage(ch.averageWindow, (std::abs(a) + std::abs(b)) * 0.5);
    return ch.averageWindow.mean * (std::numbers::pi * 0.5);
  case kChannelPeak:
    SelectSingle(mode, a, b);
    return std::max(std::abs(a), std::abs(b));
  case kChannelPPM:
    SelectDuplicated(mode, a, b);
    return StepPPM(ch.ppm, a, b);
  default:
    return 0.0;
  }
}

double SteppedDb(double v, double dbFactor)
{
  return std::abs(v) > kSteppedFloor ? dbFactor * std::log(std::abs(v)) : kMeterSilenceDb;
}

double SteppedLinear(double db)
{
  return db > kMeterSilenceDb ? std::exp(kDbToLnFactor * db) : 0.0;
}

double SteppedBallistics(MeterChannel& ch, double n, double h)
{
  const double dbFactor = ch.dbFactor.load(std::memory_order_relaxed);
  if (h > n)
  {
    const double riseMs = ch.riseCounter / ch.sampleRate * 1000.0;
    const int step = riseMs < 0.5 ? 0 : riseMs < 1.5 ? 1 : riseMs < 5.0 ? 2 : 3;
    n = SteppedLinear(SteppedDb(n, dbFactor) + ch.riseSteps[step]);
    ++ch.riseCounter;
    ch.needleState = 0;
    return n;
  }
  ch.riseCounter = 0;
  return HoldOrRelease(ch, n, [&](double v) { return SteppedLinear(SteppedDb(v, dbFactor) - ch.fallStep); });
}

} // namespace

void UpdateWindowMeanSquare(MeanSquareWindow& w, double x, double y)
{
  PushMeanSquare(w, x, y);
}

void UpdateWindowAverage(MeanSquareWindow& w, double value)
{
  PushWindowValue(w, value);
  ++w.blockCounter;
  if (static_cast<double>(w.blockCounter) > (1.0 - w.overlap) * w.length)
  {
    w.blockCounter = 0;
    w.mean = WindowSum(w) / w.length;
  }
}

void ProcessMeterSample(MeterChannel& ch, int processingMode, double x, double y)
{
  const double a = ReadDelay(ch.delayA, x);
  const double b = ReadDelay(ch.delayB, y);
  const double h = Measure(ch, processingMode, a, b);

  double n;
  if (ch.type == kChannelAverageStepped)
  {
    n = SteppedBallistics(ch, ch.needle, h);
    if (n < kNeedleFloor)
      n = 0.0;
  }
  else
    n = MoveNeedle(ch, ch.needle, h);
  PublishNeedle(ch, n);
}
