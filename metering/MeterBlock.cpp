#include "metering/MeterBlock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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
  if (std::abs(x) <= kMeasurableBound) [[likely]]
    return x;
  return std::isfinite(x) ? std::copysign(kMeasurableBound, x) : 0.0;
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

// A channel's moving state during one block as plain values, which the frame loop keeps in
// registers (stores to the audio buffers would otherwise make every frame reload them): taken
// from the channel at the block's start, written back with the needle published at its end.
// Only the parts the channel's kind steps are taken; the generic step works on the channel.
struct ChannelSteps
{
  double needle;    // where the measurement left the needle (the Peak ballistics move on from it)
  double needleMax;
  double needleOut; // what the display shows: 0 while the meter rests on silence
  DelaySteps delayA, delayB;
  NeedleSteps ballistics;     // Peak
  WindowSteps window;         // RMS, loudness
  KWeightingSteps kWeighting; // loudness
  VUIntegrator vu;
  PPMIntegrator ppm;
};

template <EChannelKind K>
ChannelSteps BeginChannelSteps(MeterChannel& ch)
{
  ChannelSteps steps{};
  steps.needle = ch.needle;
  steps.needleMax = ch.needleMax;
  steps.needleOut = ch.needleOut.load(std::memory_order_relaxed);
  if constexpr (K != EChannelKind::kGeneric)
  {
    steps.delayA = BeginDelaySteps(ch.delayA);
    steps.delayB = BeginDelaySteps(ch.delayB);
  }
  if constexpr (K == EChannelKind::kPeak)
    steps.ballistics = BeginNeedleSteps(ch);
  if constexpr (K == EChannelKind::kRms || K == EChannelKind::kLoudness)
    steps.window = BeginWindowSteps(ch.squareWindow);
  if constexpr (K == EChannelKind::kLoudness)
    steps.kWeighting = BeginKWeightingSteps(ch);
  if constexpr (K == EChannelKind::kVU)
    steps.vu = ch.vu;
  if constexpr (K == EChannelKind::kPPM)
    steps.ppm = ch.ppm;
  return steps;
}

template <EChannelKind K>
void EndChannelSteps(MeterChannel& ch, const ChannelSteps& steps)
{
  if constexpr (K != EChannelKind::kGeneric)
  {
    EndDelaySteps(ch.delayA, steps.delayA);
    EndDelaySteps(ch.delayB, steps.delayB);
  }
  if constexpr (K == EChannelKind::kPeak)
    EndNeedleSteps(ch, steps.ballistics);
  if constexpr (K == EChannelKind::kRms || K == EChannelKind::kLoudness)
    EndWindowSteps(ch.squareWindow, steps.window);
  if constexpr (K == EChannelKind::kLoudness)
    EndKWeightingSteps(ch, steps.kWeighting);
  if constexpr (K == EChannelKind::kVU)
    ch.vu = steps.vu;
  if constexpr (K == EChannelKind::kPPM)
    ch.ppm = steps.ppm;
  ch.needle = steps.needle;
  ch.needleMax = steps.needleMax;
  ch.needleOut.store(steps.needleOut, std::memory_order_relaxed);
  ch.maxOut.store(steps.needleMax, std::memory_order_relaxed);
}

struct BlockConstants
{
  double gain[2]; // of the left and right side of the layout's routing
  bool midSide;
  int processing; // the processing mode the channels measure with
  double reference;
  double overload;
  bool digitalPeakLed;
  bool feedsBoth;
  bool measuring; // false at a sample rate the meter cannot measure
  double silence;
  double offsetGain[2];
  LoudnessConversion loudness;
};

// Frames run with the silence test before the red needles are asked again whether the
// following ones can rest.
constexpr int kTestedFrames = 32;

inline double RestingBelowFloor(double h)
{
  return h < kNeedleFloor ? 0.0 : h;
}

// ProcessMeterSample for channel c of kind K, whose red needle is `red`; returns the published
// needle.
template <bool Plain, EChannelKind K>
[[gnu::always_inline]] inline double MeasureChannel(ChannelSteps& steps, MeterChannel& ch, const PeakHoldSteps& red,
                                                    const BlockConstants& k, int c, double x, double y)
{
  const int p = Plain ? kProcessingStereo : k.processing;
  double n;
  if constexpr (K == EChannelKind::kGeneric)
  {
    ProcessMeterSample(ch, p, x, y);
    n = ch.needle;
  }
  else
  {
    double a = Plain ? x : ReadDelay(steps.delayA, x);
    double b = Plain ? y : ReadDelay(steps.delayB, y);
    if constexpr (K == EChannelKind::kPeak)
    {
      SelectSingle(p, a, b);
      n = MoveNeedle(steps.ballistics, steps.needle, std::max(std::abs(a), std::abs(b)));
    }
    else if constexpr (K == EChannelKind::kRms)
    {
      SelectDuplicated(p, a, b);
      n = RestingBelowFloor(std::sqrt(PushMeanSquare(steps.window, a, b)));
    }
    else if constexpr (K == EChannelKind::kLoudness)
    {
      SelectSingle(p, a, b);
      KWeightPair(steps.kWeighting, a, b);
      SelectSingle(p, a, b);
      const LoudnessNeedleUse use{&red, k.offsetGain[c], !k.digitalPeakLed, k.reference};
      n = RestingBelowFloor(ConvertLoudness(PushMeanSquare(steps.window, a, b), k.loudness, use));
    }
    else if constexpr (K == EChannelKind::kVU)
    {
      SelectDuplicated(p, a, b);
      n = RestingBelowFloor(StepVU(steps.vu, a, b));
    }
    else
    {
      SelectDuplicated(p, a, b);
      n = RestingBelowFloor(StepPPM(steps.ppm, a, b));
    }
  }
  steps.needle = n;
  steps.needleMax = std::max(steps.needleMax, n);
  steps.needleOut = n;
  return n;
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

// The meter rests when both samples of the frame, as the channels would measure them, and
// the values of the first nChannels red needles (redNeedle(c)) are below the threshold t.
template <class RedNeedle>
inline bool IsSilentFrame(double l, double r, double t, int nChannels, RedNeedle&& redNeedle)
{
  if (!(std::abs(Measurable(l)) < t && std::abs(Measurable(r)) < t))
    return false;
  for (int c = 0; c < nChannels; ++c)
    if (!(redNeedle(c) < t))
      return false;
  return true;
}

// The moving state of a block's channels and their red needles and overload LEDs (the first
// NChannels of each), taken at the block's start and written back at its end.
template <EChannelKind K, int NChannels>
struct BlockSteps
{
  BlockSteps(MeterState& s) : state(s), idle(s.mIdle)
  {
    for (int c = 0; c < NChannels; ++c)
    {
      channels[c] = BeginChannelSteps<K>(state.mChannelMeters[c]);
      redNeedles[c] = BeginPeakHoldSteps(state.mRedNeedles[c]);
      leds[c] = BeginPeakHoldSteps(state.mOverloadLeds[c]);
    }
  }

  void End()
  {
    for (int c = 0; c < NChannels; ++c)
    {
      EndChannelSteps<K>(state.mChannelMeters[c], channels[c]);
      EndPeakHoldSteps(state.mRedNeedles[c], redNeedles[c]);
      EndPeakHoldSteps(state.mOverloadLeds[c], leds[c]);
    }
    state.mIdle = idle;
  }

  bool IsSilent(double l, double r, double t) const
  {
    return IsSilentFrame(l, r, t, NChannels, [this](int c) { return redNeedles[c].value; });
  }

  // How many of the next `limit` frames are certainly not silent whatever their samples: those
  // whose red needles all stay at or above the threshold.
  int LoudFrames(double t, int limit) const
  {
    double frames = limit;
    for (int c = 0; c < NChannels; ++c)
      frames = std::min(frames, StepsAtOrAbove(redNeedles[c], std::max(t, kEnvelopeFloor)));
    return static_cast<int>(frames);
  }

  bool Delays() const
  {
    for (int c = 0; c < NChannels; ++c)
      if (channels[c].delayA.length != 0 || channels[c].delayB.length != 0)
        return true;
    return false;
  }

  void Park()
  {
    for (int c = 0; c < NChannels; ++c)
    {
      channels[c].needleOut = 0.0;
      redNeedles[c].value = 0.0;
      leds[c].value = 0.0;
    }
  }

  // Over the next n frames of a plain block, whose left and right samples are no larger than
  // peakLeft and peakRight in magnitude, true when no red needle can rise or end its hold, so
  // that each only counts its hold down (CountHoldDown): a Peak needle never rises above the
  // larger of where it is and the largest level it is fed (a few roundings over at most, which
  // the margin covers), and a level equal to the red needle's would not restart its hold either.
  bool RedNeedlesHold(const BlockConstants& k, double peakLeft, double peakRight, int n) const
  {
    constexpr double kMargin = 1e-9;
    for (int c = 0; c < NChannels; ++c)
    {
      // A dual layout's channels read one side each, the single layout's both.
      const double level = std::max(NChannels == 2 && c == 1 ? 0.0 : peakLeft * k.gain[0],
                                    NChannels == 2 && c == 0 ? 0.0 : peakRight * k.gain[1]);
      const PeakHoldSteps& red = redNeedles[c];
      if (red.state != kEnvelopeHolding || red.holdSamples - red.holdCounter < n || !(red.value >= kEnvelopeFloor))
        return false;
      const double needle = std::max(channels[c].needle, level);
      if (!(needle * std::abs(k.offsetGain[c]) * (1.0 + kMargin) < red.value))
        return false;
    }
    return true;
  }

  void CountHoldDown(int n)
  {
    for (int c = 0; c < NChannels; ++c)
      redNeedles[c].holdCounter += n;
  }

  // Overload LED and red needle of channel c after it has shown `needle`; `peak` is the level
  // the "Digital peak" LED compares. RedHolds: a run RedNeedlesHold vouches for, whose red
  // needles count their holds down at its end.
  template <bool RedHolds>
  void StepIndicators(const BlockConstants& k, int c, double needle, double peak)
  {
    const bool over = k.digitalPeakLed ? peak > k.overload : needle * k.offsetGain[c] > k.reference;
    const double led = over ? 1.0 : 0.0;
    // An LED already at its target (0 or 1) and not holding would step to exactly where it is.
    if (led != leds[c].value || leds[c].state == kEnvelopeHolding)
      StepPeakHold(leds[c], led);
    if constexpr (!RedHolds)
      StepPeakHold(redNeedles[c], std::abs(needle * k.offsetGain[c]));
  }

  MeterState& state;
  ChannelSteps channels[NChannels];
  PeakHoldSteps redNeedles[NChannels];
  PeakHoldSteps leds[NChannels];
  bool idle;
};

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

// One measuring frame of either layout: l and r in, the output frame out. The dual layout
// measures each side on a channel of its own, the single layout both on one. Plain: a block
// known to measure both inputs as they come (stereo, no mid/side round trip, no delay).
// loud: true for a frame LoudFrames vouches for, which skips the silence test; a bool or, for a
// loop of its own, a std::bool_constant. RedHolds: see StepIndicators.
template <bool Plain, bool RedHolds, class Loud, EChannelKind K, int NChannels>
inline void MeasureFrame(BlockSteps<K, NChannels>& b, const BlockConstants& k, Loud loud, double& l, double& r)
{
  b.idle = !loud && b.IsSilent(l, r, k.silence);
  if (b.idle)
  {
    b.Park();
    l *= k.gain[0];
    r *= k.gain[1];
    return;
  }
  if (!Plain && k.midSide)
    ToMidSide(l, r);
  l *= k.gain[0];
  r *= k.gain[1];
  if (Plain || k.measuring)
  {
    const double ml = Measurable(l), mr = Measurable(r);
    MeterChannel* const meters = b.state.mChannelMeters;
    if constexpr (NChannels == 2)
    {
      const double na = MeasureChannel<Plain, K>(b.channels[0], meters[0], b.redNeedles[0], k, 0, ml, k.feedsBoth ? ml : 0.0);
      const double nb = MeasureChannel<Plain, K>(b.channels[1], meters[1], b.redNeedles[1], k, 1, k.feedsBoth ? mr : 0.0, mr);
      b.template StepIndicators<RedHolds>(k, 0, na, std::abs(ml));
      b.template StepIndicators<RedHolds>(k, 1, nb, std::abs(mr));
    }
    else
    {
      const double n = MeasureChannel<Plain, K>(b.channels[0], meters[0], b.redNeedles[0], k, 0, ml, mr);
      b.template StepIndicators<RedHolds>(k, 0, n, std::max(std::abs(ml), std::abs(mr)));
    }
  }
  else
    b.idle = true;
  if (!Plain && k.midSide)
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

inline bool IsSingleMidSide(int p)
{
  return p == kProcessingMid || p == kProcessingSide;
}

// The audio of one frame as MeasureFrame writes it, the measuring state left as it is: the
// silence test that skips the mid/side round trip reads only the red needles' values and the
// fixed threshold.
inline void FrameAudio(const MeterState& state, const BlockConstants& k, int nChannels, double& l, double& r)
{
  const bool midSide = k.midSide && !IsSilentFrame(l, r, k.silence, nChannels, [&state](int c) {
    return state.mRedNeedles[c].value.load(std::memory_order_relaxed);
  });
  if (midSide)
    ToMidSide(l, r);
  l *= k.gain[0];
  r *= k.gain[1];
  if (midSide)
    FromMidSide(l, r);
}

void ZeroFrames(double* buffer, int nFrames)
{
  std::fill_n(buffer, std::max(nFrames, 0), 0.0);
}

BlockConstants MakeBlockConstants(const MeterState& state, const MeterSettings& s, bool measuring)
{
  BlockConstants k;
  const double gainLeft = GainFromDb(s.mPreGainLeft);
  if (s.mLayout == kMeterLayoutDual)
  {
    k.gain[0] = gainLeft;
    k.gain[1] = GainFromDb(s.mPreGainRight);
    k.midSide = s.mProcessingMode1 == 1;
    k.processing = kProcessingStereo;
  }
  else
  {
    // The single layout's one knob sets the gain of whichever inputs the processing mode
    // measures; the others pass as they are (times 1, exactly).
    const int p = s.mProcessingMode;
    k.gain[0] = GainsLeft(p) ? gainLeft : 1.0;
    k.gain[1] = GainsRight(p) ? gainLeft : 1.0;
    k.midSide = IsSingleMidSide(p);
    k.processing = p;
  }
  k.reference = ReferenceGain(s);
  k.overload = GainFromDb(s.mOLLedLevel);
  k.digitalPeakLed = s.mOLLedMode == kLedDigitalPeak;
  k.feedsBoth = FeedsBothInputs(s.mMeterMode);
  k.measuring = measuring;
  k.silence = state.mSilenceThreshold;
  for (int c = 0; c < 2; ++c)
    k.offsetGain[c] = state.mChannelMeters[c].offsetGain.load(std::memory_order_relaxed);
  k.loudness = MakeLoudnessConversion(state.mChannelMeters[0].dbFactor.load(std::memory_order_relaxed));
  return k;
}

// Where a block's frames come from and go to. A mono block (one input or one output) measures
// the mix of both inputs on both sides, writes it to the first output and silence to a second
// connected output rather than whatever its buffer held.
struct BlockRouting
{
  const double* inL;
  const double* inR;
  double* outL;
  double* outR;
  bool stereo;
};

// Runs `step` on frames begin to end (l and r in, the output frame out) and writes the
// connected outputs. Plain: a block known to be stereo with both outputs connected.
template <bool Plain, class FrameStep>
void RunFrames(const BlockRouting& io, int begin, int end, FrameStep&& step)
{
  for (int i = begin; i < end; ++i)
  {
    double l = io.inL[i];
    double r = io.inR[i];
    if (!Plain && !io.stereo)
      l = r = (l + r) * 0.5;
    step(l, r);
    if (Plain || io.outL)
      io.outL[i] = l;
    if (Plain || io.outR)
      io.outR[i] = Plain || io.stereo ? r : 0.0;
  }
}

// The largest magnitudes of the left and the right samples of frames begin to end; a NaN,
// which is measured as silence, is passed over (maxpd answers its second operand then).
inline void LargestMagnitudes(const BlockRouting& io, int begin, int end, double& left, double& right)
{
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffll));
  __m128d l = _mm_setzero_pd(), r = _mm_setzero_pd();
  int i = begin;
  for (; i + 2 <= end; i += 2)
  {
    l = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(io.inL + i), magnitude), l);
    r = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(io.inR + i), magnitude), r);
  }
  if (i < end)
  {
    l = _mm_max_pd(_mm_and_pd(_mm_load_sd(io.inL + i), magnitude), l);
    r = _mm_max_pd(_mm_and_pd(_mm_load_sd(io.inR + i), magnitude), r);
  }
  left = std::max(_mm_cvtsd_f64(l), _mm_cvtsd_f64(_mm_unpackhi_pd(l, l)));
  right = std::max(_mm_cvtsd_f64(r), _mm_cvtsd_f64(_mm_unpackhi_pd(r, r)));
}

// Routes the block through `layoutBlock(routing, nChannels)` for a known layout; without a
// connected input the outputs are silence, and an unknown layout writes nothing.
template <class LayoutBlock>
void RouteBlock(int layout, double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
                int nOutputsConnected, LayoutBlock&& layoutBlock)
{
  if (nInputsConnected == 0)
  {
    if (nOutputsConnected > 0)
      ZeroFrames(outputs[0], nFrames);
    if (nOutputsConnected > 1)
      ZeroFrames(outputs[1], nFrames);
    return;
  }
  const BlockRouting io{inputs[0], nInputsConnected >= 2 ? inputs[1] : inputs[0],
                        nOutputsConnected > 0 ? outputs[0] : nullptr, nOutputsConnected > 1 ? outputs[1] : nullptr,
                        nInputsConnected != 1 && nOutputsConnected != 1};
  if (layout == kMeterLayoutDual)
    layoutBlock(io, std::integral_constant<int, 2>());
  else if (layout == kMeterLayoutSingle)
    layoutBlock(io, std::integral_constant<int, 1>());
}

// The measuring frames of a block whose channels are of kind K. Flattened: with a loop for
// each routing and silence test the compiler's growth limits would leave the per-sample steps
// as calls.
template <EChannelKind K>
[[gnu::flatten]] void MeasureFrames(MeterState& state, const MeterSettings& s, const BlockConstants& k,
                                    double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
                                    int nOutputsConnected)
{
  RouteBlock(s.mLayout, inputs, outputs, nFrames, nInputsConnected, nOutputsConnected,
             [&](const BlockRouting& io, auto nChannels) {
               BlockSteps<K, decltype(nChannels)::value> b(state);
               // The usual block chooses a loop without the per-frame tests of its routing, and
               // runs of frames its red needles keep from resting one without the silence test.
               const auto measure = [&](auto plain) {
                 constexpr bool kPlain = decltype(plain)::value;
                 for (int i = 0; i < nFrames;)
                 {
                   const int loud = b.LoudFrames(k.silence, nFrames - i);
                   const int end = loud > 0 ? i + loud : std::min(i + kTestedFrames, nFrames);
                   if constexpr (K == EChannelKind::kPeak && kPlain)
                     if (double left, right; loud > 0 && (LargestMagnitudes(io, i, end, left, right), true) &&
                                             b.RedNeedlesHold(k, left, right, end - i))
                     {
                       RunFrames<kPlain>(io, i, end, [&](double& l, double& r) {
                         MeasureFrame<kPlain, true>(b, k, std::true_type(), l, r);
                       });
                       b.CountHoldDown(end - i);
                       i = end;
                       continue;
                     }
                   const auto run = [&](auto vouched) {
                     RunFrames<kPlain>(io, i, end,
                                       [&](double& l, double& r) { MeasureFrame<kPlain, false>(b, k, vouched, l, r); });
                   };
                   // The dual loudness loop keeps one body: a second copy of the largest loop
                   // spills more of its state than the silence test costs.
                   if constexpr (K == EChannelKind::kLoudness && decltype(nChannels)::value == 2)
                     run(loud > 0);
                   else if (loud > 0)
                     run(std::true_type());
                   else
                     run(std::false_type());
                   i = end;
                 }
               };
               if (io.stereo && io.outL && io.outR && !k.midSide && k.processing == kProcessingStereo && k.measuring &&
                   !b.Delays())
                 measure(std::true_type());
               else
                 measure(std::false_type());
               b.End();
             });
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

  const BlockConstants k = MakeBlockConstants(state, s, IsMeasurableRate(state.mSampleRate));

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
  const BlockConstants k = MakeBlockConstants(state, s, false);
  RouteBlock(s.mLayout, inputs, outputs, nFrames, nInputsConnected, nOutputsConnected,
             [&](const BlockRouting& io, auto nChannels) {
               RunFrames<false>(io, 0, nFrames, [&](double& l, double& r) { FrameAudio(state, k, nChannels, l, r); });
             });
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
