#include "metering/MeterSample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "metering/MeterCoefficients.h"

namespace
{

// Keeps the K-weighting recursions out of denormal numbers.
constexpr double kAntiDenormal = 1e-25;
// Keeps the VU and PPM integrators out of denormal numbers.
constexpr double kIntegratorFloor = 1e-15;
// VU integrator feedback: -1/2.01.
constexpr double kVUFeedback = 0.49751243781094534;
// 10/ln(10): ln(mean square) to dB.
constexpr double kLnToDbPower = 4.342944819;
// BS.1770 loudness offset in dB.
constexpr double kLoudnessOffsetDb = -0.691;
// Stepped ballistics: levels at or below this amplitude count as -144 dB.
constexpr double kSteppedFloor = 6.309e-8;
// A needle below this (-600 dB) is at rest: flushing it to 0 keeps a release out of
// subnormal numbers.
constexpr double kNeedleFloor = 1e-30;
// Bounds of the window value classes (squares or rectified levels).
constexpr double kTinyWindowValue = 1e-30;
constexpr double kHugeWindowValue = 1e6;

double ReadDelay(DelayLine& delay, double x)
{
  if (delay.length == 0)
    return x;
  double& slot = delay.buffer[static_cast<size_t>(delay.position)];
  const double delayed = slot;
  slot = x;
  if (++delay.position >= delay.length)
    delay.position = 0;
  return delayed;
}

double FilterStage(KWeightingStage& s, double x0)
{
  const double y0 = s.b0 * x0 + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2 + kAntiDenormal;
  s.x2 = s.x1;
  s.x1 = x0;
  s.y2 = s.y1;
  s.y1 = y0;
  return y0;
}

// Form P: a mode that measures one input silences the other.
void SelectSingle(int mode, double& a, double& b)
{
  if (mode == kProcessingLeft || mode == kProcessingMid)
    b = 0.0;
  else if (mode == kProcessingRight || mode == kProcessingSide)
    a = 0.0;
}

// Form Q: a mode that measures one input feeds it to both.
void SelectDuplicated(int mode, double& a, double& b)
{
  if (mode == kProcessingLeft || mode == kProcessingMid)
    b = a;
  else if (mode == kProcessingRight || mode == kProcessingSide)
    a = b;
}

double StepVU(VUIntegrator& vu, double x, double y)
{
  const double in = (std::abs(x) + std::abs(y)) * 0.5 + kIntegratorFloor;
  const double t1 = vu.s1 + vu.k * (in - kVUFeedback * vu.s2 - vu.s1);
  const double t2 = vu.s2 + vu.k * (t1 - vu.s2);
  vu.s1 = std::max(t1, 0.0);
  vu.s2 = std::max(t2, 0.0);
  return vu.s2 * vu.outputFactor;
}

double StepPPM(PPMIntegrator& ppm, double x, double y)
{
  const double in = (std::abs(x) + std::abs(y)) * 0.5;
  double u = ppm.u * ppm.decay;
  double w = ppm.decay * ppm.w;
  if (in > u)
    u += (in - u) * ppm.attackFast;
  if (in > w)
    w += (in - w) * ppm.attackSlow;
  const double h = std::max(u + w, 0.0);
  ppm.u = u + kIntegratorFloor;
  ppm.w = w + kIntegratorFloor;
  return h * ppm.outputFactor;
}

double Measure(MeterChannel& ch, int mode, double a, double b)
{
  switch (ch.type)
  {
  case kChannelRmsSum:
    SelectSingle(mode, a, b);
    UpdateWindowMeanSquare(ch.squareWindow, a, b);
    return std::sqrt(ch.squareWindow.mean);
  case kChannelRms:
    SelectDuplicated(mode, a, b);
    UpdateWindowMeanSquare(ch.squareWindow, a, b);
    return std::sqrt(ch.squareWindow.mean);
  case kChannelLoudnessShort:
  case kChannelLoudnessLong:
  {
    SelectSingle(mode, a, b);
    a = FilterStage(ch.highPassA, FilterStage(ch.shelfA, a + kAntiDenormal) + kAntiDenormal);
    b = FilterStage(ch.highPassB, FilterStage(ch.shelfB, b + kAntiDenormal) + kAntiDenormal);
    SelectSingle(mode, a, b);
    UpdateWindowMeanSquare(ch.squareWindow, a, b);
    const double mean = ch.squareWindow.mean;
    if (mean == 0.0)
      return 0.0;
    const double lufs = kLnToDbPower * std::log(mean) + kLoudnessOffsetDb;
    return std::exp(lufs / ch.dbFactor.load(std::memory_order_relaxed));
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

// Hold and release once the measurement no longer rises; `release` moves the needle.
template <typename Release>
double HoldOrRelease(MeterChannel& ch, double n, Release release)
{
  switch (ch.needleState)
  {
  case 0:
    ch.holdCounter = 1;
    ch.needleState = 1;
    if (ch.holdSamples <= 0)
    {
      ch.needleState = 2;
      n = release(n);
    }
    break;
  case 1:
    if (ch.holdCounter >= ch.holdSamples)
    {
      ch.needleState = 2;
      n = release(n);
    }
    ++ch.holdCounter;
    break;
  case 2:
    n = release(n);
    break;
  default:
    break;
  }
  return n;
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

int WindowValueClass(double v)
{
  return v > kHugeWindowValue ? kWindowHuge : v >= kTinyWindowValue ? kWindowOrdinary : kWindowTiny;
}

// Adds v (>= 0) to the sum of its class and takes out the value it overwrites once the window
// has filled; a class left without values sums to exactly 0, whatever rounding it gathered.
void PushWindowValue(MeanSquareWindow& w, double v)
{
  if (v != 0.0)
  {
    const int k = WindowValueClass(v);
    w.sums[k] += v;
    ++w.counts[k];
  }
  double& slot = w.buffer[static_cast<size_t>(w.position)];
  const double removed = slot;
  slot = v;
  if (++w.position == w.length)
  {
    w.position = 0;
    w.running = 1;
  }
  if (w.running == 1 && removed != 0.0)
  {
    const int k = WindowValueClass(removed);
    w.sums[k] = --w.counts[k] == 0 ? 0.0 : std::max(w.sums[k] - removed, 0.0);
  }
}

double WindowSum(const MeanSquareWindow& w)
{
  return (w.sums[kWindowTiny] + w.sums[kWindowOrdinary]) + w.sums[kWindowHuge];
}

} // namespace

void UpdateWindowMeanSquare(MeanSquareWindow& w, double x, double y)
{
  double c = x * x + y * y;
  if (w.halve == 1)
    c *= 0.5;
  PushWindowValue(w, c);
  w.mean = WindowSum(w) / w.length;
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

  double n = ch.needle;
  if (ch.type == kChannelAverageStepped)
    n = SteppedBallistics(ch, n, h);
  else if (h > n)
  {
    n = (n - h) * ch.attackCoef + h;
    ch.needleState = 0;
  }
  else
    n = HoldOrRelease(ch, n, [&](double v) { return (v - h) * ch.releaseCoef + h; });
  if (n < kNeedleFloor)
    n = 0.0;

  ch.needle = n;
  ch.needleMax = std::max(ch.needleMax, n);
  ch.needleOut.store(n, std::memory_order_relaxed);
  ch.maxOut.store(ch.needleMax, std::memory_order_relaxed);
}
