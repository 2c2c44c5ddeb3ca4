// Reconfiguration on the audio thread: at an unchanged sample rate neither a meter-mode or
// delay change nor the block processing touches the heap.
#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "support/AllocationCounter.h"

namespace
{

TEST(MeterAllocation, ReconfigurationAtTheSameRateAllocatesNothing)
{
  metertest::MeterRig rig(MeterSettings{}, 48000.0);
  const auto signal = metertest::Sine(1000.0, 0.5, 512.0 / 48000.0);
  std::vector<double> outL(signal.size()), outR(signal.size());
  double* in[2] = {const_cast<double*>(signal.data()), const_cast<double*>(signal.data())};
  double* out[2] = {outL.data(), outR.data()};

  qvtest::StartCountingAllocations();
  MeterSettings s;
  for (int layout : {kMeterLayoutSingle, kMeterLayoutDual})
    for (int mode = kMeterPeak; mode <= kMeterPpmEbu; ++mode)
      for (double delayMs : {0.0, 250.0, 1000.0})
      {
        s.mLayout = layout;
        s.mMeterMode = mode;
        s.mDelayMs = delayMs;
        ApplyMeterMode(*rig.state, s);
        DesignRedNeedles(*rig.state, 500.0);
        rig.state->mResetRequested.store(true);
        ProcessMeterBlock(*rig.state, s, MeterTransport{120.0, true}, in, out, 512, 2, 2);
        PaceDisplayRefresh(*rig.state, 512);
      }
  ApplyAudioSetup(*rig.state, s, 48000.0, 2048);
  EXPECT_EQ(qvtest::StopCountingAllocations(), 0);

  // A new sample rate is where the storage is sized, and the count sees it.
  qvtest::StartCountingAllocations();
  ApplyAudioSetup(*rig.state, s, 96000.0, 2048);
  EXPECT_GT(qvtest::StopCountingAllocations(), 0);
}

} // namespace
