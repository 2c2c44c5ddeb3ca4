#include <thread>

#include "PlugFixture.h"

// Before the host prepares processing, the instance is complete for 44100 Hz.
TEST_F(PlugTest, AnUnpreparedInstanceIsDesignedFor44100Hz)
{
  EXPECT_EQ(plug->mMeter.mRefreshInterval, 735);
  EXPECT_EQ(plug->mMeter.mIdleRefreshInterval, 4410);
  EXPECT_EQ(plug->mMeter.mOverloadLeds[0].holdSamples, 13230);
  EXPECT_EQ(plug->mMeter.mOverloadLeds[1].holdSamples, 13230);
  EXPECT_EQ(plug->mMeter.mRedNeedles[0].holdSamples, 88200) << "2000 ms hold";
  EXPECT_DOUBLE_EQ(plug->mMeter.mSilenceThreshold, 1.000000000000319e-7);
}

struct GainMatchCase
{
  const char* what;
  int layout;
  double maxA, maxB, left, right;
  double expectLeft, expectRight;
};

TEST_F(PlugTest, GainMatchShiftsThePreGainsByTheLoudestReadout)
{
  const GainMatchCase cases[] = {
    {"dual: both from the right pre-gain", kLayoutDual, -6.0, -2.0, 1.0, 3.0, 5.0, 5.0},
    {"single: left only", kLayoutSingle, -6.0, -144.0, 1.0, 3.0, 7.0, 3.0},
    {"beyond the range: clamped", kLayoutSingle, -50.0, -144.0, 0.0, 0.0, 36.0, 0.0},
    {"nothing measured yet", kLayoutDual, -144.0, -144.0, 1.0, 3.0, 1.0, 3.0},
  };
  for (const GainMatchCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    SetUp();
    plug->GetParam(kGuiLayout)->Set(c.layout);
    plug->GetParam(kPreGainLeft)->Set(c.left);
    plug->GetParam(kPreGainRight)->Set(c.right);
    plug->OnParamReset(kReset);
    plug->mMeter.mMaxReadout[0] = c.maxA;
    plug->mMeter.mMaxReadout[1] = c.maxB;
    plug->mMeter.mResetRequested = false;

    EditFromUI(kGainMatch, 1);

    EXPECT_NEAR(Value(kPreGainLeft), c.expectLeft, 1e-9);
    EXPECT_NEAR(Value(kPreGainRight), c.expectRight, 1e-9);
    EXPECT_NEAR(plug->mPreGainLeft, c.expectLeft, 1e-9);
    EXPECT_NEAR(plug->mPreGainRight, c.expectRight, 1e-9);
    EXPECT_TRUE(plug->mMeter.mResetRequested.load()) << "a reset follows in every case";
    if (c.maxA > -144.0)
    {
      EXPECT_EQ(plug->mMeter.mMaxReadout[0].load(), -144.0);
    }
  }
}

// An automated "GainMatch" arrives on the audio thread; the host may only hear of the
// pre-gains it moves from the main thread, at the next idle tick.
// Starts an audio thread.
using HandOverThreads = PlugTest;

TEST_F(HandOverThreads, AutomatedGainMatchIsCarriedOutOnTheMainThread)
{
  plug->mMeter.mMaxReadout[0] = -4.0;
  plug->mMeter.mMaxReadout[1] = -8.0;

  std::thread audio([this] { Automate(kGainMatch, 1); });
  audio.join();

  EXPECT_EQ(plug->mGainMatch, 1) << "the mirror follows at once";
  EXPECT_EQ(Value(kPreGainLeft), 0.0);
  EXPECT_TRUE(host.events.empty()) << "nothing reaches the host from the audio thread";

  plug->OnIdleTick_ui();
  EXPECT_NEAR(Value(kPreGainLeft), 4.0, 1e-9);
  EXPECT_NEAR(Value(kPreGainRight), 4.0, 1e-9);
  EXPECT_EQ(host.KindsFor(kPreGainLeft), "bpe");
  EXPECT_EQ(host.KindsFor(kPreGainRight), "bpe");

  host.events.clear();
  plug->OnIdleTick_ui();
  EXPECT_TRUE(host.events.empty()) << "the hand-over is carried out once";
}

// Automation's reconfigurations are carried out by the block that follows it.
TEST_F(PlugTest, MeterModeChangeReconfiguresAndRequestsAReset)
{
  plug->mMeter.mResetRequested = false;
  Automate(kMeterMode, kModePeak);
  EXPECT_TRUE(plug->mMeter.mResetRequested.load());
  RunSilentBlock();
  EXPECT_EQ(plug->mMeter.mChannelMeters[0].type, 6) << "sample-peak channel";

  plug->mMeter.mResetRequested = false;
  Automate(kMeterMode, kModePeak);
  EXPECT_FALSE(plug->mMeter.mResetRequested.load()) << "an unchanged mode does nothing";
}

TEST_F(PlugTest, NeedleHoldTimeRedesignsBothRedNeedles)
{
  Automate(kNeedleHoldTime, 500);
  RunSilentBlock();
  EXPECT_EQ(plug->mMeter.mRedNeedles[0].holdSamples, 22050);
  EXPECT_EQ(plug->mMeter.mRedNeedles[1].holdSamples, 22050);
}
