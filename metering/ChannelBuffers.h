#pragma once

#include <vector>

// Multichannel sample buffers as an array of channel pointers, each to frames doubles, the shape
// that ChainProcessor::Process and the copy functions below take. Allocates; not for the audio thread.
class ChannelBuffers
{
public:
  ChannelBuffers(const ChannelBuffers&) = delete;
  ChannelBuffers& operator=(const ChannelBuffers&) = delete;
  ChannelBuffers(ChannelBuffers&&) = default;
  ChannelBuffers& operator=(ChannelBuffers&&) = default;

  double* const* Data() { return mChannels.data(); }
  const double* const* Data() const { return mChannels.data(); }
  int FrameCount() const { return mFrames; }
  int ChannelCount() const { return static_cast<int>(mChannels.size()); }

private:
  friend ChannelBuffers AllocateChannelBuffers(int frames, int channels);
  ChannelBuffers(int frames, int channels);

  std::vector<double> mSamples; // all channels, one after another
  std::vector<double*> mChannels;
  int mFrames;
};

// channels arrays of frames samples, all 0 (negative counts are taken as 0). The storage is freed
// when the object goes.
ChannelBuffers AllocateChannelBuffers(int frames, int channels);

// For each of channels channels whose source and destination pointers are both non-null, copies
// frames samples to the destination starting at destinationOffset. The caller guarantees the
// destination channels hold destinationOffset + frames samples.
void CopyChannelBuffers(const double* const* source, double* const* destination, int frames, int channels,
                        int destinationOffset);

// Copies count samples of one channel to destination[destinationIndex ..] when both are non-null.
void CopyChannelBuffer(const double* source, double* destination, int count, int destinationIndex);

// Sets frames samples of every non-null channel to 0.
void ClearChannelBuffers(double* const* buffers, int frames, int channels);
