/*
 * Maps a signal name to a SignalKind and fills every channel with the same generated test signal,
 * sample by sample.
 */
#include "Signals.h"

#include <cmath>
#include <numbers>
#include <random>

namespace qvhost
{
bool ParseSignalKind(const std::string& name, SignalKind& kind)
{
  if (name == "sine") kind = SignalKind::kSine;
  else if (name == "noise") kind = SignalKind::kNoise;
  else if (name == "silence") kind = SignalKind::kSilence;
  else if (name == "bursts") kind = SignalKind::kBursts;
  else return false;
  return true;
}

PlanarAudio GenerateSignal(SignalKind kind, double sampleRate, int nFrames, int nChannels, double frequency, double amplitude)
{
  PlanarAudio audio(static_cast<size_t>(nChannels), std::vector<double>(static_cast<size_t>(nFrames), 0.0));
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
  // One period spans sampleRate samples with the first half sounding; at 48000 Hz samples 0 to
  // 23999 carry the sine and 24000 to 47999 are zero.
  const int burstPeriod = static_cast<int>(sampleRate); // 0.5 s on, 0.5 s off
  for (int i = 0; i < nFrames; ++i)
  {
    double v = 0.0;
    switch (kind)
    {
      case SignalKind::kSine: v = amplitude * std::sin(step * i); break;
      case SignalKind::kNoise: v = amplitude * uniform(random); break;
      case SignalKind::kSilence: break;
      case SignalKind::kBursts:
        // The sine phase follows step*i and is not reset when a burst starts; a period of 0 yields
        // silence.
        v = (burstPeriod > 0 && (i % burstPeriod) < burstPeriod / 2) ? amplitude * std::sin(step * i) : 0.0;
        break;
    }
    for (auto& channel : audio) channel[static_cast<size_t>(i)] = v;
  }
  return audio;
}
} // namespace qvhost
