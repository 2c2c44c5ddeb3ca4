// The buses the component offers, their negotiation, and which channels count as connected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VstTestSupport.h"
#include "framework/plug/HostLookup.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;

namespace
{
// Speaker arrangements are bit masks with one bit per speaker: kMono sets one bit and kStereo and
// kSurroundPair two each, so the last two have the same width but different speakers.
constexpr Vst::SpeakerArrangement kMono = 0x80000;
constexpr Vst::SpeakerArrangement kStereo = 0x3;
constexpr Vst::SpeakerArrangement kSurroundPair = 0x30; // Ls Rs

struct BusView
{
  std::string name;
  int channels;
  Vst::SpeakerArrangement arrangement;
};

// Reads the name, channel count and arrangement of bus 0; it uses EXPECT rather than ASSERT, so a
// failed query still returns the zeroed values and the test goes on.
BusView Bus(IPlugVST3* adapter, Vst::BusDirection dir)
{
  Vst::BusInfo info = {};
  EXPECT_EQ(adapter->getBusInfo(Vst::kAudio, dir, 0, info), kResultOk);
  Vst::SpeakerArrangement arrangement = 0;
  EXPECT_EQ(adapter->getBusArrangement(dir, 0, arrangement), kResultOk);
  return {Narrow(info.name), info.channelCount, arrangement};
}

// Empty vectors pass a count of 0, which is how a proposal of no buses is made.
tresult Propose(IPlugVST3* adapter, std::vector<Vst::SpeakerArrangement> ins, std::vector<Vst::SpeakerArrangement> outs)
{
  return adapter->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(), static_cast<int32>(outs.size()));
}

void ActivateMainBuses(IPlugVST3* adapter, bool input, bool output)
{
  adapter->activateBus(Vst::kAudio, Vst::kInput, 0, input);
  adapter->activateBus(Vst::kAudio, Vst::kOutput, 0, output);
}
} // namespace

// With the test host name and no proposal there is one stereo main bus each way, active by
// default, and no event buses.
TEST(Buses, BuiltFromTheWidestChannelConfiguration)
{
  AdapterHolder holder;
  ASSERT_EQ(holder.Initialize("qvhost"), kResultOk);
  IPlugVST3* a = holder.adapter;
  EXPECT_EQ(a->getBusCount(Vst::kAudio, Vst::kInput), 1);
  EXPECT_EQ(a->getBusCount(Vst::kAudio, Vst::kOutput), 1);
  EXPECT_EQ(a->getBusCount(Vst::kEvent, Vst::kInput), 0);
  EXPECT_EQ(a->getBusCount(Vst::kEvent, Vst::kOutput), 0);
  for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput})
  {
    Vst::BusInfo info = {};
    ASSERT_EQ(a->getBusInfo(Vst::kAudio, dir, 0, info), kResultOk);
    EXPECT_EQ(Narrow(info.name), dir == Vst::kInput ? "Input 1 (1-2)" : "Output 1 (1-2)");
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, Vst::kMain);
    EXPECT_EQ(info.flags, static_cast<uint32>(Vst::BusInfo::kDefaultActive));
    // Only bus index 0 exists in each direction; index 1 is refused both for info and for
    // activation.
    EXPECT_EQ(a->getBusInfo(Vst::kAudio, dir, 1, info), kInvalidArgument);
  }
  EXPECT_EQ(Bus(a, Vst::kInput).arrangement, kStereo);
  EXPECT_EQ(a->activateBus(Vst::kAudio, Vst::kInput, 1, true), kInvalidArgument);
}

TEST(Buses, ProposalsAreMatchedAgainstTheChannelConfigurations)
{
  struct Row
  {
    const char* host;
    std::vector<Vst::SpeakerArrangement> ins, outs;
    tresult answer;
    const char* inName;
    const char* outName;
    Vst::SpeakerArrangement arrangement; // of the input bus afterwards
  };
  // With the test host name, a matching mono, stereo or surround-pair proposal is taken and
  // renames and rearranges the buses; unequal widths, two inputs or no buses are refused and leave
  // stereo. The other host names get true for mono but keep stereo buses, and a mismatched
  // proposal is still refused.
  const Row rows[] = {
    {"qvhost", {kMono}, {kMono}, kResultTrue, "Input 1 (1-1)", "Output 1 (1-1)", kMono},
    {"qvhost", {kStereo}, {kStereo}, kResultTrue, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"qvhost", {kSurroundPair}, {kSurroundPair}, kResultTrue, "Input 1 (1-2)", "Output 1 (1-2)", kSurroundPair},
    {"qvhost", {kMono}, {kStereo}, kResultFalse, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"qvhost", {kStereo, kStereo}, {kStereo}, kResultFalse, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"qvhost", {}, {}, kResultFalse, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"Ardour", {kMono}, {kMono}, kResultTrue, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"Mixbus32C", {kMono}, {kMono}, kResultTrue, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"Mixbus", {kMono}, {kMono}, kResultTrue, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
    {"Ardour", {kMono}, {kStereo}, kResultFalse, "Input 1 (1-2)", "Output 1 (1-2)", kStereo},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(testing::Message() << row.host << " " << row.ins.size() << " in, " << row.outs.size() << " out");
    AdapterHolder holder;
    ASSERT_EQ(holder.Initialize(row.host), kResultOk);
    EXPECT_EQ(Propose(holder.adapter, row.ins, row.outs), row.answer);
    EXPECT_EQ(Bus(holder.adapter, Vst::kInput).name, row.inName);
    EXPECT_EQ(Bus(holder.adapter, Vst::kOutput).name, row.outName);
    EXPECT_EQ(Bus(holder.adapter, Vst::kInput).arrangement, row.arrangement);
    // No proposal, taken or not, adds or removes a bus.
    EXPECT_EQ(holder.adapter->getBusCount(Vst::kAudio, Vst::kInput), 1);
  }
}

TEST(Buses, NoChannelCountsAsConnectedBetweenANegotiationAndTheNextBlock)
{
  AdapterHolder holder;
  ASSERT_EQ(holder.Initialize("qvhost"), kResultOk);
  ActivateMainBuses(holder.adapter, true, true);
  TestBlock block(2, 2, 16, false);
  ASSERT_EQ(holder.adapter->process(block.Data()), kResultOk);
  EXPECT_EQ(holder.plug->NChannelsConnected(kInput), 2);
  EXPECT_EQ(holder.plug->NChannelsConnected(kOutput), 2);
  // A refused proposal, then a taken one, each made after a block; after either, both sides read 0
  // connected channels until the next block is processed.
  for (tresult expected : {kResultFalse, kResultTrue})
  {
    holder.adapter->process(block.Data());
    if (expected == kResultTrue)
      EXPECT_EQ(Propose(holder.adapter, {kStereo}, {kStereo}), kResultTrue);
    else
      EXPECT_EQ(Propose(holder.adapter, {kMono}, {kStereo}), kResultFalse);
    EXPECT_EQ(holder.plug->NChannelsConnected(kInput), 0);
    EXPECT_EQ(holder.plug->NChannelsConnected(kOutput), 0);
  }
}

TEST(Buses, ChannelsCountAsConnectedByTheHostsRule)
{
  // How the input bus's buffers are given: whole, as a null bus pointer, or with a null second
  // channel.
  enum Buffers { kGiven, kNullBus, kNullSecondChannel };
  struct Row
  {
    const char* host;
    bool inActive, outActive;
    Buffers inBuffers;
    int inChannels; // the host's channel count of the input bus this block
    int connectedIn, connectedOut;
  };
  // For the test host name, a channel counts only on an active bus, within the host's channel
  // count and with a buffer. The other two host names count channels on inactive buses too, but a
  // null bus still counts 0 inputs.
  const Row rows[] = {
    {"qvhost", true, true, kGiven, 2, 2, 2},
    {"qvhost", false, true, kGiven, 2, 0, 2},
    {"qvhost", true, false, kGiven, 2, 2, 0},
    {"qvhost", true, true, kGiven, 1, 1, 2},
    {"qvhost", true, true, kNullBus, 2, 0, 2},
    {"qvhost", true, true, kNullSecondChannel, 2, 1, 2},
    {"Cakewalk", false, false, kGiven, 2, 2, 2},
    {"Audacity", false, false, kGiven, 2, 2, 2},
    {"Cakewalk", true, true, kNullBus, 2, 0, 2},
    {"Audacity", false, false, kNullBus, 2, 0, 2},
  };
  for (bool is64 : {false, true})
    for (const Row& row : rows)
    {
      SCOPED_TRACE(testing::Message() << row.host << " in " << row.inActive << " out " << row.outActive << " buffers "
                                      << row.inBuffers << " channels " << row.inChannels << " 64-bit " << is64);
      AdapterHolder holder;
      ASSERT_EQ(holder.Initialize(row.host), kResultOk);
      ActivateMainBuses(holder.adapter, row.inActive, row.outActive);
      TestBlock block(2, 2, 32, is64);
      block.FillInput(0, 0.25);
      block.FillInput(1, -0.5);
      // The host may report fewer channels than the buffers hold; with 1, only the first input
      // counts.
      block.InBus().numChannels = row.inChannels;
      // Viewed as void** so that one line nulls channel 1 in whichever sample size the block uses.
      void** channels = is64 ? reinterpret_cast<void**>(block.InBus().channelBuffers64)
                             : reinterpret_cast<void**>(block.InBus().channelBuffers32);
      if (row.inBuffers == kNullSecondChannel) channels[1] = nullptr;
      // The 32- and 64-bit buffer pointers share a union in the SDK's AudioBusBuffers, so clearing
      // one clears the bus for both sizes.
      if (row.inBuffers == kNullBus) block.InBus().channelBuffers64 = nullptr;
      ASSERT_EQ(holder.adapter->process(block.Data()), kResultOk);
      EXPECT_EQ(holder.plug->mConnectedIn, row.connectedIn);
      EXPECT_EQ(holder.plug->mConnectedOut, row.connectedOut);
      // The default pass-through shows what the plug-in was given: a channel that is not
      // connected reads as silence.
      if (row.connectedOut == 2)
      {
        // Checked only when both outputs are connected: a connected first input gives 0.25, a
        // connected second gives -0.5, and any other channel reads 0.0.
        EXPECT_EQ(block.Out(0, 31), row.connectedIn >= 1 ? 0.25 : 0.0);
        EXPECT_EQ(block.Out(1, 31), row.connectedIn == 2 ? -0.5 : 0.0);
      }
    }
}
