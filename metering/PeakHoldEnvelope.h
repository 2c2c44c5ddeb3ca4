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

// Values below this snap to 0 so that a released envelope comes to rest.
inline constexpr double kEnvelopeFloor = 1e-8;

// One sample toward `target`; inline, as the block loop steps four envelopes per frame.
inline void StepPeakHoldEnvelope(PeakHoldEnvelope& envelope, double target)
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

