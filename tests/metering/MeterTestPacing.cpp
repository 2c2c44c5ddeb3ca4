// Display-refresh pacing and the take-over of the host's sample rate and block size.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "MeterTestSupport.h"

namespace
{

TEST(MeterPacing, RefreshSequences)
{
  struct Case
  {
    const char* what;
    double sampleRate;
    int blockSize;
    bool idle;
    int blocks;
    const char* raised;
    int finalCounter;
  };
  const Case cases[] = {
    {"48 kHz, 512 frames: every 800 frames", 48000.0, 512, false, 8, "01011011", 96},
    {"44.1 kHz, 2048 frames: every block, once", 44100.0, 2048, false, 4, "1111", 107},
    {"idle: every 0.1 s", 48000.0, 512, true, 10, "0000000001", 320},
    {"30 Hz: interval of at least one frame", 30.0, 16, false, 3, "111", 0},
    {"5 Hz idle: interval of at least one frame", 5.0, 16, true, 2, "11", 0},
    {"empty blocks count nothing", 48000.0, 0, false, 3, "000", 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto state = std::make_unique<MeterState>();
    InitMeterState(*state, MeterSettings{});
    ApplyAudioSetup(*state, MeterSettings{}, c.sampleRate, c.blockSize);
    std::string raised;
    for (int b = 0; b < c.blocks; ++b)
    {
      state->mIdle = c.idle;
      PaceDisplayRefresh(*state, c.blockSize);
      raised += state->mDisplayRefreshPending.exchange(false, std::memory_order_acquire) ? '1' : '0';
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(c.idle ? state->mIdleRefreshCounter : state->mRefreshCounter, c.finalCounter);
    EXPECT_EQ(c.idle ? state->mRefreshCounter : state->mIdleRefreshCounter, 0);
  }
}

TEST(MeterPacing, AStateNotYetSizedStillPacesSafely)
{
  auto state = std::make_unique<MeterState>();
  PaceDisplayRefresh(*state, 512);
  EXPECT_TRUE(state->mDisplayRefreshPending.load());
  EXPECT_EQ(state->mRefreshCounter, 0);
}

TEST(MeterPacing, EachCounterKeepsItsValueWhileTheOtherRuns)
{
  auto state = std::make_unique<MeterState>();
  InitMeterState(*state, MeterSettings{});
  state->mIdle = false;
  PaceDisplayRefresh(*state, 500);
  state->mIdle = true;
  PaceDisplayRefresh(*state, 300);
  state->mIdle = false;
  PaceDisplayRefresh(*state, 200);
  EXPECT_EQ(state->mRefreshCounter, 700);
  EXPECT_EQ(state->mIdleRefreshCounter, 300);
  EXPECT_FALSE(state->mDisplayRefreshPending.load());
}

TEST(MeterAudioSetup, RedesignsOnlyForANewValidRateOrBlockSize)
{
  struct Step
  {
    double sampleRate;
    int blockSize;
    bool redesigned;
    double rateAfter;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Step steps[] = {
    {44100.0, 0, false, 44100.0}, {48000.0, 512, true, 48000.0}, {48000.0, 512, false, 48000.0},
    {48000.0, 1024, true, 48000.0}, {nan, 1024, false, 48000.0}, {inf, 256, false, 48000.0},
    {0.0, 256, false, 48000.0}, {-44100.0, 256, false, 48000.0}, {96000.0, 1024, true, 96000.0},
  };
  auto state = std::make_unique<MeterState>();
  InitMeterState(*state, MeterSettings{});
  // Before the host's set-up the meter runs at 44100 Hz.
  EXPECT_EQ(state->mRefreshInterval, 735);
  EXPECT_EQ(state->mIdleRefreshInterval, 4410);
  EXPECT_EQ(state->mOverloadLeds[0].holdSamples, 13230);
  for (const Step& s : steps)
  {
    SCOPED_TRACE(testing::Message() << s.sampleRate << " Hz, " << s.blockSize);
    state->mRefreshCounter = 100;
    EXPECT_EQ(ApplyAudioSetup(*state, MeterSettings{}, s.sampleRate, s.blockSize), s.redesigned);
    EXPECT_EQ(state->mSampleRate, s.rateAfter);
    EXPECT_EQ(state->mRefreshCounter, s.redesigned ? 0 : 100);
    EXPECT_EQ(state->mChannelMeters[1].sampleRate, s.rateAfter);
    EXPECT_EQ(state->mChannelMeters[1].delayA.capacity, static_cast<int>(s.rateAfter));
    EXPECT_EQ(state->mRefreshInterval, static_cast<int>(s.rateAfter / 60.0));
    EXPECT_EQ(state->mOverloadLeds[1].holdSamples, static_cast<int>(0.3 * s.rateAfter));
  }
}

} // namespace
