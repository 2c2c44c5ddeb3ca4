// Current hosts send a process context only to a plug-in that asks for one. The effect asks
// for the tempo and the transport state, which is what DAW Sync reads, and nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Signals.h"
#include "VstTestSupport.h"
#include "core/Quarvel2.h"
#include "framework/vst3/PluginFactory.h"

using namespace Steinberg;

namespace
{
constexpr uint32 kTempoAndTransport =
  Vst::IProcessContextRequirements::kNeedTempo | Vst::IProcessContextRequirements::kNeedTransportState;
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 480;

// The product behind the same adapter as in the bundle, built in this process so that the
// test can read the meter, which no host interface shows.
class InProcessEffect
{
public:
  InProcessEffect()
  {
    mFactory = new qv::vst3::PluginFactory(PFactoryInfo(), nullptr);
    const PClassInfo2 info(FUID(1, 2, 3, 4).toTUID(), PClassInfo::kManyInstances, kVstAudioEffectClass, "Quarvel2",
                           0, "Fx", "", "", "");
    mFactory->RegisterClass(info, [](void*) -> FUnknown* {
      return static_cast<Vst::IAudioProcessor*>(new IPlugVST3(new Quarvel2()));
    });
    std::string error;
    mEffect = qvhost::HostEffect::Create(mFactory, "qvhost test", error);
    EXPECT_TRUE(mEffect) << error;
  }
  ~InProcessEffect()
  {
    mEffect.reset();
    mFactory->release();
  }
  InProcessEffect(const InProcessEffect&) = delete;
  InProcessEffect& operator=(const InProcessEffect&) = delete;

  qvhost::HostEffect& Host() { return *mEffect; }
  Quarvel2& Plug() { return *static_cast<Quarvel2*>(static_cast<IPlugVST3*>(mEffect->Component())->GetPlug()); }

private:
  qv::vst3::PluginFactory* mFactory = nullptr;
  std::unique_ptr<qvhost::HostEffect> mEffect;
};

void RunSignal(qvhost::HostEffect& effect, const qvhost::PlanarAudio& input)
{
  qvhost::PlanarAudio output(2, std::vector<double>(input[0].size()));
  const double* in[2] = {input[0].data(), input[1].data()};
  double* out[2] = {output[0].data(), output[1].data()};
  ASSERT_TRUE(effect.Process(in, out, static_cast<int>(input[0].size())));
}
} // namespace

TEST(ProcessContext, TheEffectAsksForTheTempoAndTheTransportStateThroughEitherInterface)
{
  auto effect = MakeBundleEffect();
  ASSERT_TRUE(effect);
  for (FUnknown* face : {static_cast<FUnknown*>(effect->Component()), static_cast<FUnknown*>(effect->Processor())})
  {
    void* obj = nullptr;
    ASSERT_EQ(face->queryInterface(Vst::IProcessContextRequirements::iid, &obj), kResultOk);
    auto* requirements = static_cast<Vst::IProcessContextRequirements*>(obj);
    EXPECT_EQ(requirements->getProcessContextRequirements(), kTempoAndTransport);
    requirements->release();
  }
  std::string error;
  ASSERT_TRUE(effect->Prepare(kSampleRate, kBlock, Vst::kSample32, error)) << error;
  EXPECT_EQ(effect->ContextRequirements(), kTempoAndTransport) << "the test host asked before activation";
}

struct TransportCase
{
  const char* what;
  bool dawSync;
  bool playingBefore;
  bool playingAfter;
  bool reset;
};

// A tone while the transport is in one state, then a block of silence in the next: only a
// transport start with "DAW Sync" On resets the meter, and a reset meter rests at once.
TEST(ProcessContext, DawSyncResetsTheMeterWhenTheHostStartsItsTransport)
{
  const TransportCase cases[] = {
    {"DAW Sync, transport starts", true, false, true, true},
    {"DAW Sync, transport keeps running", true, true, true, false},
    {"DAW Sync, transport stays stopped", true, false, false, false},
    {"DAW Sync Off, transport starts", false, false, true, false},
  };
  const auto tone = qvhost::GenerateSignal(qvhost::SignalKind::kSine, kSampleRate, 24000, 2, 1000.0, 0.5);
  const auto silence = qvhost::GenerateSignal(qvhost::SignalKind::kSilence, kSampleRate, kBlock, 2, 0.0, 0.0);
  for (const TransportCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    InProcessEffect effect;
    std::string error;
    ASSERT_TRUE(effect.Host().Prepare(kSampleRate, kBlock, Vst::kSample32, error)) << error;
    ASSERT_TRUE(effect.Host().SetParameterText("DAW Sync", c.dawSync ? "On" : "Off", error)) << error;
    effect.Host().SetTransport(c.playingBefore, 120.0);
    RunSignal(effect.Host(), tone);
    ASSERT_GT(effect.Plug().mMeter.mChannelMeters[0].needleOut.load(), 0.01) << "the tone was measured";

    effect.Host().SetTransport(c.playingAfter, 120.0);
    RunSignal(effect.Host(), silence);
    const double needle = effect.Plug().mMeter.mChannelMeters[0].needleOut.load();
    if (c.reset)
      EXPECT_EQ(needle, 0.0);
    else
      EXPECT_GT(needle, 0.0);
  }
}
