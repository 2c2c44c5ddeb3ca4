// The audio-processor side of the adapter: set-up, buffers and the processing call.
#include <algorithm>
#include <cmath>

#include "framework/plug/HostLookup.h"
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Guard.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

using namespace Steinberg;
using qv::vst3::Guarded;

namespace
{
// Hosts that hand every bus's channels to the plug-in whatever the bus's state.
bool TreatsEveryBusAsConnected(EHost host)
{
  return host == kHostCakewalk || host == kHostAudacity;
}

// The host's per-channel sample pointers of a bus in the block's sample size; may be null.
void* const* HostChannels(const Vst::AudioBusBuffers& bus, bool is64)
{
  return is64 ? reinterpret_cast<void* const*>(bus.channelBuffers64) : reinterpret_cast<void* const*>(bus.channelBuffers32);
}
} // namespace

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  Tick_ui();
  return symbolicSampleSize == Vst::kSample32 || symbolicSampleSize == Vst::kSample64 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples()
{
  Tick_ui();
  return static_cast<uint32>(std::max(mPlug->GetLatency(), 0));
}

uint32 PLUGIN_API IPlugVST3::getTailSamples()
{
  Tick_ui();
  return Vst::kNoTail;
}

uint32 PLUGIN_API IPlugVST3::getProcessContextRequirements()
{
  return Vst::IProcessContextRequirements::kNeedTempo | Vst::IProcessContextRequirements::kNeedTransportState;
}

void IPlugVST3::AllocateBuffers_ui(int capacity)
{
  const int nIn = mPlug->MaxNChannels(kInput);
  const int nOut = mPlug->MaxNChannels(kOutput);
  const auto frames = static_cast<size_t>(capacity);
  mSilence.assign(frames, 0.0);
  mDiscard.assign(frames, 0.0);
  mConvertIn.assign(frames * static_cast<size_t>(nIn), 0.0);
  mConvertOut.assign(frames * static_cast<size_t>(nOut), 0.0);
  mInputPtrs.assign(static_cast<size_t>(nIn), nullptr);
  mOutputPtrs.assign(static_cast<size_t>(nOut), nullptr);
  mHostInputs.assign(static_cast<size_t>(nIn), nullptr);
  mHostOutputs.assign(static_cast<size_t>(nOut), nullptr);
  mNInputs = nIn;
  mNOutputs = nOut;
  mCapacity = capacity;
}

tresult PLUGIN_API IPlugVST3::setupProcessing(Vst::ProcessSetup& setup)
{
  Tick_ui();
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
  if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0 || setup.maxSamplesPerBlock <= 0) return kInvalidArgument;
  return Guarded([&] {
    AllocateBuffers_ui(std::min(static_cast<int>(setup.maxSamplesPerBlock), kMaxBlockCapacity));
    mPlug->SetSampleRate(setup.sampleRate);
    mPlug->SetBlockSize(setup.maxSamplesPerBlock);
    mPlug->SetRenderingOffline(setup.processMode == Vst::kOffline);
    mPlug->OnReset();
    return kResultOk;
  });
}

tresult PLUGIN_API IPlugVST3::setProcessing(TBool state)
{
  // Hosts may call this from the audio thread: no idle tick here.
  if (state) return kResultOk;
  return Guarded([&] {
    mPlug->OnReset();
    return kResultOk;
  });
}

void IPlugVST3::ApplyParameterChanges_rt(Vst::IParameterChanges* changes)
{
  if (!changes) return;
  const int32 nQueues = changes->getParameterCount();
  for (int32 q = 0; q < nQueues; ++q)
  {
    Vst::IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const Vst::ParamID id = queue->getParameterId();
    const int32 nPoints = queue->getPointCount();
    for (int32 p = 0; p < nPoints; ++p)
    {
      int32 offset = 0;
      Vst::ParamValue value = 0.0;
      if (queue->getPoint(p, offset, value) != kResultOk) continue;
      if (id == kBypassParamID)
      {
        mPlug->SetBypassed(value >= 0.5);
        continue;
      }
      if (id >= static_cast<Vst::ParamID>(mPlug->NParams())) break;
      mPlug->GetParam(static_cast<int>(id))->SetNormalized(std::clamp(value, 0.0, 1.0));
      mPlug->OnParamChange(static_cast<int>(id), kHost, offset);
    }
  }
}

void IPlugVST3::UpdateTimeInfo_rt(const Vst::ProcessContext* context)
{
  ITimeInfo info;
  if (context)
  {
    if (context->state & Vst::ProcessContext::kTempoValid) info.mTempo = context->tempo;
    info.mTransportIsRunning = (context->state & Vst::ProcessContext::kPlaying) != 0;
    info.mSamplePos = static_cast<double>(context->projectTimeSamples);
    if (context->state & Vst::ProcessContext::kProjectTimeMusicValid) info.mPPQPos = context->projectTimeMusic;
  }
  mPlug->SetTimeInfo(info);
}

void IPlugVST3::ConnectChannels_rt(ERoute direction, const Vst::AudioBusBuffers* buses, int nBuses, bool is64)
{
  std::vector<void*>& hostBuffers = direction == kInput ? mHostInputs : mHostOutputs;
  const std::vector<qv::vst3::Vst3Bus>& ownBuses = direction == kInput ? mAudioInputs : mAudioOutputs;
  const int nChannels = static_cast<int>(hostBuffers.size());
  std::fill(hostBuffers.begin(), hostBuffers.end(), nullptr);
  mPlug->SetChannelConnections(direction, 0, nChannels, false);
  const bool everyBus = TreatsEveryBusAsConnected(mPlug->GetHost());
  int first = 0;
  for (int b = 0; buses && b < nBuses && first < nChannels; ++b)
  {
    const Vst::AudioBusBuffers& bus = buses[b];
    const int count = std::max(bus.numChannels, 0);
    void* const* samples = HostChannels(bus, is64);
    // A bus without sample buffers is never connected: its channels cannot be read.
    const bool connected = samples && (everyBus || (b < static_cast<int>(ownBuses.size()) &&
                                                    ownBuses[static_cast<size_t>(b)].active.load(std::memory_order_relaxed)));
    for (int c = 0; c < count && first + c < nChannels; ++c)
    {
      void* buffer = connected ? samples[c] : nullptr;
      hostBuffers[static_cast<size_t>(first + c)] = buffer;
      if (buffer) mPlug->SetChannelConnections(direction, first + c, 1, true);
    }
    first += count;
  }
}

void IPlugVST3::ProcessBypassed_rt(const Vst::ProcessData& data, bool is64)
{
  const int n = data.numSamples;
  for (int c = 0; c < mNOutputs; ++c)
  {
    void* out = mHostOutputs[static_cast<size_t>(c)];
    if (!out) continue;
    void* in = c < mNInputs ? mHostInputs[static_cast<size_t>(c)] : nullptr;
    if (is64)
    {
      auto* dst = static_cast<double*>(out);
      if (!in) std::fill(dst, dst + n, 0.0);
      else if (in != out) std::copy(static_cast<const double*>(in), static_cast<const double*>(in) + n, dst);
    }
    else
    {
      auto* dst = static_cast<float*>(out);
      if (!in) std::fill(dst, dst + n, 0.0f);
      else if (in != out) std::copy(static_cast<const float*>(in), static_cast<const float*>(in) + n, dst);
    }
  }
}

void IPlugVST3::ProcessPart_rt(int offset, int nFrames, bool is64)
{
  const auto cap = static_cast<size_t>(mCapacity);
  for (int c = 0; c < mNInputs; ++c)
  {
    void* host = mHostInputs[static_cast<size_t>(c)];
    double*& ptr = mInputPtrs[static_cast<size_t>(c)];
    if (!host)
      ptr = mSilence.data();
    else if (is64)
      ptr = static_cast<double*>(host) + offset;
    else
    {
      ptr = mConvertIn.data() + cap * static_cast<size_t>(c);
      const float* src = static_cast<const float*>(host) + offset;
      std::copy(src, src + nFrames, ptr);
    }
  }
  for (int c = 0; c < mNOutputs; ++c)
  {
    void* host = mHostOutputs[static_cast<size_t>(c)];
    double*& ptr = mOutputPtrs[static_cast<size_t>(c)];
    if (!host)
      ptr = mDiscard.data();
    else if (is64)
      ptr = static_cast<double*>(host) + offset;
    else
      ptr = mConvertOut.data() + cap * static_cast<size_t>(c);
  }
  mPlug->ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), nFrames);
  if (is64) return;
  for (int c = 0; c < mNOutputs; ++c)
  {
    void* host = mHostOutputs[static_cast<size_t>(c)];
    if (!host) continue;
    const double* src = mOutputPtrs[static_cast<size_t>(c)];
    float* dst = static_cast<float*>(host) + offset;
    for (int i = 0; i < nFrames; ++i) dst[i] = static_cast<float>(src[i]);
  }
}

void IPlugVST3::SilenceExtraOutputs_rt(const Vst::ProcessData& data, bool is64)
{
  int first = 0;
  for (int b = 0; data.outputs && b < data.numOutputs; ++b)
  {
    const Vst::AudioBusBuffers& bus = data.outputs[b];
    const int count = std::max(bus.numChannels, 0);
    void* const* samples = HostChannels(bus, is64);
    for (int c = std::max(mNOutputs - first, 0); samples && c < count; ++c)
    {
      if (!samples[c]) continue;
      if (is64)
        std::fill(static_cast<double*>(samples[c]), static_cast<double*>(samples[c]) + data.numSamples, 0.0);
      else
        std::fill(static_cast<float*>(samples[c]), static_cast<float*>(samples[c]) + data.numSamples, 0.0f);
    }
    first += count;
  }
}

tresult PLUGIN_API IPlugVST3::process(Vst::ProcessData& data)
{
  if (mCapacity == 0) return kNotInitialized;
  const bool is64 = data.symbolicSampleSize == Vst::kSample64;
  if (!is64 && data.symbolicSampleSize != Vst::kSample32) return kInvalidArgument;
  return Guarded([&] {
    ApplyParameterChanges_rt(data.inputParameterChanges);
    UpdateTimeInfo_rt(data.processContext);
    ConnectChannels_rt(kInput, data.inputs, data.numInputs, is64);
    ConnectChannels_rt(kOutput, data.outputs, data.numOutputs, is64);
    if (data.numSamples <= 0) return kResultOk;
    if (mPlug->GetBypassed())
      ProcessBypassed_rt(data, is64);
    else
      for (int offset = 0; offset < data.numSamples; offset += mCapacity)
        ProcessPart_rt(offset, std::min(mCapacity, data.numSamples - offset), is64);
    SilenceExtraOutputs_rt(data, is64);
    return kResultOk;
  });
}
