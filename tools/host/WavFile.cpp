/*
 * Moves audio between libsndfile and planar doubles: reading pulls interleaved frames and splits
 * them per channel, writing interleaves the channels and writes a 32-bit float WAV.
 */
#include "WavFile.h"

#include <sndfile.h>

#include <vector>

namespace qvhost
{
bool ReadAudioFile(const std::string& path, PlanarAudio& audio, double& sampleRate, std::string& error)
{
  SF_INFO info = {};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
  {
    // With no file handle, sf_strerror(nullptr) reports why the open failed.
    error = sf_strerror(nullptr);
    return false;
  }
  std::vector<double> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_double(file, interleaved.data(), info.frames);
  sf_close(file);
  // Channels are sized to the frames actually read, which can be fewer than info.frames.
  audio.assign(static_cast<size_t>(info.channels), std::vector<double>(static_cast<size_t>(got)));
  for (sf_count_t i = 0; i < got; ++i)
    for (int c = 0; c < info.channels; ++c)
      audio[static_cast<size_t>(c)][static_cast<size_t>(i)] = interleaved[static_cast<size_t>(i * info.channels + c)];
  sampleRate = info.samplerate;
  return true;
}

bool WriteWavFile(const std::string& path, const PlanarAudio& audio, double sampleRate, std::string& error)
{
  SF_INFO info = {};
  info.channels = static_cast<int>(audio.size());
  info.samplerate = static_cast<int>(sampleRate);
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
  {
    error = sf_strerror(nullptr);
    return false;
  }
  // The frame count comes from channel 0; audio with no channels writes zero frames.
  const size_t frames = audio.empty() ? 0 : audio[0].size();
  std::vector<double> interleaved(frames * audio.size());
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < audio.size(); ++c) interleaved[i * audio.size() + c] = audio[c][i];
  const sf_count_t written = sf_writef_double(file, interleaved.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  // Fewer frames written than requested is reported as a failure.
  if (written != static_cast<sf_count_t>(frames))
  {
    error = "short write to " + path;
    return false;
  }
  return true;
}
} // namespace qvhost
