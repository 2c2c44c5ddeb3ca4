#pragma once

#include <atomic>

#include "metering/MeterChannel.h"
#include "metering/MeterCoefficients.h"
#include "metering/PeakHoldEnvelope.h"

// The measuring state that the plug-in object owns, and its design.
//
// Lifecycle contract:
//  - Construction designs both channels as type 0 at 44100 Hz; InitMeterState (main thread,
//    before processing) completes the set-up for the settings and mSampleRate.
//  - ApplyMeterMode, DesignRedNeedles, UpdateMeterTiming and ApplyAudioSetup run on any
//    thread while the owner's processing lock is held. At an unchanged sample rate they
//    allocate nothing, so the audio thread may call them for automated parameters.
//  - The block processing (MeterBlock.h) runs on the audio thread under that lock.
//  - Read without the lock by the display: the channels' needleOut, maxOut, offsetGain and
//    dbFactor, the envelopes' value, mMaxReadout. mResetRequested is set with release by any
//    thread and consumed by the audio thread; mDisplayRefreshPending is set with release by
//    the audio thread and consumed by the idle handler, each with exchange(false, acquire).

// Meter modes ("Meter Mode").
enum EMeteringMode
{
  kMeterPeak = 0,
  kMeterRms = 1,
  kMeterRmsPlus3 = 2,
  kMeterEbuMomentary = 3,
  kMeterEbuShortTerm = 4,
  kMeterVU = 5,
  kMeterPpmBbc = 6,
  kMeterPpmEbu = 7
};

enum EMeteringLayout
{
  kMeterLayoutSingle = 0,
  kMeterLayoutDual = 1
};

enum EOverloadLedMode
{
  kLedMeterZero = 0,
  kLedDigitalPeak = 1
};

// The parameter values the metering reads, snapshot once per block (or per reconfiguration)
// from the plug-in's mirrors. Defaults are the parameters' defaults.
struct MeterSettings
{
  int mMeterMode = kMeterVU;
  int mLayout = kMeterLayoutDual;
  int mProcessingMode = 0;  // "Processing Mode": 0 Stereo, 1 Left, 2 Right, 3 Mid, 4 Side
  int mProcessingMode1 = 0; // "Processing Mode1": 0 Left/Right, 1 Mid/Side
  double mPreGainLeft = 0.0;
  double mPreGainRight = 0.0;
  double mRefLevelPeak = 0.0;
  double mRefLevelEBU = -23.0;
  double mRefLevelRMS = -12.0;
  double mRefLevelVU = -18.0;
  double mRefLevelPPM = -18.0;
  double mRefLevelEBUPPM = -18.0;
  int mOLLedMode = kLedMeterZero;
  double mOLLedLevel = 0.0;
  int mDawSync = 0;
  double mDelayMs = 0.0;
  double mNeedleHoldMs = 2000.0;
  double mFps = 60.0;
};

struct MeterState
{
  double mSampleRate = 44100.0;
  int mBlockSize = 0;
  int mTransportWasRunning = 0;
  std::atomic<bool> mDisplayRefreshPending{false};
  std::atomic<bool> mResetRequested{false};
  std::atomic<double> mMaxReadout[2]{kMeterSilenceDb, kMeterSilenceDb}; // dB; -144 = none
  MeterChannel mChannelMeters[2];
  PeakHoldEnvelope mRedNeedles[2];
  PeakHoldEnvelope mOverloadLeds[2];
  // Intervals start at one frame so that the pacing never divides by zero, even for a
  // state that UpdateMeterTiming has not yet sized.
  int mRefreshInterval = 1;
  int mRefreshCounter = 0;
  int mIdleRefreshInterval = 1;
  int mIdleRefreshCounter = 0;
  double mSilenceThreshold = 0.0;
  double mSilenceLevelDb = kMeterSilenceDb;
  bool mIdle = false;
};

// Sample rates the meter measures: from 8 kHz to 1.6 MHz. Below, the K-weighting's design is
// unstable; above, window lengths leave the range of their counters. At any other rate the
// audio passes with its gains and every meter rests at 0.
bool IsMeasurableRate(double sampleRate);

// Configures both channels for mMeterMode at mSampleRate with mDelayMs, then designs both
// red needles from mNeedleHoldMs. Does nothing at a rate the meter cannot measure: the next
// measurable rate designs everything anew.
void ApplyMeterMode(MeterState& state, const MeterSettings& settings);

// Red needles: instantaneous attack, hold for the hold time, release 20 dB per 0.1 s;
// value and state cleared. Does nothing at a rate the meter cannot measure.
void DesignRedNeedles(MeterState& state, double needleHoldMs);

// Overload LEDs and display-refresh intervals for mSampleRate, then ApplyMeterMode; at a
// rate the meter cannot measure, only the intervals, and every meter is put to rest.
void UpdateMeterTiming(MeterState& state, const MeterSettings& settings);

// Clears the overload LEDs, maximum readouts and idle flag, sets the silence threshold,
// then UpdateMeterTiming.
void InitMeterState(MeterState& state, const MeterSettings& settings);

// Takes a new sample rate or block size from the host. Re-designs everything (and returns
// true) when either changed; a sample rate that is not finite and positive is ignored.
bool ApplyAudioSetup(MeterState& state, const MeterSettings& settings, double sampleRate, int blockSize);
