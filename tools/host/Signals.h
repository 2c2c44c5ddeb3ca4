#pragma once

#include <string>
#include <vector>

namespace qvhost
{
enum class SignalKind { kSine, kNoise, kSilence, kBursts };

// Planar audio: one vector of samples per channel.
using PlanarAudio = std::vector<std::vector<double>>;

// "sine", "noise", "silence", "bursts"; false for another name.
bool ParseSignalKind(const std::string& name, SignalKind& kind);

// A test signal: a sine of `frequency` Hz at `amplitude`; white noise of that peak
// (fixed seed, so runs repeat); silence; or tone bursts (the sine, 0.5 s on, 0.5 s off).
PlanarAudio GenerateSignal(SignalKind kind, double sampleRate, int nFrames, int nChannels, double frequency, double amplitude);
} // namespace qvhost
