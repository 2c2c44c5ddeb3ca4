/*
 * Measures each planar channel's peak absolute sample and RMS level, and converts amplitudes to
 * decibels with a floor for silence.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>

namespace qvhost
{
std::vector<ChannelLevel> MeasureLevels(const PlanarAudio& audio)
{
  std::vector<ChannelLevel> levels;
  for (const auto& channel : audio)
  {
    ChannelLevel level;
    double sum = 0.0;
    for (double v : channel)
    {
      level.peak = std::max(level.peak, std::fabs(v));
      sum += v * v;
    }
    // An empty channel keeps rms at 0 instead of dividing by zero; samples 3 and -4 give peak 4
    // and rms sqrt(25/2) ≈ 3.54.
    level.rms = channel.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(channel.size()));
    levels.push_back(level);
  }
  return levels;
}

double AmplitudeToDb(double amplitude)
{
  constexpr double kFloorAmplitude = 6.309573444801929e-8; // -144 dB
  return amplitude > kFloorAmplitude ? 20.0 * std::log10(amplitude) : -144.0;
}
} // namespace qvhost
