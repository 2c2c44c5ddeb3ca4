#pragma once

#include "metering/MeterBlock.h"

// The per-sample step and the block processing of the metering engine as they were before the
// engine was made cheaper: every value the engine publishes must stay within 1e-12 relative of
// what these publish for the same input, and the benchmark times both. Same contracts as
// ProcessMeterSample, UpdateWindowMeanSquare, UpdateWindowAverage and ProcessMeterBlock.
namespace meterref
{

void ReferenceProcessMeterSample(MeterChannel& channel, int processingMode, double x, double y);
void ReferenceUpdateWindowMeanSquare(MeanSquareWindow& window, double x, double y);
void ReferenceUpdateWindowAverage(MeanSquareWindow& window, double value);
void ReferenceStepPeakHoldEnvelope(PeakHoldEnvelope& envelope, double target);
void ReferenceProcessMeterBlock(MeterState& state, const MeterSettings& settings, const MeterTransport& transport,
                                double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
                                int nOutputsConnected);

} // namespace meterref
