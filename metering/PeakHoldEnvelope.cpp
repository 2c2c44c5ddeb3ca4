#include "metering/PeakHoldEnvelope.h"

#include "metering/MeterCoefficients.h"

namespace
{
// Values below this snap to 0 so that a released envelope comes to rest.
constexpr double kEnvelopeFloor = 1e-8;
} // namespace

void DesignPeakHoldEnvelope(PeakHoldEnvelope& envelope, double holdSeconds, double releaseSeconds,
                            double sampleRate)
{
  envelope.attackCoef = SmoothingCoefficient(0.0, sampleRate);
  envelope.releaseCoef = SmoothingCoefficient(releaseSeconds, sampleRate);
  envelope.holdSamples = static_cast<int>(holdSeconds * sampleRate);
}

void ClearPeakHoldEnvelope(PeakHoldEnvelope& envelope)
{
  envelope.value.store(0.0, std::memory_order_relaxed);
  envelope.state = kEnvelopeIdle;
}

void StepPeakHoldEnvelope(PeakHoldEnvelope& envelope, double target)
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
