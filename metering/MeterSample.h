#pragma once

#include "metering/MeterChannel.h"

// The per-sample step of a measuring channel. Audio thread, under the processing lock;
// allocates nothing.

// Processing modes of the single layout (the dual layout measures with mode 0).
enum EProcessingMode
{
  kProcessingStereo = 0,
  kProcessingLeft = 1,
  kProcessingRight = 2,
  kProcessingMid = 3,
  kProcessingSide = 4
};

// Advances the channel by one pair of samples and publishes needleOut and maxOut.
void ProcessMeterSample(MeterChannel& channel, int processingMode, double x, double y);

// Feeds x^2 + y^2 (halved when the window says so) into the window; its mean is then the
// mean of the last `length` values.
void UpdateWindowMeanSquare(MeanSquareWindow& window, double x, double y);

// Feeds one rectified value into the window; the mean changes only at block ends.
void UpdateWindowAverage(MeanSquareWindow& window, double value);
