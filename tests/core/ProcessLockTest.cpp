// The audio thread never waits for the processing lock. The lock is held on purpose by a
// second thread: if ProcessBlock or an automated change waited for it, these tests would
// hang (and the test runner's time-out would fail them).
#include <cmath>
#include <functional>
#include <future>
#include <thread>

#include "PlugFixture.h"

namespace
{
using Signal = std::vector<std::vector<double>>;

// Holds a mutex on a thread of its own from construction to destruction, as the main
// thread does while it reconfigures the measuring state.
class HeldLock
{
public:
  explicit HeldLock(std::mutex& mutex)
  {
    std::promise<void> locked;
    std::future<void> isLocked = locked.get_future();
    mThread = std::thread([&mutex, locked = std::move(locked), release = mRelease.get_future()]() mutable {
      std::lock_guard<std::mutex> guard(mutex);
      locked.set_value();
      release.wait();
    });
    isLocked.wait();
  }
  ~HeldLock()
  {
    mRelease.set_value();
    mThread.join();
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

private:
  std::promise<void> mRelease;
  std::thread mThread;
};

// Two different tones riding on offsets, so that no sample comes near the silence threshold
// and left and right differ in every frame.
Signal Tones(int nFrames)
{
  Signal s(2, std::vector<double>(static_cast<size_t>(nFrames)));
  for (int i = 0; i < nFrames; ++i)
  {
    s[0][static_cast<size_t>(i)] = 0.3 + 0.25 * std::sin(0.05 * i);
    s[1][static_cast<size_t>(i)] = -0.2 + 0.15 * std::sin(0.011 * i + 1.0);
  }
  return s;
}

struct RoutingCase
{
  const char* what;
  int layout;
  int processingMode;
  int processingMode1;
  double preGainLeft;
  double preGainRight;
};

void Configure(Quarvel2& p, const RoutingCase& c)
{
  p.GetParam(kGuiLayout)->Set(c.layout);
  p.GetParam(kProcessingMode)->Set(c.processingMode);
  p.GetParam(kProcessingMode1)->Set(c.processingMode1);
  p.GetParam(kPreGainLeft)->Set(c.preGainLeft);
  p.GetParam(kPreGainRight)->Set(c.preGainRight);
  p.OnParamReset(kReset);
}
} // namespace

class ProcessLockThreads : public PlugTest
{
};

// A block that finds the lock held writes exactly the audio an ordinary block writes, in
// every routing, and leaves the measuring state alone.
TEST_F(ProcessLockThreads, ABlockThatFindsTheLockHeldWritesTheUsualAudioAndMeasuresNothing)
{
  const RoutingCase cases[] = {
    {"dual, left/right", kLayoutDual, 0, 0, 4.5, -7.0},
    {"dual, mid/side", kLayoutDual, 0, 1, 4.5, -7.0},
    {"single, stereo", kLayoutSingle, 0, 0, -3.0, 9.0},
    {"single, left", kLayoutSingle, 1, 0, -3.0, 9.0},
    {"single, right", kLayoutSingle, 2, 0, -3.0, 9.0},
    {"single, mid", kLayoutSingle, 3, 0, 6.0, 0.0},
    {"single, side", kLayoutSingle, 4, 0, 6.0, 0.0},
  };
  const Signal input = Tones(512);
  for (const RoutingCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    Quarvel2 measured;
    Quarvel2 skipped;
    Configure(measured, c);
    Configure(skipped, c);

    const Signal expected = RunBlock(measured, input);
    Signal output;
    {
      HeldLock held(skipped.mProcessingMutex);
      output = RunBlock(skipped, input);
    }

    EXPECT_EQ(output, expected);
    EXPECT_NE(output, input) << "the pre-gains were applied";
    EXPECT_GT(measured.mMeter.mChannelMeters[0].needleOut.load(), 0.0);
    EXPECT_EQ(skipped.mMeter.mChannelMeters[0].needleOut.load(), 0.0) << "nothing was measured";
    EXPECT_EQ(skipped.mMeter.mRedNeedles[0].value.load(), 0.0);
  }
}

struct ReconfigCase
{
  const char* what;
  int paramIdx;
  double value;
  std::function<bool(const MeterState&)> applied;
};

// Automation on the audio thread never waits for the lock either: the reconfiguration it
// asks for waits for the first block that gets the lock.
TEST_F(ProcessLockThreads, AutomationWhileTheLockIsHeldIsCarriedOutByTheNextBlockThatGetsIt)
{
  const ReconfigCase cases[] = {
    {"Meter Mode", kMeterMode, kModePeak, [](const MeterState& m) { return m.mChannelMeters[1].type == kChannelPeak; }},
    {"Delay", kDelay, 250.0, [](const MeterState& m) { return m.mChannelMeters[1].delayA.length == 11025; }},
    {"Needle hold time", kNeedleHoldTime, 500.0, [](const MeterState& m) { return m.mRedNeedles[1].holdSamples == 22050; }},
  };
  for (const ReconfigCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    SetUp();
    {
      HeldLock held(plug->mProcessingMutex);
      Automate(c.paramIdx, c.value);
      RunSilentBlock();
      EXPECT_FALSE(c.applied(plug->mMeter));
    }
    RunSilentBlock();
    EXPECT_TRUE(c.applied(plug->mMeter));
  }
}

// A host may stop processing (and so reset) from the audio thread: the reset does not wait
// for the lock either, and the next block that gets it takes up the new set-up.
TEST_F(ProcessLockThreads, AResetThatFindsTheLockHeldIsCarriedOutByTheNextBlockThatGetsIt)
{
  const double rate = plug->GetSampleRate() * 2.0;
  {
    HeldLock held(plug->mProcessingMutex);
    plug->SetSampleRate(rate);
    plug->OnReset();
    EXPECT_NE(plug->mMeter.mSampleRate, rate);
  }
  RunSilentBlock();
  EXPECT_EQ(plug->mMeter.mSampleRate, rate);
}

// A change from the editor reconfigures at once: the main thread may wait for a block.
TEST_F(ProcessLockThreads, EditorChangesReconfigureAtOnce)
{
  EditFromUI(kMeterMode, kModePeak);
  EXPECT_EQ(plug->mMeter.mChannelMeters[0].type, kChannelPeak);
  EditFromUI(kNeedleHoldTime, 500.0);
  EXPECT_EQ(plug->mMeter.mRedNeedles[0].holdSamples, 22050);
}
