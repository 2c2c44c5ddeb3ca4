// What only shows from inside the adapter: which hooks of the plug-in run, when, and with what.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "ComponentHandler.h"
#include "ParameterChanges.h"
#include "VstTestSupport.h"

using namespace Steinberg;

namespace
{
// Each test gets a fresh holder initialised under the test host's name with both main audio buses
// switched on; the plug-in's parameter-call list is then cleared so it holds only what the test
// itself causes.
class Adapter : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(holder.Initialize("qvhost"), kResultOk);
    holder.adapter->activateBus(Vst::kAudio, Vst::kInput, 0, true);
    holder.adapter->activateBus(Vst::kAudio, Vst::kOutput, 0, true);
    holder.plug->mParamCalls.clear();
  }
  // Prepares a realtime set-up with the given maximum block size, 32-bit samples and 48 kHz unless
  // told otherwise, and returns the adapter's answer so a test can assert on it.
  tresult Setup(int maxBlock, int sampleSize = Vst::kSample32, double rate = 48000.0)
  {
    Vst::ProcessSetup setup = {Vst::kRealtime, sampleSize, maxBlock, rate};
    return holder.adapter->setupProcessing(setup);
  }

  AdapterHolder holder;
  // These references are bound from holder during construction, so holder must stay declared above
  // them: members are initialised in declaration order.
  RecordingPlug& plug = *holder.plug;
  IPlugVST3& adapter = *holder.adapter;
};
} // namespace

TEST_F(Adapter, AutomationSetsEachPointThenRunsTheHandlerInOrder)
{
  ASSERT_EQ(Setup(64), kResultOk);
  qvhost::ParameterChanges changes;
  changes.AddPoint(0, 0, 0.25);   // Gain -6 dB
  changes.AddPoint(1, 5, 1.0);    // Mode High
  changes.AddPoint(0, 10, 0.75);  // Gain +6 dB
  changes.AddPoint(2, 3, 0.5);    // Count 5 (not automatable: the handler still hears it)
  changes.AddPoint(77, 0, 1.0);   // no such parameter
  TestBlock block(2, 2, 32, false);
  block.Data().inputParameterChanges = &changes;
  ASSERT_EQ(adapter.process(block.Data()), kResultOk);
  struct Expected
  {
    int idx, offset;
    double value;
  };
  // The handler calls come grouped by parameter, each parameter's points in offset order, not
  // merged by offset: parameter 2's point at offset 3 comes last. Values arrive in plain units, so
  // 0.25 becomes -6.0, and the point for id 77 produces no call.
  const Expected expected[] = {{0, 0, -6.0}, {0, 10, 6.0}, {1, 5, 2.0}, {2, 3, 5.0}};
  ASSERT_EQ(plug.mParamCalls.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(plug.mParamCalls[i].idx, expected[i].idx);
    EXPECT_EQ(plug.mParamCalls[i].source, kHost);
    EXPECT_EQ(plug.mParamCalls[i].offset, expected[i].offset);
    EXPECT_DOUBLE_EQ(plug.mParamCalls[i].value, expected[i].value);
  }
  // All 32 frames fit within the 64 prepared, so the plug-in runs once.
  EXPECT_EQ(plug.mBlocks, 1);
}

TEST_F(Adapter, TheControllerSideMovesTheParameterWithoutTheHandler)
{
  ASSERT_EQ(adapter.setParamNormalized(1, 0.0), kResultOk);
  // A controller-side set moves the value at once but is not host automation, so no handler call
  // is recorded.
  EXPECT_EQ(plug.GetParam(1)->Value(), 0.0);
  EXPECT_TRUE(plug.mParamCalls.empty());
}

TEST_F(Adapter, BypassCopiesWithoutCallingThePlugIn)
{
  ASSERT_EQ(Setup(64), kResultOk);
  // Runs in both sample sizes; each pass bypasses at offset 0 and checks that the output is a copy
  // of the input while the plug-in's block count does not move.
  for (bool is64 : {false, true})
  {
    qvhost::ParameterChanges changes;
    changes.AddPoint(IPlugVST3::kBypassParamID, 0, 1.0);
    TestBlock block(2, 2, 16, is64);
    block.FillInput(0, 0.5);
    block.FillInput(1, -0.5);
    block.Data().inputParameterChanges = &changes;
    const int blocksBefore = plug.mBlocks;
    ASSERT_EQ(adapter.process(block.Data()), kResultOk);
    EXPECT_TRUE(plug.GetBypassed());
    EXPECT_EQ(plug.mBlocks, blocksBefore);
    EXPECT_EQ(block.Out(0, 15), 0.5);
    EXPECT_EQ(block.Out(1, 0), -0.5);
    EXPECT_EQ(adapter.getParamNormalized(IPlugVST3::kBypassParamID), 1.0);
    // Switches bypass off again so that the next pass starts from an active effect and its bypass
    // point is a real change.
    adapter.setParamNormalized(IPlugVST3::kBypassParamID, 0.0);
  }
}

// A set-up resets once, starting processing does not reset, and stopping it resets once more; a
// zero maximum block or an unknown sample size is refused, and only the 32- and 64-bit sample
// sizes are offered.
TEST_F(Adapter, ResetsFollowSetupAndTheEndOfProcessing)
{
  const int before = plug.mResets;
  ASSERT_EQ(Setup(256, Vst::kSample64, 96000.0), kResultOk);
  EXPECT_EQ(plug.mResets, before + 1);
  EXPECT_EQ(plug.GetSampleRate(), 96000.0);
  EXPECT_EQ(plug.GetBlockSize(), 256);
  adapter.setProcessing(true);
  EXPECT_EQ(plug.mResets, before + 1);
  adapter.setProcessing(false);
  EXPECT_EQ(plug.mResets, before + 2);
  Vst::ProcessSetup offline = {Vst::kOffline, Vst::kSample32, 128, 44100.0};
  ASSERT_EQ(adapter.setupProcessing(offline), kResultOk);
  EXPECT_TRUE(plug.GetRenderingOffline());
  Vst::ProcessSetup broken = {Vst::kRealtime, Vst::kSample32, 0, 44100.0};
  EXPECT_NE(adapter.setupProcessing(broken), kResultOk);
  broken = {Vst::kRealtime, 7, 128, 44100.0};
  EXPECT_NE(adapter.setupProcessing(broken), kResultOk);
  EXPECT_EQ(adapter.canProcessSampleSize(Vst::kSample32), kResultTrue);
  EXPECT_EQ(adapter.canProcessSampleSize(Vst::kSample64), kResultTrue);
  EXPECT_EQ(adapter.canProcessSampleSize(2), kResultFalse);
}

// 1001 frames against a maximum of 100 are cut into ten blocks of 100 and one of 1, which makes 11
// calls with none larger than 100, and the last frame still comes through.
TEST_F(Adapter, BlocksNeverExceedThePreparedSize)
{
  ASSERT_EQ(Setup(100), kResultOk);
  TestBlock block(2, 2, 1001, true);
  block.FillInput(0, 1.0);
  ASSERT_EQ(adapter.process(block.Data()), kResultOk);
  EXPECT_EQ(plug.mLargestBlock, 100);
  EXPECT_EQ(plug.mBlocks, 11);
  EXPECT_EQ(block.Out(0, 1000), 1.0);
}

// Neither process nor setProcessing(false) runs idle work; each of the next three main-thread
// calls runs exactly one tick, which the pre-increment in each expectation counts.
TEST_F(Adapter, MainThreadCallsRunTheIdleWorkAndProcessingDoesNot)
{
  ASSERT_EQ(Setup(64), kResultOk);
  int idles = plug.mIdles;
  TestBlock block(2, 2, 16, false);
  adapter.process(block.Data());
  adapter.setProcessing(false);
  EXPECT_EQ(plug.mIdles, idles);
  adapter.getParameterCount();
  EXPECT_EQ(plug.mIdles, ++idles);
  adapter.getBusCount(Vst::kAudio, Vst::kInput);
  EXPECT_EQ(plug.mIdles, ++idles);
  adapter.setActive(true);
  EXPECT_EQ(plug.mIdles, ++idles);
}

// The hand-over work runs at main-thread calls: one idle tick that fails must not end it.
TEST(AdapterIdle, AFailedIdleTickDoesNotStopTheLaterOnes)
{
  // The first tick, during initialisation, throws; the count of 3 shows that initialisation and
  // the two later calls each still ran a tick.
  struct FailsOnFirstIdle : RecordingPlug
  {
    void OnIdle() override
    {
      RecordingPlug::OnIdle();
      if (mIdles == 1) throw std::runtime_error("idle work failed");
    }
  };
  auto* plug = new FailsOnFirstIdle();
  AdapterHolder holder(plug);
  ASSERT_EQ(holder.Initialize("qvhost"), kResultOk) << "the failure stays inside the plug-in";
  holder.adapter->getParameterCount();
  holder.adapter->getBusCount(Vst::kAudio, Vst::kInput);
  EXPECT_EQ(plug->mIdles, 3);
}

TEST_F(Adapter, EditsFromThePlugInReachTheHost)
{
  qvhost::ComponentHandler handler;
  ASSERT_EQ(adapter.setComponentHandler(&handler), kResultOk);
  plug.BeginInformHostOfParamChangeFromUI(1);
  plug.SendParameterValueFromUI(1, 0.5);
  plug.EndInformHostOfParamChangeFromUI(1);
  using Kind = qvhost::ComponentHandler::Kind;
  ASSERT_EQ(handler.Events().size(), 3u);
  EXPECT_EQ(handler.Events()[0].kind, Kind::kBegin);
  EXPECT_EQ(handler.Events()[1].kind, Kind::kPerform);
  EXPECT_EQ(handler.Events()[1].value, 0.5);
  EXPECT_EQ(handler.Events()[2].kind, Kind::kEnd);
  EXPECT_EQ(handler.Events()[2].id, 1u);
  // Detaches the handler before it goes out of scope at the end of the test.
  adapter.setComponentHandler(nullptr);
}

// A change of the state that no parameter edit shows marks the host's project as changed
// through IComponentHandler2; a host without it, or without any handler, is left alone.
TEST_F(Adapter, AStateChangeMarksTheProjectDirtyWhereTheHostOffersIt)
{
  // Sent with no handler set: the call must not fail, and nothing is recorded because no handler
  // exists yet.
  plug.InformHostOfStateChange();
  using Kind = qvhost::ComponentHandler::Kind;
  for (const bool offersHandler2 : {true, false})
  {
    SCOPED_TRACE(offersHandler2);
    qvhost::ComponentHandler handler(offersHandler2);
    ASSERT_EQ(adapter.setComponentHandler(&handler), kResultOk);
    plug.InformHostOfStateChange();
    // Detached before the events are read and before the local handler is destroyed.
    adapter.setComponentHandler(nullptr);
    using Events = std::vector<std::pair<Kind, double>>;
    Events events;
    for (const auto& e : handler.Events()) events.emplace_back(e.kind, e.value);
    const Events expected = offersHandler2 ? Events{{Kind::kDirty, 1.0}} : Events();
    EXPECT_EQ(events, expected);
  }
}

TEST_F(Adapter, ParameterObjectsLiveFromInitialiseToTerminate)
{
  EXPECT_EQ(adapter.getParameterCount(), 4);
  Vst::ParameterInfo info = {};
  ASSERT_EQ(adapter.getParameterInfo(2, info), kResultOk);
  EXPECT_EQ(info.flags, 0); // "Count" may not be automated
  EXPECT_EQ(info.stepCount, 10);
  EXPECT_EQ(info.unitId, 1); // group "A", first used by "Gain"
  adapter.terminate();
  EXPECT_EQ(adapter.getParameterCount(), 0);
  EXPECT_EQ(adapter.getBusCount(Vst::kAudio, Vst::kInput), 0);
}
