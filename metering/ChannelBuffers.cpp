#include "metering/ChannelBuffers.h"

#include <algorithm>

ChannelBuffers::ChannelBuffers(int frames, int channels)
  : mSamples(static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(std::max(channels, 0)), 0.0),
    mChannels(static_cast<size_t>(std::max(channels, 0))), mFrames(std::max(frames, 0))
{
  for (size_t c = 0; c < mChannels.size(); ++c)
    mChannels[c] = mSamples.data() + c * static_cast<size_t>(mFrames);
}

ChannelBuffers AllocateChannelBuffers(int frames, int channels)
{
  return ChannelBuffers(frames, channels);
}

void CopyChannelBuffer(const double* source, double* destination, int count, int destinationIndex)
{
  if (!source || !destination || count <= 0)
    return;
  std::copy_n(source, count, destination + destinationIndex);
}

void CopyChannelBuffers(const double* const* source, double* const* destination, int frames, int channels,
                        int destinationOffset)
{
  if (!source || !destination)
    return;
  for (int c = 0; c < channels; ++c)
    CopyChannelBuffer(source[c], destination[c], frames, destinationOffset);
}

void ClearChannelBuffers(double* const* buffers, int frames, int channels)
{
  if (!buffers || frames <= 0)
    return;
  for (int c = 0; c < channels; ++c)
  {
    if (buffers[c])
      std::fill_n(buffers[c], frames, 0.0);
  }
}
