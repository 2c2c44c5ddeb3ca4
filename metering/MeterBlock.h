#pragma once

#include "metering/MeterState.h"

// The audio path of one block. Audio thread, under the processing lock; allocates nothing
// and makes no system call.

// The host's transport for the block: tempo (-1 when the host gave none) and playing flag.
struct MeterTransport
{
  double tempo = -1.0;
  bool playing = false;
};

// Measures the block and writes the gained signal to the outputs. `inputs` and `outputs`
// hold at least two channel pointers each (the second may be unused), every one to
// `nFrames` samples; inputs and outputs may be the same buffers. What the display reads
// (needles, maxima, red needles, overload LEDs) is published once, at the block's end.
void ProcessMeterBlock(MeterState& state, const MeterSettings& settings, const MeterTransport& transport,
                       double* const* inputs, double* const* outputs, int nFrames, int nInputsConnected,
                       int nOutputsConnected);

// Writes the outputs exactly as ProcessMeterBlock would and measures nothing: the audio of a
// block whose metering is skipped because the measuring state is being reconfigured. Reads
// only values the display reads too (atomics) and the silence threshold (fixed at
// construction), so it needs no lock.
void PassMeterBlockAudio(const MeterState& state, const MeterSettings& settings, double* const* inputs,
                         double* const* outputs, int nFrames, int nInputsConnected, int nOutputsConnected);

// Counts the block's frames toward the next display refresh and raises
// mDisplayRefreshPending at most once per block.
void PaceDisplayRefresh(MeterState& state, int nFrames);

// Clears the measuring state of both channels, the red needles and the maximum readouts;
// the overload LEDs and the delayed audio stay.
void ResetMeterMeasurements(MeterState& state);
