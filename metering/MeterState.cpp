#include "metering/MeterState.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "metering/MeterBlock.h"

namespace
{

// The channel design of one meter mode.
struct MeterModeDesign
{
  int type;
  double windowSeconds;
  double attackSeconds;
  double holdSeconds;
  double releaseSeconds;
  double offsetDb;
};

// Indexed by "Meter Mode". Only Peak has needle ballistics of its own; the other modes
// integrate in the measurement. The momentary loudness window is 0.3 s.
constexpr MeterModeDesign kMeterModeDesigns[] = {
  {kChannelPeak, 0.0, 0.0, 0.1, 0.3, 0.0},         // Peak: hold 0.1 s, release 20 dB per 0.3 s
  {kChannelRms, 0.6, 0.0, 0.0, 0.0, 0.0},          // RMS
  {kChannelRms, 0.6, 0.0, 0.0, 0.0, -3.0},         // RMS+3dB: shown 3 dB higher
  {kChannelLoudnessShort, 0.3, 0.0, 0.0, 0.0, 0.0}, // EBU ML
  {kChannelLoudnessLong, 3.0, 0.0, 0.0, 0.0, 0.0},  // EBU SL
  {kChannelVU, 0.27, 0.0, 0.0, 0.0, 0.0},           // VU
  {kChannelPPM, 0.0, 0.0, 0.0, 0.0, 0.0},           // PPM BBC
  {kChannelPPM, 0.0, 0.0, 0.0, 0.0, 0.0},           // PPM EBU
};

// Red needle: 20 dB per 0.1 s. Overload LED: hold 0.3 s, then 20 dB per 0.3 s.
constexpr double kRedNeedleReleaseSeconds = 0.1;
constexpr double kLedHoldSeconds = 0.3;
constexpr double kLedReleaseSeconds = 0.3;
// While idle the display refreshes every 0.1 s.
constexpr double kIdleRefreshSeconds = 0.1;
// -140 dBFS as an amplitude.
constexpr double kSilenceThreshold = 1.000000000000319e-7;
constexpr double kSilenceThresholdDb = -140.0;

constexpr double kLowestMeasurableRate = 8000.0;
constexpr double kHighestMeasurableRate = 1.6e6;

// Frames in `seconds`, at least 1 and within the range of an int at any rate.
int FramesIn(double seconds, double sampleRate)
{
  const double frames = seconds * sampleRate;
  if (frames >= static_cast<double>(INT_MAX))
    return INT_MAX;
  return frames >= 1.0 ? static_cast<int>(frames) : 1;
}

const MeterModeDesign& DesignForMode(int meterMode)
{
  const bool known = meterMode >= kMeterPeak && meterMode <= kMeterPpmEbu;
  return kMeterModeDesigns[known ? meterMode : kMeterPeak];
}

} // namespace

bool IsMeasurableRate(double sampleRate)
{
  return sampleRate >= kLowestMeasurableRate && sampleRate <= kHighestMeasurableRate;
}

void ApplyMeterMode(MeterState& state, const MeterSettings& settings)
{
  if (!IsMeasurableRate(state.mSampleRate))
    return;
  const MeterModeDesign& d = DesignForMode(settings.mMeterMode);
  for (MeterChannel& channel : state.mChannelMeters)
    ConfigureMeterChannel(channel, d.type, d.windowSeconds, d.attackSeconds, d.holdSeconds, d.releaseSeconds,
                          d.offsetDb, state.mSampleRate, settings.mDelayMs);
  DesignRedNeedles(state, settings.mNeedleHoldMs);
}

void DesignRedNeedles(MeterState& state, double needleHoldMs)
{
  if (!IsMeasurableRate(state.mSampleRate))
    return;
  for (PeakHoldEnvelope& needle : state.mRedNeedles)
  {
    DesignPeakHoldEnvelope(needle, needleHoldMs / 1000.0, kRedNeedleReleaseSeconds, state.mSampleRate);
    ClearPeakHoldEnvelope(needle);
  }
}

void UpdateMeterTiming(MeterState& state, const MeterSettings& settings)
{
  const double fs = state.mSampleRate;
  state.mRefreshInterval = FramesIn((1000.0 / settings.mFps) * 0.001, fs);
  state.mIdleRefreshInterval = FramesIn(kIdleRefreshSeconds, fs);
  state.mRefreshCounter = 0;
  state.mIdleRefreshCounter = 0;
  if (!IsMeasurableRate(fs))
  {
    ResetMeterMeasurements(state);
    for (PeakHoldEnvelope& led : state.mOverloadLeds)
      ClearPeakHoldEnvelope(led);
    return;
  }
  for (PeakHoldEnvelope& led : state.mOverloadLeds)
    DesignPeakHoldEnvelope(led, kLedHoldSeconds, kLedReleaseSeconds, fs);
  ApplyMeterMode(state, settings);
}

void InitMeterState(MeterState& state, const MeterSettings& settings)
{
  for (PeakHoldEnvelope& led : state.mOverloadLeds)
    ClearPeakHoldEnvelope(led);
  for (std::atomic<double>& readout : state.mMaxReadout)
    readout.store(kMeterSilenceDb, std::memory_order_relaxed);
  state.mIdle = false;
  state.mSilenceThreshold = kSilenceThreshold;
  state.mSilenceLevelDb = kSilenceThresholdDb;
  UpdateMeterTiming(state, settings);
}

bool ApplyAudioSetup(MeterState& state, const MeterSettings& settings, double sampleRate, int blockSize)
{
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0)
    return false;
  if (sampleRate == state.mSampleRate && blockSize == state.mBlockSize)
    return false;
  state.mSampleRate = sampleRate;
  state.mBlockSize = blockSize;
  UpdateMeterTiming(state, settings);
  return true;
}
