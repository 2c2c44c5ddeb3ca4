/*
 * Drives one VST3 effect the way a host would. Create obtains the first audio effect class as a
 * single component that also serves as processor and controller, initialises it and installs the
 * recording handler. The parameter helpers re-read the controller's list on each call and
 * translate titles and value texts into normalized values, queueing each change for the next
 * block. Prepare activates the main buses and starts processing. Process then splits audio into
 * blocks no larger than the prepared size, and ProcessBlock stages them as float at 32 bits and
 * advances the project position.
 */
#include "HostEffect.h"

#include <algorithm>
#include <cstring>

#include "framework/vst3/Vst3Strings.h"
#include "public.sdk/source/common/memorystream.h"

namespace qvhost
{
using namespace Steinberg;

std::unique_ptr<HostEffect> HostEffect::Create(IPluginFactory* factory, const std::string& hostName, std::string& error)
{
  if (!factory)
  {
    error = "no factory";
    return nullptr;
  }
  // From here on, returning null destroys the effect, and its destructor releases any interface
  // already obtained. terminate is skipped because mInitialized is still false.
  std::unique_ptr<HostEffect> effect(new HostEffect(hostName));
  for (int32 i = 0; i < factory->countClasses(); ++i)
  {
    PClassInfo info;
    // Classes outside the audio effect category are skipped, and the loop stops at the first
    // match.
    if (factory->getClassInfo(i, &info) != kResultOk || std::strcmp(info.category, kVstAudioEffectClass) != 0) continue;
    void* obj = nullptr;
    // If the first matching class cannot be created, the search ends here instead of trying a
    // later class.
    if (factory->createInstance(info.cid, Vst::IComponent::iid, &obj) != kResultOk || !obj)
    {
      error = "createInstance failed";
      return nullptr;
    }
    effect->mComponent = static_cast<Vst::IComponent*>(obj);
    break;
  }
  if (!effect->mComponent)
  {
    error = "no audio effect class";
    return nullptr;
  }
  void* obj = nullptr;
  // The processor and the controller are both queried from the same component. Each successful
  // query holds a reference that the destructor releases.
  if (effect->mComponent->queryInterface(Vst::IAudioProcessor::iid, &obj) == kResultOk)
    effect->mProcessor = static_cast<Vst::IAudioProcessor*>(obj);
  obj = nullptr;
  if (effect->mComponent->queryInterface(Vst::IEditController::iid, &obj) == kResultOk)
    effect->mController = static_cast<Vst::IEditController*>(obj);
  if (!effect->mProcessor || !effect->mController)
  {
    error = "the effect is not a single component with processor and controller";
    return nullptr;
  }
  if (effect->mComponent->initialize(&effect->mHost) != kResultOk)
  {
    error = "initialize failed";
    return nullptr;
  }
  effect->mInitialized = true;
  // The handler is installed only after initialize succeeded, and the destructor removes it before
  // calling terminate.
  effect->mController->setComponentHandler(&effect->mHandler);
  return effect;
}

HostEffect::~HostEffect()
{
  // Processing stops before the component is terminated, and the releases then run in reverse
  // order of acquisition.
  Stop();
  if (mController && mInitialized) mController->setComponentHandler(nullptr);
  if (mComponent && mInitialized) mComponent->terminate();
  if (mController) mController->release();
  if (mProcessor) mProcessor->release();
  if (mComponent) mComponent->release();
}

std::vector<ParamDesc> HostEffect::Parameters() const
{
  std::vector<ParamDesc> params;
  // Indices whose info cannot be read are skipped, so the list can be shorter than the parameter
  // count.
  for (int32 i = 0; i < mController->getParameterCount(); ++i)
  {
    Vst::ParameterInfo info = {};
    if (mController->getParameterInfo(i, info) != kResultOk) continue;
    ParamDesc desc;
    desc.id = info.id;
    desc.title = qv::vst3::UTF16ToUTF8(info.title, 128);
    desc.units = qv::vst3::UTF16ToUTF8(info.units, 128);
    desc.stepCount = info.stepCount;
    desc.defaultNormalized = info.defaultNormalizedValue;
    desc.flags = info.flags;
    desc.unitId = info.unitId;
    params.push_back(desc);
  }
  return params;
}

bool HostEffect::FindParameter(const std::string& title, Vst::ParamID& id) const
{
  // Titles are compared exactly. If two parameters share a title, the first in the controller's
  // order wins.
  for (const ParamDesc& desc : Parameters())
    if (desc.title == title)
    {
      id = desc.id;
      return true;
    }
  return false;
}

bool HostEffect::IsAutomatable(Vst::ParamID id) const
{
  for (const ParamDesc& desc : Parameters())
    if (desc.id == id)
      return (desc.flags & Vst::ParameterInfo::kCanAutomate) != 0;
  return false;
}

std::string HostEffect::ParamText(Vst::ParamID id, double normalized) const
{
  Vst::String128 text = {};
  // An id the controller rejects yields an empty string, which looks the same as an empty display
  // text.
  if (mController->getParamStringByValue(id, normalized, text) != kResultOk) return {};
  return qv::vst3::UTF16ToUTF8(text, 128);
}

bool HostEffect::SetParameterText(const std::string& title, const std::string& text, std::string& error)
{
  Vst::ParamID id = 0;
  if (!FindParameter(title, id))
  {
    error = "no parameter named \"" + title + "\"";
    return false;
  }
  Vst::String128 wide = {};
  qv::vst3::CopyToUTF16(text.c_str(), wide, 128);
  Vst::ParamValue value = 0.0;
  if (mController->getParamValueByString(id, wide, value) != kResultOk)
  {
    error = "\"" + text + "\" is not a value of \"" + title + "\"";
    return false;
  }
  // The controller is updated for display, and the same normalized value is queued at offset 0 so
  // the processor receives it in the next block.
  mController->setParamNormalized(id, value);
  QueueChange(id, 0, value);
  return true;
}

bool HostEffect::ApplySettings(const std::vector<std::pair<std::string, std::string>>& settings, std::string& error)
{
  bool throughState = false;
  for (const auto& [title, text] : settings)
  {
    // Pairs are applied in order, so a failure leaves the earlier pairs applied.
    if (!SetParameterText(title, text, error))
      return false;
    Vst::ParamID id = 0;
    // A single non-automatable parameter among the pairs is enough to require the state round trip
    // below.
    throughState |= FindParameter(title, id) && !IsAutomatable(id);
  }
  std::vector<char> state;
  // Saving and reloading the component state carries the controller-side settings into the
  // processor. The queued changes still wait for the next block.
  if (throughState && !(SaveState(state) && LoadState(state)))
  {
    error = "the settings could not be applied through the effect's state";
    return false;
  }
  return true;
}

void HostEffect::QueueChange(Vst::ParamID id, int32 offset, double normalized)
{
  mChanges.AddPoint(id, offset, normalized);
}

bool HostEffect::Prepare(double sampleRate, int maxBlockSize, int symbolicSampleSize, std::string& error)
{
  // Preparing again first stops processing, so a new rate or block size can be set up.
  Stop();
  mNumIn = 0;
  mNumOut = 0;
  Vst::BusInfo info = {};
  // Only bus 0 in each direction is used. If there is no bus, or its info cannot be read, that
  // direction has zero channels and stays inactive.
  if (mComponent->getBusCount(Vst::kAudio, Vst::kInput) > 0 &&
      mComponent->getBusInfo(Vst::kAudio, Vst::kInput, 0, info) == kResultOk)
    mNumIn = info.channelCount;
  if (mComponent->getBusCount(Vst::kAudio, Vst::kOutput) > 0 &&
      mComponent->getBusInfo(Vst::kAudio, Vst::kOutput, 0, info) == kResultOk)
    mNumOut = info.channelCount;
  if (mNumIn > 0) mComponent->activateBus(Vst::kAudio, Vst::kInput, 0, true);
  if (mNumOut > 0) mComponent->activateBus(Vst::kAudio, Vst::kOutput, 0, true);
  if (mProcessor->canProcessSampleSize(symbolicSampleSize) != kResultTrue)
  {
    error = "sample size not supported";
    return false;
  }
  Vst::ProcessSetup setup = {Vst::kRealtime, symbolicSampleSize, maxBlockSize, sampleRate};
  if (mProcessor->setupProcessing(setup) != kResultOk)
  {
    error = "setupProcessing failed";
    return false;
  }
  mSampleSize = symbolicSampleSize;
  mMaxBlock = maxBlockSize;
  // Each staging area is one contiguous block with channel c at c * maxBlockSize. For example, 2
  // channels at 512 frames take 1024 floats. Sizing them here keeps Process from allocating.
  mFloatIn.assign(static_cast<size_t>(mNumIn * maxBlockSize), 0.0f);
  mFloatOut.assign(static_cast<size_t>(mNumOut * maxBlockSize), 0.0f);
  mIn32.assign(static_cast<size_t>(mNumIn), nullptr);
  mOut32.assign(static_cast<size_t>(mNumOut), nullptr);
  mIn64.assign(static_cast<size_t>(mNumIn), nullptr);
  mOut64.assign(static_cast<size_t>(mNumOut), nullptr);
  // One double is enough, because an empty block never reads or writes through it.
  mScratch64.assign(1, 0.0);
  mContext = {};
  mContext.sampleRate = sampleRate;
  mPosition = 0;
  mContextRequirements = 0;
  void* obj = nullptr;
  // The requirements are read once, before activation. A plug-in without this interface gets no
  // process context at all.
  if (mComponent->queryInterface(Vst::IProcessContextRequirements::iid, &obj) == kResultOk && obj)
  {
    auto* requirements = static_cast<Vst::IProcessContextRequirements*>(obj);
    mContextRequirements = requirements->getProcessContextRequirements();
    requirements->release();
  }
  mComponent->setActive(true);
  mProcessor->setProcessing(true);
  mActive = true;
  return true;
}

void HostEffect::Stop()
{
  if (!mActive) return;
  mProcessor->setProcessing(false);
  mComponent->setActive(false);
  mActive = false;
}

void HostEffect::SetTransport(bool playing, double tempo)
{
  // kTempoValid is always set here. ProcessBlock clears it, and kPlaying too, for a plug-in that
  // did not ask for them.
  mContext.state = (playing ? static_cast<uint32>(Vst::ProcessContext::kPlaying) : 0u) | Vst::ProcessContext::kTempoValid;
  mContext.tempo = tempo;
}

bool HostEffect::Process(const double* const* inputs, double* const* outputs, int nFrames)
{
  if (!mActive) return false;
  // An empty block still carries the queued parameter changes, as hosts flush them.
  if (nFrames <= 0) return ProcessBlock(inputs, outputs, 0, 0);
  // For example, 1200 frames at a prepared size of 512 run as blocks of 512, 512 and 176 at
  // offsets 0, 512 and 1024. Queued changes reach only the first block, and a failing block stops
  // the rest.
  for (int offset = 0; offset < nFrames; offset += mMaxBlock)
    if (!ProcessBlock(inputs, outputs, offset, std::min(mMaxBlock, nFrames - offset))) return false;
  return true;
}

bool HostEffect::ProcessBlock(const double* const* inputs, double* const* outputs, int offset, int nFrames)
{
  const auto cap = static_cast<size_t>(mMaxBlock);
  Vst::AudioBusBuffers in;
  Vst::AudioBusBuffers out;
  in.numChannels = mNumIn;
  out.numChannels = mNumOut;
  if (mSampleSize == Vst::kSample64)
  {
    for (int c = 0; c < mNumIn; ++c)
      mIn64[static_cast<size_t>(c)] = nFrames > 0 ? const_cast<double*>(inputs[c]) + offset : mScratch64.data();
    for (int c = 0; c < mNumOut; ++c) mOut64[static_cast<size_t>(c)] = nFrames > 0 ? outputs[c] + offset : mScratch64.data();
    in.channelBuffers64 = mIn64.data();
    out.channelBuffers64 = mOut64.data();
  }
  else
  {
    for (int c = 0; c < mNumIn; ++c)
    {
      float* dst = mFloatIn.data() + cap * static_cast<size_t>(c);
      // At 32 bits the input is converted into staging, the output is produced into staging, and
      // the result is copied back after process.
      for (int i = 0; i < nFrames; ++i) dst[i] = static_cast<float>(inputs[c][offset + i]);
      mIn32[static_cast<size_t>(c)] = dst;
    }
    for (int c = 0; c < mNumOut; ++c) mOut32[static_cast<size_t>(c)] = mFloatOut.data() + cap * static_cast<size_t>(c);
    in.channelBuffers32 = mIn32.data();
    out.channelBuffers32 = mOut32.data();
  }
  // The position counts every frame processed since Prepare, so successive blocks report
  // contiguous project time.
  mContext.projectTimeSamples = mPosition;
  using Requirements = Vst::IProcessContextRequirements;
  // The requirements trim a copy, so the stored transport stays intact for later blocks.
  Vst::ProcessContext context = mContext;
  if (!(mContextRequirements & Requirements::kNeedTempo)) context.state &= ~static_cast<uint32>(Vst::ProcessContext::kTempoValid);
  if (!(mContextRequirements & Requirements::kNeedTransportState)) context.state &= ~static_cast<uint32>(Vst::ProcessContext::kPlaying);
  Vst::ProcessData data;
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = mSampleSize;
  data.numSamples = nFrames;
  data.numInputs = mNumIn > 0 ? 1 : 0;
  data.numOutputs = mNumOut > 0 ? 1 : 0;
  data.inputs = &in;
  data.outputs = &out;
  data.inputParameterChanges = &mChanges;
  data.processContext = mContextRequirements != 0 ? &context : nullptr;
  const bool ok = mProcessor->process(data) == kResultOk;
  // Changes are cleared even when process fails, so each queued change is delivered at most once.
  mChanges.Clear();
  mPosition += nFrames;
  if (mSampleSize != Vst::kSample64)
    for (int c = 0; c < mNumOut; ++c)
      for (int i = 0; i < nFrames; ++i) outputs[c][offset + i] = mOut32[static_cast<size_t>(c)][i];
  return ok;
}

bool HostEffect::SaveState(std::vector<char>& out) const
{
  MemoryStream stream;
  // The bytes are copied out of the memory stream before the stream is destroyed.
  if (mComponent->getState(&stream) != kResultOk) return false;
  out.assign(stream.getData(), stream.getData() + stream.getSize());
  return true;
}

bool HostEffect::LoadState(const std::vector<char>& in)
{
  MemoryStream stream(const_cast<char*>(in.data()), static_cast<TSize>(in.size()));
  return mComponent->setState(&stream) == kResultOk;
}
} // namespace qvhost
