/*
 * Tests the ProcessorChain functions: creating a list, appending processors, configuring,
 * processing blocks, lookup with a cursor, counting, and destroying. AffineProcessor writes a
 * known linear function of its input and logs every call into a shared vector. The tests can then
 * check processing results, the order in which processors are configured and called, and when they
 * are deleted. The ChainTest fixture creates the list in SetUp; Build appends processors,
 * configures the chain and clears the log, so each test sees only its own calls.
 */
#include "metering/ProcessingChain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes input * scale + offset on every channel it was told about, and records each call.
class AffineProcessor : public ChainProcessor
{
public:
  // The log is held by reference, so it must outlive the processor, whose destructor still writes
  // to it.
  AffineProcessor(std::string name, double scale, double offset, bool enabled, std::vector<std::string>& log)
    : mName(std::move(name)), mScale(scale), mOffset(offset), mEnabled(enabled), mLog(log)
  {
  }
  ~AffineProcessor() override { mLog.push_back(mName + " deleted"); }

  void Process(const double* const* inputs, double* const* outputs, int frames) override
  {
    mLog.push_back(mName + " process " + std::to_string(frames));
    // Loops over the configured channel count, not over however many arrays were passed. Before
    // SetChannelCount it is 0, so the processor writes nothing.
    for (int c = 0; c < mChannels; ++c)
    {
      for (int i = 0; i < frames; ++i)
        outputs[c][i] = inputs[c][i] * mScale + mOffset;
    }
  }
  void SetChannelCount(int channels) override
  {
    mChannels = channels;
    mLog.push_back(mName + " channels " + std::to_string(channels));
  }
  void SetIntegerSetting(int value) override { mLog.push_back(mName + " integer " + std::to_string(value)); }
  void SetRealSetting(double value) override { mLog.push_back(mName + " real " + std::to_string(value)); }
  bool IsEnabled() const override { return mEnabled; }

private:
  std::string mName;
  double mScale;
  double mOffset;
  bool mEnabled;
  int mChannels = 0;
  std::vector<std::string>& mLog;
};

// One AffineProcessor to append: output = input × scale + offset, run only if enabled.
struct StageSpec
{
  double scale;
  double offset;
  bool enabled;
};

class ChainTest : public ::testing::Test
{
protected:
  void SetUp() override { CreateProcessorList(mChain); }

  // Names the processors p0, p1, … in list order and configures them with integer setting 0 and
  // real setting 0.0. It then clears the log so that tests see only later calls.
  void Build(const std::vector<StageSpec>& stages, int channels)
  {
    for (size_t i = 0; i < stages.size(); ++i)
      AppendProcessor(mChain, std::make_unique<AffineProcessor>("p" + std::to_string(i), stages[i].scale,
                                                                stages[i].offset, stages[i].enabled, mLog));
    ConfigureChain(mChain, channels, 0, 0.0);
    mLog.clear();
  }

  std::vector<std::string> mLog; // outlives the chain, which logs its processors' deletion
  // Declared after mLog, so it is destroyed first, while its processors' destructors still have a
  // log to write to.
  ProcessorChain mChain;
};

struct ChainCase
{
  const char* name;
  std::vector<StageSpec> stages;
  // Left input 3, right input -1, traced through each enabled stage in order. Double then add one
  // gives 3·2+1 = 7 and -1·2+1 = -1; add one then double gives (3+1)·2 = 8 and 0.
  double expectedLeft;  // from an input of 3
  double expectedRight; // from an input of -1
};

TEST_F(ChainTest, StagesRunInListOrderSkippingDisabledOnes)
{
  constexpr double kLeftAsItWas = -5.0;
  // An empty chain copies input to output, but a chain whose processors are all disabled leaves
  // the outputs holding -5.
  const ChainCase cases[] = {
    {"empty chain copies", {}, 3.0, -1.0},
    {"double then add one", {{2.0, 0.0, true}, {1.0, 1.0, true}}, 7.0, -1.0},
    {"add one then double", {{1.0, 1.0, true}, {2.0, 0.0, true}}, 8.0, 0.0},
    {"disabled first", {{2.0, 0.0, false}, {1.0, 1.0, true}}, 4.0, 0.0},
    {"disabled middle", {{2.0, 0.0, true}, {10.0, 0.0, false}, {1.0, 1.0, true}}, 7.0, -1.0},
    {"disabled last", {{2.0, 0.0, true}, {1.0, 1.0, false}}, 6.0, -2.0},
    {"none enabled", {{2.0, 0.0, false}, {1.0, 1.0, false}}, kLeftAsItWas, kLeftAsItWas},
  };
  for (const auto& c : cases)
  {
    std::vector<std::string> log; // outlives the chain
    ProcessorChain chain;
    CreateProcessorList(chain);
    for (const auto& s : c.stages)
      AppendProcessor(chain, std::make_unique<AffineProcessor>("p", s.scale, s.offset, s.enabled, log));
    // Two channels, so both left and right pass through each processor.
    ConfigureChain(chain, 2, 0, 0.0);

    const int frames = 4;
    const std::vector<double> left(frames, 3.0), right(frames, -1.0);
    std::vector<double> outLeft(frames, kLeftAsItWas), outRight(frames, kLeftAsItWas);
    const double* inputs[] = {left.data(), right.data()};
    double* outputs[] = {outLeft.data(), outRight.data()};
    ProcessChain(chain, inputs, outputs, frames);

    EXPECT_EQ(outLeft, std::vector<double>(frames, c.expectedLeft)) << c.name;
    EXPECT_EQ(outRight, std::vector<double>(frames, c.expectedRight)) << c.name;
  }
}

TEST_F(ChainTest, OnlyTheChainsChannelCountIsProcessed)
{
  // The chain and its processor are configured for one channel, so the right output keeps its
  // initial zeros.
  Build({{1.0, 1.0, true}}, 1);
  const std::vector<double> left = {1.0, 2.0}, right = {3.0, 4.0};
  std::vector<double> outLeft(2, 0.0), outRight(2, 0.0);
  const double* inputs[] = {left.data(), right.data()};
  double* outputs[] = {outLeft.data(), outRight.data()};
  ProcessChain(mChain, inputs, outputs, 2);
  EXPECT_EQ(outLeft, (std::vector<double>{2.0, 3.0}));
  EXPECT_EQ(outRight, (std::vector<double>{0.0, 0.0}));
}

// A null input channel is never copied into the scratch buffers; the processor still reads that
// channel, and must see silence rather than whatever the allocation held.
TEST_F(ChainTest, NullInputChannelReadsAsSilence)
{
  // Offset 0.5 makes silence visible: a null right input read as zeros comes out as 0·1 + 0.5 =
  // 0.5.
  Build({{1.0, 0.5, true}}, 2);
  const std::vector<double> left(8, 1.0);
  std::vector<double> outLeft(8, 0.0), outRight(8, -1.0);
  const double* inputs[] = {left.data(), nullptr};
  double* outputs[] = {outLeft.data(), outRight.data()};
  ProcessChain(mChain, inputs, outputs, 8);
  EXPECT_EQ(outLeft, std::vector<double>(8, 1.5));
  EXPECT_EQ(outRight, std::vector<double>(8, 0.5));
}

TEST_F(ChainTest, EmptyChainSkipsNullChannels)
{
  // Configures two channels with no processors. A null input or output channel is skipped, so the
  // right output, whose input is null, keeps -1.
  ConfigureChain(mChain, 2, 0, 0.0);
  const std::vector<double> left = {1.0, 2.0, 3.0};
  std::vector<double> outRight(3, -1.0);
  const double* inputs[] = {left.data(), nullptr};
  double* outputs[] = {nullptr, outRight.data()};
  ProcessChain(mChain, inputs, outputs, 3);
  EXPECT_EQ(outRight, std::vector<double>(3, -1.0));
}

TEST_F(ChainTest, ConfigurePassesSettingsToEveryProcessorInOrder)
{
  // Built with 0 channels, then reconfigured. Every processor, disabled ones included, gets
  // channels, integer and real in that order, one processor after another. std::to_string writes
  // 0.25 as 0.250000.
  Build({{1.0, 0.0, true}, {1.0, 0.0, false}}, 0);
  ConfigureChain(mChain, 3, 7, 0.25);
  EXPECT_EQ(mChain.channelCount, 3);
  EXPECT_EQ(mChain.integerSetting, 7);
  EXPECT_EQ(mChain.realSetting, 0.25);
  const std::vector<std::string> expected = {"p0 channels 3", "p0 integer 7", "p0 real 0.250000",
                                             "p1 channels 3", "p1 integer 7", "p1 real 0.250000"};
  EXPECT_EQ(mLog, expected);
}

TEST_F(ChainTest, ProcessCallsEnabledProcessorsWithTheBlockLength)
{
  // The disabled middle processor is not called; both enabled ones get the full block length of 5.
  Build({{1.0, 0.0, true}, {1.0, 0.0, false}, {1.0, 0.0, true}}, 1);
  std::vector<double> in(5, 0.0), out(5, 0.0);
  const double* inputs[] = {in.data()};
  double* outputs[] = {out.data()};
  ProcessChain(mChain, inputs, outputs, 5);
  EXPECT_EQ(mLog, (std::vector<std::string>{"p0 process 5", "p2 process 5"}));
}

struct LookupCase
{
  int index;
  int expectedPosition;
};

TEST_F(ChainTest, GetProcessorClampsAndMovesTheCursor)
{
  std::vector<ChainProcessor*> added;
  for (int i = 0; i < 3; ++i)
  {
    auto processor = std::make_unique<AffineProcessor>("p", 1.0, 0.0, true, mLog);
    added.push_back(processor.get());
    // AppendProcessor returns the new count and leaves the cursor on the processor just appended.
    EXPECT_EQ(AppendProcessor(mChain, std::move(processor)), i + 1);
    EXPECT_EQ(mChain.processors->CursorIndex(), i);
  }
  // Visited in an order that walks the cursor both ways and across several steps.
  const LookupCase cases[] = {{5, 2}, {0, 0}, {2, 2}, {1, 1}, {-4, 0}, {3, 2}, {1, 1}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(GetProcessor(mChain, c.index), added[c.expectedPosition]) << "index " << c.index;
    EXPECT_EQ(mChain.processors->CursorIndex(), c.expectedPosition) << "index " << c.index;
  }
  EXPECT_EQ(ProcessorCount(mChain), 3);
}

TEST_F(ChainTest, EmptyOrMissingListHasNoProcessors)
{
  // On an empty list, lookup gives null and the cursor sits at -1.
  EXPECT_EQ(GetProcessor(mChain, 0), nullptr);
  EXPECT_EQ(mChain.processors->CursorIndex(), -1);
  // A null processor is not added, so the count stays 0.
  EXPECT_EQ(AppendProcessor(mChain, nullptr), 0);
  DestroyProcessorList(mChain);
  EXPECT_EQ(ProcessorCount(mChain), 0);
  EXPECT_EQ(GetProcessor(mChain, 0), nullptr);
}

TEST_F(ChainTest, DestroyDeletesEveryProcessor)
{
  Build({{1.0, 0.0, true}, {1.0, 0.0, false}, {1.0, 0.0, true}}, 1);
  DestroyProcessorList(mChain);
  // Destroying deletes the processors in list order.
  EXPECT_EQ(mLog, (std::vector<std::string>{"p0 deleted", "p1 deleted", "p2 deleted"}));
  EXPECT_EQ(ProcessorCount(mChain), 0);

  mLog.clear();
  // After the list is destroyed, appending still works and starts the count again at 1.
  EXPECT_EQ(AppendProcessor(mChain, std::make_unique<AffineProcessor>("q", 1.0, 0.0, true, mLog)), 1);
  // Creating the list again on a chain that still holds a processor deletes that processor.
  CreateProcessorList(mChain);
  EXPECT_EQ(mLog, (std::vector<std::string>{"q deleted"}));
  EXPECT_EQ(ProcessorCount(mChain), 0);
}

TEST(ChainGlobalFlag, StaysSetOnceSet)
{
  // There is no call to clear the flag, so the test checks only that setting it again leaves it
  // set.
  SetGlobalFlag();
  EXPECT_TRUE(GetGlobalFlag());
  SetGlobalFlag();
  EXPECT_TRUE(GetGlobalFlag());
}
} // namespace
