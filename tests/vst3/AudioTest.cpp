// Audio through the real bundle: untouched at default settings, in every sample size and
// block size, whatever order of set-up calls the host chooses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Signals.h"
#include "VstTestSupport.h"

using namespace Steinberg;

namespace
{
// Rate used by every test here that does not name its own.
constexpr double kSampleRate = 48000.0;

// Runs noise through the effect and checks that every sample came out as it went in
// (after the host's own conversion to 32 bits where it uses them).
void ExpectPassThrough(qvhost::HostEffect& effect, int nFrames, bool is64)
{
  const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kNoise, kSampleRate, nFrames, 2, 1000.0, 0.7);
  // Pre-filled with 9.0 so that any frame the effect never writes fails the exact comparison
  // below.
  qvhost::PlanarAudio output(2, std::vector<double>(static_cast<size_t>(nFrames), 9.0));
  const double* in[2] = {input[0].data(), input[1].data()};
  double* out[2] = {output[0].data(), output[1].data()};
  ASSERT_TRUE(effect.Process(in, out, nFrames));
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < nFrames; ++i)
    {
      // Exact equality, with no tolerance: in 32-bit mode the expected value is the input rounded
      // to float and back, so only the host's own narrowing may change a sample.
      const double expected = is64 ? input[c][i] : static_cast<double>(static_cast<float>(input[c][i]));
      ASSERT_EQ(output[c][i], expected) << "channel " << c << " frame " << i;
    }
}

// Parameter ids are looked up by flag and by title; an id that is not found stays 0.
struct Ids
{
  Vst::ParamID bypass = 0;
  Vst::ParamID preGainLeft = 0;
};

Ids FindIds(const qvhost::HostEffect& effect)
{
  Ids ids;
  // If several parameters match, the last one wins.
  for (const auto& p : effect.Parameters())
  {
    if (p.flags & Vst::ParameterInfo::kIsBypass) ids.bypass = p.id;
    if (p.title == "PreGain Left") ids.preGainLeft = p.id;
  }
  return ids;
}
} // namespace

TEST(Audio, PassesThroughUntouchedAtDefaultSettings)
{
  auto effect = MakeBundleEffect();
  ASSERT_TRUE(effect);
  // The same effect is re-prepared for each of the 16 pairs of sample size and block size, from 1
  // frame up to 4096, and 5000 frames are run through after each.
  for (bool is64 : {false, true})
    for (int blockSize : {1, 2, 3, 17, 64, 512, 1000, 4096})
    {
      SCOPED_TRACE(testing::Message() << (is64 ? 64 : 32) << "-bit, block " << blockSize);
      std::string error;
      ASSERT_TRUE(effect->Prepare(kSampleRate, blockSize, is64 ? Vst::kSample64 : Vst::kSample32, error)) << error;
      ExpectPassThrough(*effect, 5000, is64);
    }
}

TEST(Audio, BlocksLargerThanPreparedAreProcessedWhole)
{
  for (bool is64 : {false, true})
    for (int prepared : {256, 20000})
    {
      SCOPED_TRACE(testing::Message() << (is64 ? 64 : 32) << "-bit, prepared " << prepared);
      auto effect = MakeBundleEffect();
      std::string error;
      ASSERT_TRUE(effect->Prepare(kSampleRate, prepared, is64 ? Vst::kSample64 : Vst::kSample32, error)) << error;
      // Half as large again plus 7 gives 391 frames for 256 prepared and 30007 for 20000. The
      // block goes straight to the processor, so the plug-in side must cope with more frames than
      // it was prepared for.
      const int nFrames = prepared * 3 / 2 + 7;
      TestBlock block(2, 2, nFrames, is64);
      for (int i = 0; i < nFrames; ++i)
      {
        block.SetInput(0, i, 0.5 * std::sin(0.01 * i));
        block.SetInput(1, i, -0.25);
      }
      ASSERT_EQ(effect->Processor()->process(block.Data()), kResultOk);
      for (int i = 0; i < nFrames; ++i)
      {
        // The output is compared with the block's own input, so exact equality holds in 32-bit
        // mode too.
        ASSERT_EQ(block.Out(0, i), block.In(0, i)) << i;
        ASSERT_EQ(block.Out(1, i), block.In(1, i)) << i;
      }
    }
}

TEST(Audio, ZeroFramesLeaveTheBuffersAlone)
{
  auto effect = MakeBundleEffect();
  std::string error;
  ASSERT_TRUE(effect->Prepare(kSampleRate, 64, Vst::kSample32, error)) << error;
  TestBlock block(2, 2, 0, false);
  block.FillInput(0, 1.0);
  // A block of zero frames must be accepted and must not write the output.
  ASSERT_EQ(effect->Processor()->process(block.Data()), kResultOk);
  EXPECT_EQ(block.Out(0, 0), 0.0);
  // Parameter changes of an empty block still arrive.
  Ids ids = FindIds(*effect);
  effect->QueueChange(ids.preGainLeft, 0, 1.0);
  // Null buffers with zero frames: only the queued change has anything to carry.
  ASSERT_TRUE(effect->Process(nullptr, nullptr, 0));
  EXPECT_EQ(effect->Controller()->getParamNormalized(ids.preGainLeft), 1.0);
}

TEST(Audio, BypassCopiesTheInputAndTheEffectRunsAgainAfterIt)
{
  auto effect = MakeBundleEffect();
  const Ids ids = FindIds(*effect);
  ASSERT_GT(ids.bypass, 41u);
  std::string error;
  ASSERT_TRUE(effect->Prepare(kSampleRate, 128, Vst::kSample64, error)) << error;
  ASSERT_TRUE(effect->SetParameterText("PreGain Left", "6", error)) << error;
  // 6 dB as a linear factor, about 1.995.
  const double gain = std::pow(10.0, 6.0 / 20.0);
  const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kSine, kSampleRate, 256, 2, 440.0, 0.25);
  const double* in[2] = {input[0].data(), input[1].data()};
  struct Step
  {
    double bypass;
    double expectedGain;
  };
  // Effect on, then bypassed, then on again: the last step shows that the effect comes back with
  // its 6 dB gain after a bypass.
  for (const Step& step : {Step{0.0, gain}, Step{1.0, 1.0}, Step{0.0, gain}})
  {
    SCOPED_TRACE(step.bypass);
    qvhost::PlanarAudio output(2, std::vector<double>(256, 0.0));
    double* out[2] = {output[0].data(), output[1].data()};
    effect->QueueChange(ids.bypass, 0, step.bypass);
    ASSERT_TRUE(effect->Process(in, out, 256));
    EXPECT_EQ(effect->Controller()->getParamNormalized(ids.bypass), step.bypass);
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(output[0][i], input[0][i] * step.expectedGain, 1e-12) << i;
    // While bypassed, the copy must be exact and not just within the 1e-12 tolerance above.
    if (step.bypass > 0.5)
    {
      for (int i = 0; i < 256; ++i) ASSERT_EQ(output[0][i], input[0][i]);
    }
  }
}

TEST(Audio, AHostThatNeverPreparesProcessingStillGetsItsAudio)
{
  auto effect = MakeBundleEffect();
  Vst::IComponent* component = effect->Component();
  // Only bus activation, setActive and setProcessing are called, with no setupProcessing, so the
  // effect must process 3000 frames per call in both sample sizes with whatever set-up it starts
  // with.
  component->activateBus(Vst::kAudio, Vst::kInput, 0, true);
  component->activateBus(Vst::kAudio, Vst::kOutput, 0, true);
  ASSERT_EQ(component->setActive(true), kResultOk);
  ASSERT_EQ(effect->Processor()->setProcessing(true), kResultOk);
  for (bool is64 : {false, true})
  {
    TestBlock block(2, 2, 3000, is64);
    block.FillInput(0, 0.125);
    block.FillInput(1, -0.375);
    ASSERT_EQ(effect->Processor()->process(block.Data()), kResultOk);
    EXPECT_EQ(block.Out(0, 2999), 0.125);
    EXPECT_EQ(block.Out(1, 0), -0.375);
  }
  effect->Processor()->setProcessing(false);
  component->setActive(false);
}

TEST(Audio, RepeatedActivationKeepsTheAudioUntouched)
{
  auto effect = MakeBundleEffect();
  const double rates[] = {44100.0, 48000.0, 96000.0, 44100.0, 22050.0};
  // Five rounds on one effect, with rates from the table, block sizes 256, 512, 1024, 256 and 512
  // from the shift, 64-bit samples on odd rounds, and a stop after each round.
  for (int round = 0; round < 5; ++round)
  {
    SCOPED_TRACE(round);
    std::string error;
    const bool is64 = round % 2 == 1;
    ASSERT_TRUE(effect->Prepare(rates[round], 256 << (round % 3), is64 ? Vst::kSample64 : Vst::kSample32, error)) << error;
    ExpectPassThrough(*effect, 2000, is64);
    effect->Stop();
  }
}

TEST(Audio, ADeactivatedInputBusSilencesTheOutputExceptWhereEveryBusCounts)
{
  struct Row
  {
    const char* host;
    bool silent;
  };
  // Input bus 0 is deactivated after Prepare; for the first two host names the output is then
  // silent, while for the last two the input still passes at 0.5.
  for (const Row& row : {Row{"qvhost", true}, Row{"REAPER", true}, Row{"Cakewalk", false}, Row{"Audacity", false}})
  {
    SCOPED_TRACE(row.host);
    auto effect = MakeBundleEffect(row.host);
    std::string error;
    ASSERT_TRUE(effect->Prepare(kSampleRate, 64, Vst::kSample32, error)) << error;
    effect->Component()->activateBus(Vst::kAudio, Vst::kInput, 0, false);
    TestBlock block(2, 2, 64, false);
    block.FillInput(0, 0.5);
    block.FillInput(1, 0.5);
    ASSERT_EQ(effect->Processor()->process(block.Data()), kResultOk);
    EXPECT_EQ(block.Out(0, 10), row.silent ? 0.0 : 0.5);
    EXPECT_EQ(block.Out(1, 63), row.silent ? 0.0 : 0.5);
  }
}

TEST(Audio, InterfacesMayBeReleasedInAnyOrder)
{
  // 0 component, 1 processor, 2 controller, 3 unit info.
  const int orders[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
  const FUID effectId(0xF2AEE70D, 0x00DE4F4E, 0x51784F56, 0x51783135);
  // Each row is a release order of the four interfaces, and every order is run on a fresh
  // instance.
  for (const auto& order : orders)
  {
    FUnknown* held[4] = {};
    void* obj = nullptr;
    // The instance is created through its component interface from the class id given above; the
    // three other interfaces are then queried from that component.
    ASSERT_EQ(Bundle().Factory()->createInstance(effectId.toTUID(), Vst::IComponent::iid, &obj), kResultOk);
    held[0] = static_cast<Vst::IComponent*>(obj);
    const TUID* iids[] = {&Vst::IAudioProcessor::iid.toTUID(), &Vst::IEditController::iid.toTUID(),
                          &Vst::IUnitInfo::iid.toTUID()};
    for (int i = 0; i < 3; ++i)
    {
      ASSERT_EQ(held[0]->queryInterface(*iids[i], &obj), kResultOk);
      held[i + 1] = static_cast<FUnknown*>(obj);
    }
    qvhost::HostApplication host("qvhost");
    auto* component = static_cast<Vst::IComponent*>(held[0]);
    // Initialise and terminate run before any release, so each release order is tried on an object
    // that went through a full life.
    ASSERT_EQ(component->initialize(&host), kResultOk);
    ASSERT_EQ(component->terminate(), kResultOk);
    for (int i = 0; i < 4; ++i) held[order[i]]->release();
  }
}

// The block's automation is applied before its audio: a pre-gain change queued at any offset
// inside a block acts on every frame of that block, and the linked right pre-gain stays put
// (the host's automation never links).
TEST(Audio, AutomationInsideABlockActsOnThatWholeBlock)
{
  auto effect = MakeBundleEffect();
  std::string error;
  ASSERT_TRUE(effect->Prepare(kSampleRate, 512, Vst::kSample64, error)) << error;
  const Ids ids = FindIds(*effect);
  const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kSine, kSampleRate, 512, 2, 1000.0, 0.25);
  qvhost::PlanarAudio output(2, std::vector<double>(512, 0.0));
  const double* in[2] = {input[0].data(), input[1].data()};
  double* out[2] = {output[0].data(), output[1].data()};

  ASSERT_TRUE(effect->Process(in, out, 512));
  // (6 + 36) / 72 = 0.5833 is the normalized value this test uses for +6 dB; it is queued at frame
  // 300 of the second block, after a first block with no change.
  effect->QueueChange(ids.preGainLeft, 300, (6.0 + 36.0) / 72.0); // +6 dB at frame 300
  ASSERT_TRUE(effect->Process(in, out, 512));

  const double gain = std::pow(10.0, 6.0 / 20.0);
  // Frames 0 and 299 lie before the change's offset yet must already carry the gain, while the
  // right channel stays exact.
  for (int i : {0, 299, 300, 511})
  {
    EXPECT_NEAR(output[0][i], input[0][i] * gain, 1e-12) << i;
    EXPECT_EQ(output[1][i], input[1][i]) << i;
  }
}

// The layout cannot be automated: a host carries it only in the project it saves. The test
// host's settings reach the audio path as a restored project does, so the single layout's one
// knob gains both channels while the dual layout leaves the right one alone.
TEST(Audio, SettingsThatAutomationDoesNotReachApplyThroughTheState)
{
  struct Case
  {
    const char* layout;
    double rightGain;
  };
  const double sixDb = std::pow(10.0, 6.0 / 20.0);
  for (const Case& c : {Case{"Single", sixDb}, Case{"Dual", 1.0}})
  {
    SCOPED_TRACE(c.layout);
    auto effect = MakeBundleEffect();
    ASSERT_TRUE(effect);
    std::string error;
    // The settings go in before Prepare, and the very first processed frames must already show
    // them.
    ASSERT_TRUE(effect->ApplySettings({{"PreGain Left", "6"}, {"GUI Layout", c.layout}}, error)) << error;
    ASSERT_TRUE(effect->Prepare(kSampleRate, 512, Vst::kSample64, error)) << error;
    const int nFrames = 2048;
    const auto input = qvhost::GenerateSignal(qvhost::SignalKind::kSine, kSampleRate, nFrames, 2, 1000.0, 0.25);
    qvhost::PlanarAudio output(2, std::vector<double>(static_cast<size_t>(nFrames)));
    const double* in[2] = {input[0].data(), input[1].data()};
    double* out[2] = {output[0].data(), output[1].data()};
    ASSERT_TRUE(effect->Process(in, out, nFrames));
    // Every one of the 2048 frames is checked within 1e-9, and the left channel is at 6 dB in both
    // layouts.
    for (int i = 0; i < nFrames; ++i)
    {
      ASSERT_NEAR(output[0][i], sixDb * input[0][i], 1e-9) << "left, frame " << i;
      ASSERT_NEAR(output[1][i], c.rightGain * input[1][i], 1e-9) << "right, frame " << i;
    }
  }
}

TEST(Audio, AnUnknownSettingIsRefusedByName)
{
  auto effect = MakeBundleEffect();
  ASSERT_TRUE(effect);
  std::string error;
  // The refusal must name the unknown setting in its error text.
  EXPECT_FALSE(effect->ApplySettings({{"No Such Knob", "1"}}, error));
  EXPECT_NE(error.find("No Such Knob"), std::string::npos);
}
