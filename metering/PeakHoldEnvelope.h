#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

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

// An envelope's design and moving state as plain values: a loop that steps an envelope many
// times keeps these in registers and publishes the value once, at its end.
struct PeakHoldSteps
{
  double attackCoef;
  double releaseCoef;
  int holdSamples;
  int holdCounter;
  double value;
  int state;
};

inline PeakHoldSteps BeginPeakHoldSteps(const PeakHoldEnvelope& envelope)
{
  return {envelope.attackCoef, envelope.releaseCoef, envelope.holdSamples, envelope.holdCounter,
          envelope.value.load(std::memory_order_relaxed), envelope.state};
}

inline void EndPeakHoldSteps(PeakHoldEnvelope& envelope, const PeakHoldSteps& steps)
{
  envelope.holdCounter = steps.holdCounter;
  envelope.state = steps.state;
  envelope.value.store(steps.value, std::memory_order_relaxed);
}

// One sample toward `target`.
inline void StepPeakHold(PeakHoldSteps& e, double target)
{
  double v = e.value;
  if (target > v)
  {
    v = (v - target) * e.attackCoef + target;
    e.holdCounter = 0;
    e.state = kEnvelopeHolding;
  }
  else if (e.state == kEnvelopeReleasing)
    v = (v - target) * e.releaseCoef + target;
  else if (e.state == kEnvelopeHolding)
  {
    if (e.holdCounter >= e.holdSamples)
    {
      e.state = kEnvelopeReleasing;
      v = (v - target) * e.releaseCoef + target;
    }
    ++e.holdCounter;
  }
  e.value = v < kEnvelopeFloor ? 0.0 : v;
}

// How many steps from now the value certainly stays at or above `level` (>= kEnvelopeFloor,
// so that no step snaps it to 0), whatever the targets (>= 0): a hold keeps the value, a rise
// lifts it, and a release step keeps at least releaseCoef * (1 - 2^-51) of it (its three
// roundings lose at most 2^-53 each). Rounded down, less one step for the rounding of the
// logarithms.
inline double StepsAtOrAbove(const PeakHoldSteps& e, double level)
{
  if (!(e.value >= level))
    return 0.0;
  double steps = e.state == kEnvelopeHolding ? std::max(e.holdSamples - e.holdCounter, 0) : 0;
  if (e.releaseCoef > 0.0 && e.releaseCoef < 1.0)
  {
    const double keptPerStep = e.releaseCoef * (1.0 - 2.0 * std::numeric_limits<double>::epsilon());
    const double releaseSteps = std::log(level / e.value) / std::log(keptPerStep);
    steps += std::max(std::floor(releaseSteps * (1.0 - 1e-9)) - 1.0, 0.0);
  }
  return steps;
}

// One sample toward `target`, published at once.
inline void StepPeakHoldEnvelope(PeakHoldEnvelope& envelope, double target)
{
  PeakHoldSteps steps = BeginPeakHoldSteps(envelope);
  StepPeakHold(steps, target);
  EndPeakHoldSteps(envelope, steps);
}
