// The audio path allocates nothing: every heap allocation of the process is counted while
// blocks run through the real bundle (the module shares this executable's operator new).
#include <gtest/gtest.h>

#include <vector>

#include "Signals.h"
#include "VstTestSupport.h"
#include "support/AllocationCounter.h"

TEST(ProcessAllocation, TheCounterSeesTheModulesAllocations)
{
  // Creating an instance allocates inside the module: the counter must see it, or the
  // test below would prove nothing.
  qvtest::StartCountingAllocations();
  auto effect = MakeBundleEffect();
  EXPECT_GT(qvtest::StopCountingAllocations(), 0);
}

TEST(ProcessAllocation, BlocksAllocateNothing)
{
  auto effect = MakeBundleEffect();
  Steinberg::Vst::ParamID preGain = 0;
  ASSERT_TRUE(effect->FindParameter("PreGain Left", preGain));
  const int kMaxBlock = 512;
  const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kNoise, 48000.0, kMaxBlock, 2, 0.0, 0.5);
  std::vector<std::vector<double>> output(2, std::vector<double>(kMaxBlock));
  const double* in[2] = {input[0].data(), input[1].data()};
  double* out[2] = {output[0].data(), output[1].data()};
  for (int sampleSize : {Steinberg::Vst::kSample32, Steinberg::Vst::kSample64})
  {
    SCOPED_TRACE(sampleSize);
    std::string error;
    ASSERT_TRUE(effect->Prepare(48000.0, kMaxBlock, sampleSize, error)) << error;
    ASSERT_TRUE(effect->Process(in, out, kMaxBlock)); // first block outside the count
    qvtest::StartCountingAllocations();
    for (int block = 0; block < 200; ++block)
    {
      effect->QueueChange(preGain, block % 7, (block % 10) / 10.0);
      effect->SetTransport(block % 50 < 25, 120.0);
      effect->Process(in, out, 1 + (block * 37) % kMaxBlock);
    }
    EXPECT_EQ(qvtest::StopCountingAllocations(), 0);
  }
}

// Automation of every parameter that reconfigures the measuring state (or asks for a reset)
// is carried out on the audio thread without a single allocation, at every step of its
// range and at any point of a block.
TEST(ProcessAllocation, AutomatingEveryReconfiguringParameterAllocatesNothing)
{
  auto effect = MakeBundleEffect();
  const char* const titles[] = {"Meter Mode", "Delay", "Needle hold time", "Processing Mode",
                                "Processing Mode1", "Reset", "DAW Sync"};
  std::vector<Steinberg::Vst::ParamID> ids;
  for (const char* title : titles)
  {
    Steinberg::Vst::ParamID id = 0;
    ASSERT_TRUE(effect->FindParameter(title, id)) << title;
    ids.push_back(id);
  }
  const int kMaxBlock = 256;
  const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kNoise, 96000.0, kMaxBlock, 2, 0.0, 0.5);
  std::vector<std::vector<double>> output(2, std::vector<double>(kMaxBlock));
  const double* in[2] = {input[0].data(), input[1].data()};
  double* out[2] = {output[0].data(), output[1].data()};
  std::string error;
  ASSERT_TRUE(effect->Prepare(96000.0, kMaxBlock, Steinberg::Vst::kSample64, error)) << error;
  ASSERT_TRUE(effect->Process(in, out, kMaxBlock)); // first block outside the count
  qvtest::StartCountingAllocations();
  for (int block = 0; block < 160; ++block)
  {
    for (size_t p = 0; p < ids.size(); ++p)
      effect->QueueChange(ids[p], static_cast<Steinberg::int32>((block * 13 + p * 29) % kMaxBlock), ((block + p) % 9) / 8.0);
    effect->Process(in, out, kMaxBlock);
  }
  EXPECT_EQ(qvtest::StopCountingAllocations(), 0);
}
