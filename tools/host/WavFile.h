#pragma once

#include <string>

#include "Signals.h"

namespace qvhost
{
// Reads any file libsndfile knows into planar doubles; false with `error` set on failure.
bool ReadAudioFile(const std::string& path, PlanarAudio& audio, double& sampleRate, std::string& error);
// Writes planar doubles as a WAV file (32-bit float samples).
bool WriteWavFile(const std::string& path, const PlanarAudio& audio, double sampleRate, std::string& error);
} // namespace qvhost
