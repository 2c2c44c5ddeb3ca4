#pragma once

#include <atomic>

// Attack/hold/release follower of a target value: the red needles and the overload LEDs.
//
// Lifecycle contract: designed on the main thread before processing or under the processing
// lock; stepped on the audio thread under that lock; `value` is read by the display without
// the lock, one whole value at a time.
struct PeakHoldEnvelope
{
  double attackCoef = 0.0;  // used while the target is above the value
  double releaseCoef = 0.0; // used in the releasing state
  int holdSamples = 0;
  int holdCounter = 0;
  std::atomic<double> value{0.0};
  int state = 0; // 0 idle, 1 holding, 4 releasing
};

enum EPeakHoldState
{
  kEnvelopeIdle = 0,
  kEnvelopeHolding = 1,
  kEnvelopeReleasing = 4
};

// Instantaneous attack, hold for `holdSeconds`, release by 20 dB per `releaseSeconds`.
// Value and state are left as they are.
void DesignPeakHoldEnvelope(PeakHoldEnvelope& envelope, double holdSeconds, double releaseSeconds,
                            double sampleRate);

// Value and state back to 0.
void ClearPeakHoldEnvelope(PeakHoldEnvelope& envelope);

// One sample toward `target`.
void StepPeakHoldEnvelope(PeakHoldEnvelope& envelope, double target);
