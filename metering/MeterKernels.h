#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "metering/MeterChannel.h"
#include "metering/MeterSample.h"

// The pieces of a channel's per-sample step, inline so that the generic step (MeterSample.cpp)
// and the block loops specialised per channel type (MeterBlock.cpp) run them without calls.
// The steps of delays, windows and needles take either the channel's own records or their
// ...Steps copies: plain values a block loop keeps in registers, written back at the block's
// end (the stores to the audio buffers would otherwise make every frame reload them).
// Audio thread, under the processing lock; nothing here allocates.

// Keeps the K-weighting recursions out of denormal numbers.
inline constexpr double kAntiDenormal = 1e-25;
// Keeps the VU and PPM integrators out of denormal numbers.
inline constexpr double kIntegratorFloor = 1e-15;
// VU integrator feedback: -1/2.01.
inline constexpr double kVUFeedback = 0.49751243781094534;
// 10/ln(10): ln(mean square) to dB.
inline constexpr double kLnToDbPower = 4.342944819;
// BS.1770 loudness offset in dB.
inline constexpr double kLoudnessOffsetDb = -0.691;
// A needle below this (-600 dB) is at rest: flushing it to 0 keeps a release out of subnormal
// numbers.
inline constexpr double kNeedleFloor = 1e-30;
// Bounds of the window value classes (squares or rectified levels).
inline constexpr double kTinyWindowValue = 1e-30;
inline constexpr double kHugeWindowValue = 1e6;

struct DelaySteps
{
  double* buffer;
  int length;
  int position;
};

inline DelaySteps BeginDelaySteps(DelayLine& delay)
{
  return {delay.buffer.data(), delay.length, delay.position};
}

inline void EndDelaySteps(DelayLine& delay, const DelaySteps& steps)
{
  delay.position = steps.position;
}

// Delay is a DelayLine or DelaySteps.
template <class Delay>
inline double ReadDelay(Delay& delay, double x)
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

// One direct-form-I stage on two inputs at once, one per SSE2 lane (a low, b high), as a block
// loop keeps it: the coefficients, shared by both inputs, broadcast to both lanes, and each
// state with both inputs' values side by side, so that a step needs no shuffles.
struct KWeightingStagePair
{
  __m128d b0, b1, b2, a1, a2;
  __m128d x1, x2, y1, y2;
};

// The K-weighting of a channel's two inputs: a through shelfA and highPassA, b through shelfB
// and highPassB.
struct KWeightingSteps
{
  KWeightingStagePair shelf, highPass;
};

inline KWeightingStagePair BeginStagePair(const KWeightingStage& sa, const KWeightingStage& sb)
{
  return {_mm_set1_pd(sa.b0),         _mm_set1_pd(sa.b1),         _mm_set1_pd(sa.b2),
          _mm_set1_pd(sa.a1),         _mm_set1_pd(sa.a2),         _mm_set_pd(sb.x1, sa.x1),
          _mm_set_pd(sb.x2, sa.x2), _mm_set_pd(sb.y1, sa.y1), _mm_set_pd(sb.y2, sa.y2)};
}

inline void EndStagePair(KWeightingStage& sa, KWeightingStage& sb, const KWeightingStagePair& s)
{
  _mm_storel_pd(&sa.x1, s.x1);
  _mm_storeh_pd(&sb.x1, s.x1);
  _mm_storel_pd(&sa.x2, s.x2);
  _mm_storeh_pd(&sb.x2, s.x2);
  _mm_storel_pd(&sa.y1, s.y1);
  _mm_storeh_pd(&sb.y1, s.y1);
  _mm_storel_pd(&sa.y2, s.y2);
  _mm_storeh_pd(&sb.y2, s.y2);
}

inline KWeightingSteps BeginKWeightingSteps(const MeterChannel& ch)
{
  return {BeginStagePair(ch.shelfA, ch.shelfB), BeginStagePair(ch.highPassA, ch.highPassB)};
}

inline void EndKWeightingSteps(MeterChannel& ch, const KWeightingSteps& steps)
{
  EndStagePair(ch.shelfA, ch.shelfB, steps.shelf);
  EndStagePair(ch.highPassA, ch.highPassB, steps.highPass);
}

// y0 = b0*x0 + b1*x1 + b2*x2 - a1*y1 - a2*y2 + 1e-25 in this order, so that each lane rounds as
// the scalar formula would.
inline __m128d FilterStagePair(KWeightingStagePair& s, __m128d x0)
{
  __m128d y0 = _mm_mul_pd(s.b0, x0);
  y0 = _mm_add_pd(y0, _mm_mul_pd(s.b1, s.x1));
  y0 = _mm_add_pd(y0, _mm_mul_pd(s.b2, s.x2));
  y0 = _mm_sub_pd(y0, _mm_mul_pd(s.a1, s.y1));
  y0 = _mm_sub_pd(y0, _mm_mul_pd(s.a2, s.y2));
  y0 = _mm_add_pd(y0, _mm_set1_pd(kAntiDenormal));
  s.x2 = s.x1;
  s.x1 = x0;
  s.y2 = s.y1;
  s.y1 = y0;
  return y0;
}

// K-weighting of both inputs of a channel.
inline void KWeightPair(KWeightingSteps& steps, double& a, double& b)
{
  const __m128d guard = _mm_set1_pd(kAntiDenormal);
  __m128d v = _mm_add_pd(_mm_set_pd(b, a), guard);
  v = _mm_add_pd(FilterStagePair(steps.shelf, v), guard);
  v = FilterStagePair(steps.highPass, v);
  _mm_storel_pd(&a, v);
  _mm_storeh_pd(&b, v);
}

// The same, one sample, on the channel's own records.
inline void KWeightPair(MeterChannel& ch, double& a, double& b)
{
  KWeightingSteps steps = BeginKWeightingSteps(ch);
  KWeightPair(steps, a, b);
  EndKWeightingSteps(ch, steps);
}

// Form P: a mode that measures one input silences the other.
inline void SelectSingle(int mode, double& a, double& b)
{
  if (mode == kProcessingLeft || mode == kProcessingMid)
    b = 0.0;
  else if (mode == kProcessingRight || mode == kProcessingSide)
    a = 0.0;
}

// Form Q: a mode that measures one input feeds it to both.
inline void SelectDuplicated(int mode, double& a, double& b)
{
  if (mode == kProcessingLeft || mode == kProcessingMid)
    b = a;
  else if (mode == kProcessingRight || mode == kProcessingSide)
    a = b;
}

inline int WindowValueClass(double v)
{
  return v > kHugeWindowValue ? kWindowHuge : v >= kTinyWindowValue ? kWindowOrdinary : kWindowTiny;
}

struct WindowSteps
{
  double* buffer;
  int length;
  int position;
  double sums[kWindowClasses];
  int counts[kWindowClasses];
  double mean;
  int running;
  int halve;
};

inline WindowSteps BeginWindowSteps(MeanSquareWindow& w)
{
  WindowSteps steps{w.buffer.data(), w.length, w.position, {}, {}, w.mean, w.running, w.halve};
  for (int k = 0; k < kWindowClasses; ++k)
  {
    steps.sums[k] = w.sums[k];
    steps.counts[k] = w.counts[k];
  }
  return steps;
}

inline void EndWindowSteps(MeanSquareWindow& w, const WindowSteps& steps)
{
  w.position = steps.position;
  for (int k = 0; k < kWindowClasses; ++k)
  {
    w.sums[k] = steps.sums[k];
    w.counts[k] = steps.counts[k];
  }
  w.mean = steps.mean;
  w.running = steps.running;
}

// Adds v (>= 0) to the sum of its class and takes out the value it overwrites once the window
// has filled; a class left without values sums to exactly 0, whatever rounding it gathered.
// Window is a MeanSquareWindow or WindowSteps.
template <class Window>
inline void PushWindowValue(Window& w, double v)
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

template <class Window>
inline double WindowSum(const Window& w)
{
  return (w.sums[kWindowTiny] + w.sums[kWindowOrdinary]) + w.sums[kWindowHuge];
}

// Feeds x^2 + y^2 (halved when the window says so); the mean of the last `length` values.
template <class Window>
inline double PushMeanSquare(Window& w, double x, double y)
{
  double c = x * x + y * y;
  if (w.halve == 1)
    c *= 0.5;
  PushWindowValue(w, c);
  w.mean = WindowSum(w) / w.length;
  return w.mean;
}

inline double StepVU(VUIntegrator& vu, double x, double y)
{
  const double in = (std::abs(x) + std::abs(y)) * 0.5 + kIntegratorFloor;
  const double t1 = vu.s1 + vu.k * (in - kVUFeedback * vu.s2 - vu.s1);
  const double t2 = vu.s2 + vu.k * (t1 - vu.s2);
  vu.s1 = std::max(t1, 0.0);
  vu.s2 = std::max(t2, 0.0);
  return vu.s2 * vu.outputFactor;
}

inline double StepPPM(PPMIntegrator& ppm, double x, double y)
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

// The loudness needle: L = kLnToDbPower*ln(mean) + kLoudnessOffsetDb in LUFS, shown as
// exp(L/dbFactor) = 10^(L/20). The exact form: the block loop takes a cheaper one
// (LoudnessNeedle.h) only where no decision depends on the last digits.
inline double LoudnessNeedle(double mean, double dbFactor)
{
  if (mean == 0.0)
    return 0.0;
  return std::exp((kLnToDbPower * std::log(mean) + kLoudnessOffsetDb) / dbFactor);
}

// The needle ballistics of a channel as plain values.
struct NeedleSteps
{
  double attackCoef;
  double releaseCoef;
  int holdSamples;
  int holdCounter;
  int needleState;
};

inline NeedleSteps BeginNeedleSteps(const MeterChannel& ch)
{
  return {ch.attackCoef, ch.releaseCoef, ch.holdSamples, ch.holdCounter, ch.needleState};
}

inline void EndNeedleSteps(MeterChannel& ch, const NeedleSteps& steps)
{
  ch.holdCounter = steps.holdCounter;
  ch.needleState = steps.needleState;
}

// Hold and release once the measurement no longer rises; `release` moves the needle. Needle is
// a MeterChannel or NeedleSteps.
template <class Needle, typename Release>
inline double HoldOrRelease(Needle& ch, double n, Release release)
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

// The ballistics of every type but the stepped one.
template <class Needle>
inline double MoveNeedle(Needle& ch, double n, double h)
{
  if (h > n)
  {
    n = (n - h) * ch.attackCoef + h;
    ch.needleState = 0;
  }
  else
    n = HoldOrRelease(ch, n, [&](double v) { return (v - h) * ch.releaseCoef + h; });
  return n < kNeedleFloor ? 0.0 : n;
}

// Needle and maximum published for the display.
inline void PublishNeedle(MeterChannel& ch, double n)
{
  ch.needle = n;
  ch.needleMax = std::max(ch.needleMax, n);
  ch.needleOut.store(n, std::memory_order_relaxed);
  ch.maxOut.store(ch.needleMax, std::memory_order_relaxed);
}
