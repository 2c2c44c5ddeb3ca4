#include "metering/MeterBlock.h"

#include <algorithm>
#include <cmath>

#include "metering/LoudnessNeedle.h"
#include "metering/MeterCoefficients.h"
#include "metering/MeterKernels.h"
#include "metering/MeterSample.h"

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
  double offsetGain[2];
  LoudnessConversion loudness;
  LoudnessNeedleUse loudnessUse[2];
};

// How the block loop measures a channel: the channel types of the meter modes, each with its
// step inlined and, but for Peak, with the needle following the measurement directly (both
// ballistics coefficients 0 and no hold make every needle move land on h); any other design
// takes the generic step.
enum class EChannelKind
{
  kPeak,
  kRms,
  kLoudness,
  kVU,
  kPPM,
  kGeneric
};

EChannelKind KindOf(const MeterChannel& ch)
{
  const bool direct = ch.attackCoef == 0.0 && ch.releaseCoef == 0.0 && ch.holdSamples <= 0;
  switch (ch.type)
  {
  case kChannelPeak: return EChannelKind::kPeak;
  case kChannelRms: return direct ? EChannelKind::kRms : EChannelKind::kGeneric;
  case kChannelLoudnessShort:
  case kChannelLoudnessLong: return direct ? EChannelKind::kLoudness : EChannelKind::kGeneric;
  case kChannelVU: return direct ? EChannelKind::kVU : EChannelKind::kGeneric;
  case kChannelPPM: return direct ? EChannelKind::kPPM : EChannelKind::kGeneric;
  default: return EChannelKind::kGeneric;
  }
}

inline double RestingBelowFloor(double h)
{
  return h < kNeedleFloor ? 0.0 : h;
}

// ProcessMeterSample for channel c of kind K; returns the published needle.
template <EChannelKind K>
[[gnu::always_inline]] inline double MeasureChannel(MeterChannel& ch, const BlockConstants& k, int c, int p, double x, double y)
{
  if constexpr (K == EChannelKind::kGeneric)
  {
    ProcessMeterSample(ch, p, x, y);
    return ch.needle;
  }
  else
  {
    double a = ReadDelay(ch.delayA, x);
    double b = ReadDelay(ch.delayB, y);
    double n;
    if constexpr (K == EChannelKind::kPeak)
    {
      SelectSingle(p, a, b);
      n = MoveNeedle(ch, ch.needle, std::max(std::abs(a), std::abs(b)));
    }
    else if constexpr (K == EChannelKind::kRms)
    {
      SelectDuplicated(p, a, b);
      n = RestingBelowFloor(std::sqrt(PushMeanSquare(ch.squareWindow, a, b)));
    }
    else if constexpr (K == EChannelKind::kLoudness)
    {
      SelectSingle(p, a, b);
      KWeightPair(ch, a, b);
      SelectSingle(p, a, b);
      n = RestingBelowFloor(ConvertLoudness(PushMeanSquare(ch.squareWindow, a, b), k.loudness, k.loudnessUse[c]));
    }
    else if constexpr (K == EChannelKind::kVU)
    {
      SelectDuplicated(p, a, b);
      n = RestingBelowFloor(StepVU(ch.vu, a, b));
    }
    else
    {
      SelectDuplicated(p, a, b);
      n = RestingBelowFloor(StepPPM(ch.ppm, a, b));
    }
    PublishNeedle(ch, n);
    return n;
  }
}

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

inline void ParkChannel(MeterState& state, int c)
{
  state.mChannelMeters[c].needleOut.store(0.0, std::memory_order_relaxed);
  state.mRedNeedles[c].value.store(0.0, std::memory_order_relaxed);
  state.mOverloadLeds[c].value.store(0.0, std::memory_order_relaxed);
}

// Overload LED of channel c after its channel has published `needle`; `peak` is the level the
// "Digital peak" mode compares.
inline void StepOverloadLed(MeterState& state, const BlockConstants& k, int c, double needle, double peak)
{
  const bool over = k.digitalPeakLed ? peak > k.overload : needle * k.offsetGain[c] > k.reference;
  StepPeakHoldEnvelope(state.mOverloadLeds[c], over ? 1.0 : 0.0);
}

inline void StepRedNeedle(MeterState& state, const BlockConstants& k, int c, double needle)
{
  StepPeakHoldEnvelope(state.mRedNeedles[c], std::abs(needle * k.offsetGain[c]));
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
template <EChannelKind K>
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
    const double na = MeasureChannel<K>(state.mChannelMeters[0], k, 0, kProcessingStereo, ml, k.feedsBoth ? ml : 0.0);
    const double nb = MeasureChannel<K>(state.mChannelMeters[1], k, 1, kProcessingStereo, k.feedsBoth ? mr : 0.0, mr);
    StepOverloadLed(state, k, 0, na, std::abs(ml));
    StepOverloadLed(state, k, 1, nb, std::abs(mr));
    StepRedNeedle(state, k, 0, na);
    StepRedNeedle(state, k, 1, nb);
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
template <EChannelKind K>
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
    const double n = MeasureChannel<K>(state.mChannelMeters[0], k, 0, p, ml, mr);
    StepOverloadLed(state, k, 0, n, std::max(std::abs(ml), std::abs(mr)));
    StepRedNeedle(state, k, 0, n);
  }
  else
    state.mIdle = true;
  if (midSide)
    FromMidSide(l, r);
}

// The audio of one frame as DualFrame and SingleFrame write it, the measuring state left as
// it is: the silence test that skips the mid/side round trip reads only the red needles'
// values and the fixed threshold.
inline void DualFrameAudio(const MeterState& state, const MeterSettings& s, const BlockConstants& k, double& l,
                           double& r)
{
  const bool midSide = s.mProcessingMode1 == 1 && !IsSilent(state, l, r, 2);
  if (midSide)
    ToMidSide(l, r);
  l *= k.gainLeft;
  r *= k.gainRight;
  if (midSide)
    FromMidSide(l, r);
}

inline void SingleFrameAudio(const MeterState& state, const MeterSettings& s, const BlockConstants& k, double& l,
                             double& r)
{
  const int p = s.mProcessingMode;
  const bool midSide = IsSingleMidSide(p) && !IsSilent(state, l, r, 1);
  if (midSide)
    ToMidSide(l, r);
  ApplySingleGains(p, k, l, r);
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

// The measuring frames of a block whose channels are of kind K.
template <EChannelKind K>
void MeasureFrames(MeterState& state, const MeterSettings& s, const BlockConstants& k, double* const* inputs,
                   double* const* outputs, int nFrames, int nInputsConnected, int nOutputsConnected)
{
  RunFrames(
    s.mLayout, inputs, outputs, nFrames, nInputsConnected, nOutputsConnected,
    [&](double& l, double& r) { DualFrame<K>(state, s, k, l, r); },
    [&](double& l, double& r) { SingleFrame<K>(state, s, k, l, r); });
}

} // namespace

void ResetMeterMeasurements(MeterState& state)
{
  for (MeterChannel& channel : state.mChannelMeters)
    ClearMeterChannelState(channel);
  for (PeakHoldEnvelope& needle : state.mRedNeedles)
    ClearPeakHoldEnvelope(needle);
  for (std::atomic<double>& readout : state.mMaxReadout)
    readout.store(kMeterSilenceDb, std::memory_order_relaxed);
}

void ProcessMeterBlock(MeterState& state, const MeterSettings& s, const MeterTransport& transport,
                       double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
                       int nOutputsConnected)
{
  if (s.mDawSync != 0)
    FollowTransport(state, transport);
  if (state.mResetRequested.exchange(false, std::memory_order_acquire))
    ResetMeterMeasurements(state);

  BlockConstants k = MakeBlockConstants(s, IsMeasurableRate(state.mSampleRate));
  for (int c = 0; c < 2; ++c)
  {
    k.offsetGain[c] = state.mChannelMeters[c].offsetGain.load(std::memory_order_relaxed);
    k.loudnessUse[c] = {&state.mRedNeedles[c], k.offsetGain[c], !k.digitalPeakLed, k.reference};
  }
  k.loudness = MakeLoudnessConversion(state.mChannelMeters[0].dbFactor.load(std::memory_order_relaxed));

  // Both channels share their design; a dual layout whose channels differ takes the generic step.
  EChannelKind kind = KindOf(state.mChannelMeters[0]);
  if (s.mLayout == kMeterLayoutDual && KindOf(state.mChannelMeters[1]) != kind)
    kind = EChannelKind::kGeneric;
  const auto run = [&](auto measure) { measure(state, s, k, inputs, outputs, nFrames, nInputsConnected, nOutputsConnected); };
  switch (kind)
  {
  case EChannelKind::kPeak: run(MeasureFrames<EChannelKind::kPeak>); break;
  case EChannelKind::kRms: run(MeasureFrames<EChannelKind::kRms>); break;
  case EChannelKind::kLoudness: run(MeasureFrames<EChannelKind::kLoudness>); break;
  case EChannelKind::kVU: run(MeasureFrames<EChannelKind::kVU>); break;
  case EChannelKind::kPPM: run(MeasureFrames<EChannelKind::kPPM>); break;
  case EChannelKind::kGeneric: run(MeasureFrames<EChannelKind::kGeneric>); break;
  }
}

void PassMeterBlockAudio(const MeterState& state, const MeterSettings& s, double* const* inputs,
                         double* const* outputs, int nFrames, int nInputsConnected, int nOutputsConnected)
{
  const BlockConstants k = MakeBlockConstants(s, false);
  RunFrames(
    s.mLayout, inputs, outputs, nFrames, nInputsConnected, nOutputsConnected,
    [&](double& l, double& r) { DualFrameAudio(state, s, k, l, r); },
    [&](double& l, double& r) { SingleFrameAudio(state, s, k, l, r); });
}

void PaceDisplayRefresh(MeterState& state, int nFrames)
{
  int& counter = state.mIdle ? state.mIdleRefreshCounter : state.mRefreshCounter;
  const int interval = state.mIdle ? state.mIdleRefreshInterval : state.mRefreshInterval;
  counter += nFrames;
  if (counter >= interval)
  {
    counter %= interval;
    state.mDisplayRefreshPending.store(true, std::memory_order_release);
  }
}
