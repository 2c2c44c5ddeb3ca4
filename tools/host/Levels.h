#pragma once

#include <vector>

#include "Signals.h"

namespace qvhost
{
struct ChannelLevel
{
  double peak = 0.0; // largest absolute sample
  double rms = 0.0;
};

std::vector<ChannelLevel> MeasureLevels(const PlanarAudio& audio);
// 20·log10(amplitude), -144 for silence.
double AmplitudeToDb(double amplitude);
} // namespace qvhost
