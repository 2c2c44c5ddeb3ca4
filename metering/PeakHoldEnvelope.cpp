#include "metering/PeakHoldEnvelope.h"

#include "metering/MeterCoefficients.h"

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
