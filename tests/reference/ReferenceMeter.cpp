#include "reference/ReferenceMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "metering/MeterCoefficients.h"
#include "metering/MeterSample.h"

namespace meterref
{

void ReferenceStepPeakHoldEnvelope(PeakHoldEnvelope& envelope, double target)
{
  double v = envelope.value.load(std::memory_order_relaxed);
  if (target > v)
  {
    v = (v - target) * envelope.attackCoef + target;
    envelope.holdCounter = 0;
    envelope.state = kEnvelopeHolding;
  }
  else if (envelope.state == kEnvelopeReleasing)
    v = (v - target) * envelope.releaseCoef + target;
  else if (envelope.state == kEnvelopeHolding)
  {
    if (envelope.holdCounter >= envelope.holdSamples)
    {
      envelope.state = kEnvelopeReleasing;
      v = (v - target) * envelope.releaseCoef + target;
    }
    ++envelope.holdCounter;
  }
  if (v < kEnvelopeFloor)
    v = 0.0;
  envelope.value.store(v, std::memory_order_relaxed);
}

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
    ReferenceUpdateWindowMeanSquare(ch.squareWindow, a, b);
    return std::sqrt(ch.squareWindow.mean);
  case kChannelRms:
    SelectDuplicated(mode, a, b);
    ReferenceUpdateWindowMeanSquare(ch.squareWindow, a, b);
    return std::sqrt(ch.squareWindow.mean);
  case kChannelLoudnessShort:
  case kChannelLoudnessLong:
  {
    SelectSingle(mode, a, b);
    a = FilterStage(ch.highPassA, FilterStage(ch.shelfA, a + kAntiDenormal) + kAntiDenormal);
    b = FilterStage(ch.highPassB, FilterStage(ch.shelfB, b + kAntiDenormal) + kAntiDenormal);
    SelectSingle(mode, a, b);
    ReferenceUpdateWindowMeanSquare(ch.squareWindow, a, b);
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
    ReferenceUpdateWindowAverage(ch.averageWindow, (std::abs(a) + std::abs(b)) * 0.5);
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

void ReferenceUpdateWindowMeanSquare(MeanSquareWindow& w, double x, double y)
{
  double c = x * x + y * y;
  if (w.halve == 1)
    c *= 0.5;
  PushWindowValue(w, c);
  w.mean = WindowSum(w) / w.length;
}

void ReferenceUpdateWindowAverage(MeanSquareWindow& w, double value)
{
  PushWindowValue(w, value);
  ++w.blockCounter;
  if (static_cast<double>(w.blockCounter) > (1.0 - w.overlap) * w.length)
  {
    w.blockCounter = 0;
    w.mean = WindowSum(w) / w.length;
  }
}

void ReferenceProcessMeterSample(MeterChannel& ch, int processingMode, double x, double y)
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

namespace
{

// The PPM scales read their reference 12 dB above the chosen level.
constexpr double kPpmReferenceOffsetDb = 12.0;

// Far beyond any audio, yet small enough that its square, summed over any window, stays finite.
constexpr double kMeasurableBound = 1e30;

// A non-finite sample is measured as silence and an absurd finite one as the bound, so that
// every window sum, filter and integrator stays finite; the audio itself passes through as it is.
inline double Measurable(double x)
{
  return std::isfinite(x) ? std::clamp(x, -kMeasurableBound, kMeasurableBound) : 0.0;
}

double ReferenceGain(const MeterSettings& s)
{
  double refDb;
  switch (s.mMeterMode)
  {
  case kMeterPeak: refDb = s.mRefLevelPeak; break;
  case kMeterRms:
  case kMeterRmsPlus3: refDb = s.mRefLevelRMS; break;
  case kMeterEbuMomentary:
  case kMeterEbuShortTerm: refDb = s.mRefLevelEBU; break;
  case kMeterVU: refDb = s.mRefLevelVU; break;
  case kMeterPpmBbc: refDb = s.mRefLevelPPM + kPpmReferenceOffsetDb; break;
  case kMeterPpmEbu: refDb = s.mRefLevelEBUPPM + kPpmReferenceOffsetDb; break;
  default: return 1.0;
  }
  return GainFromDb(refDb);
}

// Modes whose channel type reads a signal fed to one input at a lower level (the power or
// rectified average of both inputs) get the signal on both inputs.
bool FeedsBothInputs(int meterMode)
{
  switch (meterMode)
  {
  case kMeterRms:
  case kMeterRmsPlus3:
  case kMeterVU:
  case kMeterPpmBbc:
  case kMeterPpmEbu: return true;
  default: return false;
  }
}

struct BlockConstants
{
  double gainLeft;
  double gainRight;
  double reference;
  double overload;
  bool digitalPeakLed;
  bool feedsBoth;
  bool measuring; // false at a sample rate the meter cannot measure
};

inline void ToMidSide(double& l, double& r)
{
  const double mid = (l + r) * 0.5, side = (l - r) * 0.5;
  l = mid;
  r = side;
}

inline void FromMidSide(double& l, double& r)
{
  const double left = l + r, right = l - r;
  l = left;
  r = right;
}

inline double DisplayedLevel(const MeterChannel& channel)
{
  return channel.needleOut.load(std::memory_order_relaxed) * channel.offsetGain.load(std::memory_order_relaxed);
}

inline void ParkChannel(MeterState& state, int c)
{
  state.mChannelMeters[c].needleOut.store(0.0, std::memory_order_relaxed);
  state.mRedNeedles[c].value.store(0.0, std::memory_order_relaxed);
  state.mOverloadLeds[c].value.store(0.0, std::memory_order_relaxed);
}

// Overload LED of channel c after its channel has measured; `peak` is the level the
// "Digital peak" mode compares.
inline void StepOverloadLed(MeterState& state, const BlockConstants& k, int c, double peak)
{
  const double level = DisplayedLevel(state.mChannelMeters[c]);
  const bool over = k.digitalPeakLed ? peak > k.overload : level > k.reference;
  ReferenceStepPeakHoldEnvelope(state.mOverloadLeds[c], over ? 1.0 : 0.0);
}

inline void StepRedNeedle(MeterState& state, int c)
{
  ReferenceStepPeakHoldEnvelope(state.mRedNeedles[c], std::abs(DisplayedLevel(state.mChannelMeters[c])));
}

inline bool IsSilent(const MeterState& state, double l, double r, int nChannels)
{
  const double t = state.mSilenceThreshold;
  if (!(std::abs(Measurable(l)) < t && std::abs(Measurable(r)) < t))
    return false;
  for (int c = 0; c < nChannels; ++c)
    if (!(state.mRedNeedles[c].value.load(std::memory_order_relaxed) < t))
      return false;
  return true;
}

void FollowTransport(MeterState& state, const MeterTransport& transport)
{
  if (transport.tempo == -1.0)
    state.mTransportWasRunning = 1;
  else if (transport.playing)
  {
    if (state.mTransportWasRunning == 0)
      state.mResetRequested.store(true, std::memory_order_release);
    state.mTransportWasRunning = 1;
  }
  else
    state.mTransportWasRunning = 0;
}

// One frame of the dual layout: l and r in, the output frame out.
inline void DualFrame(MeterState& state, const MeterSettings& s, const BlockConstants& k, double& l, double& r)
{
  state.mIdle = IsSilent(state, l, r, 2);
  if (state.mIdle)
  {
    ParkChannel(state, 0);
    ParkChannel(state, 1);
    l *= k.gainLeft;
    r *= k.gainRight;
    return;
  }
  const bool midSide = s.mProcessingMode1 == 1;
  if (midSide)
    ToMidSide(l, r);
  l *= k.gainLeft;
  r *= k.gainRight;
  if (k.measuring)
  {
    const double ml = Measurable(l), mr = Measurable(r);
    ReferenceProcessMeterSample(state.mChannelMeters[0], kProcessingStereo, ml, k.feedsBoth ? ml : 0.0);
    ReferenceProcessMeterSample(state.mChannelMeters[1], kProcessingStereo, k.feedsBoth ? mr : 0.0, mr);
    StepOverloadLed(state, k, 0, std::abs(ml));
    StepOverloadLed(state, k, 1, std::abs(mr));
    StepRedNeedle(state, 0);
    StepRedNeedle(state, 1);
  }
  else
    state.mIdle = true;
  if (midSide)
    FromMidSide(l, r);
}

inline bool GainsLeft(int p)
{
  return p == kProcessingStereo || p == kProcessingLeft || p == kProcessingMid;
}

inline bool GainsRight(int p)
{
  return p == kProcessingStereo || p == kProcessingRight || p == kProcessingSide;
}

// The single layout's one knob sets the gain of whichever inputs the processing mode measures.
inline void ApplySingleGains(int p, const BlockConstants& k, double& l, double& r)
{
  if (GainsLeft(p))
    l *= k.gainLeft;
  if (GainsRight(p))
    r *= k.gainLeft;
}

inline bool IsSingleMidSide(int p)
{
  return p == kProcessingMid || p == kProcessingSide;
}

// One frame of the single layout: l and r in, the output frame out.
inline void SingleFrame(MeterState& state, const MeterSettings& s, const BlockConstants& k, double& l, double& r)
{
  const int p = s.mProcessingMode;
  state.mIdle = IsSilent(state, l, r, 1);
  if (state.mIdle)
  {
    ParkChannel(state, 0);
    ApplySingleGains(p, k, l, r);
    return;
  }
  const bool midSide = IsSingleMidSide(p);
  if (midSide)
    ToMidSide(l, r);
  ApplySingleGains(p, k, l, r);
  if (k.measuring)
  {
    const double ml = Measurable(l), mr = Measurable(r);
    ReferenceProcessMeterSample(state.mChannelMeters[0], p, ml, mr);
    StepOverloadLed(state, k, 0, std::max(std::abs(ml), std::abs(mr)));
    StepRedNeedle(state, 0);
  }
  else
    state.mIdle = true;
  if (midSide)
    FromMidSide(l, r);
}

void ZeroFrames(double* buffer, int nFrames)
{
  std::fill_n(buffer, std::max(nFrames, 0), 0.0);
}

BlockConstants MakeBlockConstants(const MeterSettings& s, bool measuring)
{
  BlockConstants k;
  k.gainLeft = GainFromDb(s.mPreGainLeft);
  k.gainRight = GainFromDb(s.mPreGainRight);
  k.reference = ReferenceGain(s);
  k.overload = GainFromDb(s.mOLLedLevel);
  k.digitalPeakLed = s.mOLLedMode == kLedDigitalPeak;
  k.feedsBoth = FeedsBothInputs(s.mMeterMode);
  k.measuring = measuring;
  return k;
}

// Routes the block's frames through the layout's frame step (l and r in, the output frame
// out) and writes the connected outputs; an unknown layout writes nothing. Without a
// connected input the outputs are silence.
template <class DualStep, class SingleStep>
void RunFrames(int layout, double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
               int nOutputsConnected, DualStep&& dualStep, SingleStep&& singleStep)
{
  if (nInputsConnected == 0)
  {
    if (nOutputsConnected > 0)
      ZeroFrames(outputs[0], nFrames);
    if (nOutputsConnected > 1)
      ZeroFrames(outputs[1], nFrames);
    return;
  }

  const bool stereo = nInputsConnected != 1 && nOutputsConnected != 1;
  const double* inL = inputs[0];
  const double* inR = nInputsConnected >= 2 ? inputs[1] : inputs[0];
  double* outL = nOutputsConnected > 0 ? outputs[0] : nullptr;
  // A mono block writes the mix to the first output; a second connected output gets silence
  // rather than whatever its buffer held.
  double* outR = nOutputsConnected > 1 ? outputs[1] : nullptr;

  for (int i = 0; i < nFrames; ++i)
  {
    double l = inL[i];
    double r = inR[i];
    if (!stereo)
      l = r = (l + r) * 0.5;
    if (layout == kMeterLayoutDual)
      dualStep(l, r);
    else if (layout == kMeterLayoutSingle)
      singleStep(l, r);
    else
      continue;
    if (outL)
      outL[i] = l;
    if (outR)
      outR[i] = stereo ? r : 0.0;
  }
}

} // namespace

void ReferenceProcessMeterBlock(MeterState& state, const MeterSettings& s, const MeterTransport& transport,
                       double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
                       int nOutputsConnected)
{
  if (s.mDawSync != 0)
    FollowTransport(state, transport);
  if (state.mResetRequested.exchange(false, std::memory_order_acquire))
    ResetMeterMeasurements(state);

  const BlockConstants k = MakeBlockConstants(s, IsMeasurableRate(state.mSampleRate));
  RunFrames(
    s.mLayout, inputs, outputs, nFrames, nInputsConnected, nOutputsConnected,
    [&](double& l, double& r) { DualFrame(state, s, k, l, r); },
    [&](double& l, double& r) { SingleFrame(state, s, k, l, r); });
}

} // namespace meterref
