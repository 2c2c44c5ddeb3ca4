/*
 * Tests the ChannelBuffers helpers. AllocateChannelBuffers clamps negative sizes to zero, fills
 * with zeros and keeps channels apart. CopyChannelBuffers takes arguments in the order sources,
 * destinations, frames, channels, destination offset, and skips null channels on either side.
 * CopyChannelBuffer copies one channel to an index and does nothing for non-positive counts or a
 * null source. ClearChannelBuffers zeroes leading frames.
 */
#include "metering/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double kUntouched = -1.0;

struct SizeCase
{
  int frames;
  int channels;
  int expectedFrames;
  int expectedChannels;
};

TEST(ChainBuffers, AllocationIsClearedAndSized)
{
  // Negative frame or channel counts come out as zero; a zero in one dimension leaves the other as
  // requested.
  const SizeCase cases[] = {{16, 2, 16, 2}, {1, 8, 1, 8}, {0, 3, 0, 3}, {5, 0, 5, 0}, {-4, 2, 0, 2}, {4, -1, 4, 0}};
  for (const auto& c : cases)
  {
    ChannelBuffers buffers = AllocateChannelBuffers(c.frames, c.channels);
    ASSERT_EQ(buffers.FrameCount(), c.expectedFrames);
    ASSERT_EQ(buffers.ChannelCount(), c.expectedChannels);
    for (int ch = 0; ch < buffers.ChannelCount(); ++ch)
    {
      for (int i = 0; i < buffers.FrameCount(); ++i)
        EXPECT_EQ(buffers.Data()[ch][i], 0.0) << "channel " << ch << ", frame " << i;
    }
    // Channels do not share samples.
    if (c.expectedChannels >= 2 && c.expectedFrames >= 1)
    {
      // Writing the last sample of channel 0 must not show up at the start of channel 1.
      buffers.Data()[0][c.expectedFrames - 1] = 1.0;
      EXPECT_EQ(buffers.Data()[1][0], 0.0);
    }
  }
}

TEST(ChainBuffers, CopyToOffsetSkipsNullChannels)
{
  const std::vector<double> a = {1.0, 2.0, 3.0}, b = {4.0, 5.0, 6.0}, c = {7.0, 8.0, 9.0};
  std::vector<double> outA(6, kUntouched), outC(6, kUntouched);
  const double* source[] = {a.data(), b.data(), c.data()};
  double* destination[] = {outA.data(), nullptr, outC.data()};
  // Three frames of three channels go to offset 2, so indices 2..4 are written and both ends stay
  // untouched. The null destination channel is skipped.
  CopyChannelBuffers(source, destination, 3, 3, 2);
  EXPECT_EQ(outA, (std::vector<double>{kUntouched, kUntouched, 1.0, 2.0, 3.0, kUntouched}));
  EXPECT_EQ(outC, (std::vector<double>{kUntouched, kUntouched, 7.0, 8.0, 9.0, kUntouched}));

  const double* sourceWithGap[] = {nullptr, b.data(), c.data()};
  // Channel 0's source is null, so outA receives only channel 1's first two frames, at offset 0.
  // outC then gets 7 and 8 over its first two elements.
  double* full[] = {outA.data(), outA.data(), outC.data()};
  CopyChannelBuffers(sourceWithGap, full, 2, 3, 0);
  EXPECT_EQ(outA, (std::vector<double>{4.0, 5.0, 1.0, 2.0, 3.0, kUntouched}));
  EXPECT_EQ(outC, (std::vector<double>{7.0, 8.0, 7.0, 8.0, 9.0, kUntouched}));
}

struct SingleCopyCase
{
  // count samples from the source, written starting at destination index index.
  int count;
  int index;
  std::vector<double> expected;
};

TEST(ChainBuffers, CopyOneChannelToIndex)
{
  const std::vector<double> source = {1.0, 2.0, 3.0};
  const SingleCopyCase cases[] = {
    {3, 0, {1.0, 2.0, 3.0, kUntouched, kUntouched}},
    {2, 3, {kUntouched, kUntouched, kUntouched, 1.0, 2.0}},
    {0, 1, {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}},
    {-2, 1, {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}},
  };
  for (const auto& c : cases)
  {
    std::vector<double> destination(5, kUntouched);
    CopyChannelBuffer(source.data(), destination.data(), c.count, c.index);
    EXPECT_EQ(destination, c.expected) << "count " << c.count << ", index " << c.index;
  }
  std::vector<double> destination(5, kUntouched);
  CopyChannelBuffer(nullptr, destination.data(), 3, 0);
  EXPECT_EQ(destination, std::vector<double>(5, kUntouched));
}

TEST(ChainBuffers, ClearSetsTheFirstFramesOfEveryChannel)
{
  std::vector<double> a(4, 3.0), b(4, 3.0);
  double* buffers[] = {a.data(), nullptr, b.data()};
  // The first three samples of each non-null channel become zero; the fourth keeps 3.0, and the
  // null channel is skipped.
  ClearChannelBuffers(buffers, 3, 3);
  EXPECT_EQ(a, (std::vector<double>{0.0, 0.0, 0.0, 3.0}));
  EXPECT_EQ(b, (std::vector<double>{0.0, 0.0, 0.0, 3.0}));
}
} // namespace
