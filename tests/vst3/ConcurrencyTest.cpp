// The audio thread and the host's main thread at work on one instance of the real bundle
// at the same time, as in a host that restores states and changes parameters while audio
// plays. Run under ThreadSanitizer by ./test.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Signals.h"
#include "VstTestSupport.h"

using namespace Steinberg;

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 256;

using Settings = std::vector<std::pair<std::string, std::string>>;

// States of the instance with these settings, as a host keeps them in its project.
std::vector<std::vector<char>> MakeStates(const std::vector<Settings>& configurations)
{
  std::vector<std::vector<char>> states;
  auto source = MakeBundleEffect();
  std::string error;
  EXPECT_TRUE(source->Prepare(kSampleRate, kBlock, Vst::kSample64, error)) << error;
  for (const Settings& settings : configurations)
  {
    for (const auto& [title, text] : settings) EXPECT_TRUE(source->SetParameterText(title, text, error)) << error;
    source->Process(nullptr, nullptr, 0);
    EXPECT_TRUE(source->SaveState(states.emplace_back()));
  }
  return states;
}

Vst::ParamID Id(const qvhost::HostEffect& effect, const std::string& title)
{
  Vst::ParamID id = 0;
  EXPECT_TRUE(effect.FindParameter(title, id)) << title;
  return id;
}
} // namespace

// The audio thread processes blocks and automates Meter Mode, Delay and the hold time,
// while the main thread restores states of other modes, delays and layouts and switches the
// layout. Every block passes its audio untouched (the pre-gains stay at 0 dB), whether or
// not it met a reconfiguration, and the instance keeps working afterwards.
TEST(BundleThreads, AudioPassesWhileTheMainThreadRestoresStatesAndReconfigures)
{
  const auto states = MakeStates({
    {{"Meter Mode", "Peak"}, {"Delay", "250"}, {"GUI Layout", "Single"}, {"Needle hold time", "500"}},
    {{"Meter Mode", "EBU SL"}, {"Delay", "0"}, {"GUI Layout", "Dual"}, {"Needle hold time", "3000"}},
    {{"Meter Mode", "RMS"}, {"Delay", "1000"}, {"GUI Layout", "Single"}, {"Needle hold time", "0"}},
  });
  ASSERT_EQ(states.size(), 3u);

  auto effect = MakeBundleEffect();
  std::string error;
  ASSERT_TRUE(effect->Prepare(kSampleRate, kBlock, Vst::kSample64, error)) << error;
  const Vst::ParamID meterMode = Id(*effect, "Meter Mode");
  const Vst::ParamID delay = Id(*effect, "Delay");
  const Vst::ParamID holdTime = Id(*effect, "Needle hold time");
  const Vst::ParamID layout = Id(*effect, "GUI Layout");
  const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kNoise, kSampleRate, kBlock, 2, 0.0, 0.5);

  // The audio thread runs for as long as the main thread restores, so that every restore
  // meets blocks in flight.
  constexpr int kMinBlocks = 200;
  constexpr int kRestores = 150;
  std::atomic<bool> mainDone{false};
  int changedBlocks = 0;
  std::thread audio([&] {
    qvhost::PlanarAudio output(2, std::vector<double>(kBlock));
    const double* in[2] = {input[0].data(), input[1].data()};
    double* out[2] = {output[0].data(), output[1].data()};
    for (int block = 0; !mainDone.load() || block < kMinBlocks; ++block)
    {
      effect->QueueChange(meterMode, block % kBlock, (block % 8) / 7.0);
      effect->QueueChange(delay, (block * 7) % kBlock, (block % 5) / 10.0);
      effect->QueueChange(holdTime, (block * 3) % kBlock, (block % 4) / 4.0);
      if (!effect->Process(in, out, kBlock) || output != input) ++changedBlocks;
    }
  });
  for (int restore = 0; restore < kRestores; ++restore)
  {
    EXPECT_TRUE(effect->LoadState(states[static_cast<size_t>(restore) % states.size()]));
    effect->Controller()->setParamNormalized(layout, restore % 2);
  }
  mainDone.store(true);
  audio.join();
  EXPECT_EQ(changedBlocks, 0);

  // Both threads done: one more state and one more block behave as ever.
  ASSERT_TRUE(effect->LoadState(states[0]));
  std::vector<char> saved;
  ASSERT_TRUE(effect->SaveState(saved));
  EXPECT_EQ(saved, states[0]);
  qvhost::PlanarAudio output(2, std::vector<double>(kBlock));
  const double* in[2] = {input[0].data(), input[1].data()};
  double* out[2] = {output[0].data(), output[1].data()};
  ASSERT_TRUE(effect->Process(in, out, kBlock));
  EXPECT_EQ(output, input);
}
