/*
 * Carries the host-independent plug-in state: the parameter objects, preset slots, channel
 * configurations, per-channel connection flags and gesture flags. The constructor parses the
 * configurations before sizing the connection flags, because those sizes come from MaxNChannels.
 * Parameter, gesture and state-change calls reach the host only through mAPIHost, and do nothing
 * until SetAPIHost has supplied it. The saved state is one double per parameter in index order,
 * and UnserializeState reads it back in that same order.
 */
#include "framework/plug/IPlugBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/plug/ChildPrograms.h"
#include "framework/plug/HostLookup.h"

IPlugBase::IPlugBase(const IPlugConfig& config)
  : mConfig(config)
{
  // A negative count reserves nothing, and the loop below then adds no parameters.
  mParams.reserve(static_cast<size_t>(std::max(config.nParams, 0)));
  for (int i = 0; i < config.nParams; ++i) mParams.push_back(std::make_unique<IParam>());
  mParamInGesture.assign(mParams.size(), 0);
  mPresets.resize(static_cast<size_t>(std::max(config.nPresets, 0)));
  ParseChannelIOStr(config.channelIOStr, mIOConfigs);
  // This must come after ParseChannelIOStr, since MaxNChannels reads mIOConfigs. The
  // value-initialised flags start at 0, meaning not connected.
  mInputConnected = std::vector<std::atomic<uint8_t>>(static_cast<size_t>(MaxNChannels(kInput)));
  mOutputConnected = std::vector<std::atomic<uint8_t>>(static_cast<size_t>(MaxNChannels(kOutput)));
  mEditorWidth = config.plugWidth;
  mEditorHeight = config.plugHeight;
  SetHasUI(config.plugHasUI);
  SetEditorSizeLimits(config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight, config.plugMaxHeight);
}

IPlugBase::~IPlugBase() { ReapEndedChildren(); }

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const int nIn = MaxNChannels(kInput);
  const int nOut = MaxNChannels(kOutput);
  for (int c = 0; c < nOut; ++c)
  {
    // With 1 input and 2 outputs, output 0 copies input 0 and output 1 is silence.
    if (c < nIn)
      std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
    else
      std::fill(outputs[c], outputs[c] + nFrames, 0.0);
  }
}

bool IPlugBase::SerializeState(IByteChunk& chunk) const
{
  for (const auto& param : mParams)
  {
    const double v = param->Value();
    // The order and count must match UnserializeState exactly: one double per parameter, in index
    // order.
    chunk.Put(&v);
  }
  return true;
}

int IPlugBase::UnserializeState(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  for (auto& param : mParams)
  {
    double v = 0.0;
    pos = chunk.Get(&v, pos);
    // Parameters read before the failure keep their new values.
    if (pos < 0) return -1;
    param->Set(v);
  }
  // Each handler runs only after every parameter is set, so a handler sees the complete new state.
  OnParamReset(kPresetRecall);
  return pos;
}

void IPlugBase::OnRestoreState()
{
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, mParams[static_cast<size_t>(i)]->GetNormalized(), true);
}

IParam* IPlugBase::GetParam(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= NParams()) return nullptr;
  return mParams[static_cast<size_t>(paramIdx)].get();
}

const IParam* IPlugBase::GetParam(int paramIdx) const
{
  if (paramIdx < 0 || paramIdx >= NParams()) return nullptr;
  return mParams[static_cast<size_t>(paramIdx)].get();
}

void IPlugBase::OnParamReset(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i) OnParamChange(i, source, -1);
}

void IPlugBase::SetParameterValue(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  // The value is read back from the parameter rather than taken from the argument, so the host
  // gets what the parameter holds after Set.
  InformHostOfParamChange(paramIdx, param->GetNormalized());
}

void IPlugBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  // An invalid index returns before the handler could run with it.
  if (!GetParam(paramIdx)) return;
  SetParameterValue(paramIdx, normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
}

void IPlugBase::BeginInformHostOfParamChange(int paramIdx)
{
  // The gesture flag is set only for a valid index, but the call reaches the host either way.
  if (paramIdx >= 0 && paramIdx < NParams()) mParamInGesture[static_cast<size_t>(paramIdx)] = 1;
  if (mAPIHost) mAPIHost->BeginInformHostOfParamChange(paramIdx);
}

void IPlugBase::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  if (mAPIHost) mAPIHost->InformHostOfParamChange(paramIdx, normalizedValue);
}

void IPlugBase::EndInformHostOfParamChange(int paramIdx)
{
  if (paramIdx >= 0 && paramIdx < NParams()) mParamInGesture[static_cast<size_t>(paramIdx)] = 0;
  if (mAPIHost) mAPIHost->EndInformHostOfParamChange(paramIdx);
}

void IPlugBase::InformHostOfStateChange()
{
  if (mAPIHost) mAPIHost->InformHostOfStateChange();
}

bool IPlugBase::IsParamInGesture(int paramIdx) const
{
  return paramIdx >= 0 && paramIdx < NParams() && mParamInGesture[static_cast<size_t>(paramIdx)] != 0;
}

void IPlugBase::GetPluginVersionStr(std::string& out) const
{
  const int v = mConfig.vendorVersion;
  char text[32];
  // The version's upper 16 bits are the major number, then one byte each for minor and patch:
  // 0x00010203 gives "v1.2.3".
  std::snprintf(text, sizeof(text), "v%d.%d.%d", (v >> 16) & 0xFFFF, (v >> 8) & 0xFF, v & 0xFF);
  out = text;
}

bool IPlugBase::EditorResizeFromDelegate(int width, int height)
{
  return mAPIHost && mAPIHost->EditorResizeFromDelegate(width, height);
}

void IPlugBase::SetHost(const char* name, int version)
{
  mHost.store(LookUpHost(name), std::memory_order_relaxed);
  mHostVersion = version;
  // The host is stored before either hook runs, so both hooks can read GetHost and GetHostVersion.
  HostSpecificInit();
  OnHostIdentified();
}

int IPlugBase::MaxNBuses(ERoute direction, int* pConfigIdx) const
{
  int maxBuses = 0;
  int configIdx = -1;
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig& config = mIOConfigs[static_cast<size_t>(i)];
    const int n = static_cast<int>(direction == kInput ? config.mInputBusChannels.size() : config.mOutputBusChannels.size());
    // Using >= lets a later configuration win a tie. With no configurations the result is 0 and
    // the index -1.
    if (n >= maxBuses)
    {
      maxBuses = n;
      configIdx = i;
    }
  }
  if (pConfigIdx) *pConfigIdx = configIdx;
  return maxBuses;
}

int IPlugBase::MaxNChannels(ERoute direction) const
{
  int maxChannels = 0;
  for (const IOConfig& config : mIOConfigs)
  {
    const auto& buses = direction == kInput ? config.mInputBusChannels : config.mOutputBusChannels;
    int n = 0;
    // Totals add up the channel counts of all buses: "1.1-2" has 2 input channels on two buses.
    for (int c : buses) n += c;
    maxChannels = std::max(maxChannels, n);
  }
  return maxChannels;
}

void IPlugBase::SetChannelConnections(ERoute direction, int firstChannel, int nChannels, bool connected)
{
  auto& flags = direction == kInput ? mInputConnected : mOutputConnected;
  const int n = static_cast<int>(flags.size());
  // The range is clipped to existing channels: first -1 with 3 channels over 2 flags touches
  // channels 0 and 1.
  for (int c = std::max(firstChannel, 0); c < firstChannel + nChannels && c < n; ++c)
    flags[static_cast<size_t>(c)].store(connected ? 1 : 0, std::memory_order_relaxed);
}

int IPlugBase::NChannelsConnected(ERoute direction) const
{
  const auto& flags = direction == kInput ? mInputConnected : mOutputConnected;
  int n = 0;
  for (const auto& flag : flags) n += flag.load(std::memory_order_relaxed) != 0 ? 1 : 0;
  return n;
}

bool IPlugBase::IsChannelConnected(ERoute direction, int channel) const
{
  const auto& flags = direction == kInput ? mInputConnected : mOutputConnected;
  return channel >= 0 && channel < static_cast<int>(flags.size()) && flags[static_cast<size_t>(channel)].load(std::memory_order_relaxed) != 0;
}

void IPlugBase::OnIdleTick_ui()
{
  // Reaping comes before the re-entry check, so it still happens on a nested tick.
  ReapEndedChildren();
  if (mInIdle) return;
  // Cleared however OnIdle ends: an idle tick that failed once must not stop every later one.
  struct InIdle
  {
    bool& flag;
    explicit InIdle(bool& f) : flag(f) { flag = true; }
    ~InIdle() { flag = false; }
  } inIdle(mInIdle);
  OnIdle();
}

bool IPlugBase::ParseChannelIOStr(const char* text, std::vector<IOConfig>& out)
{
  out.clear();
  if (!text) return false;
  // Each configuration is "<in>-<out>", each side one or more bus channel counts joined by '.'.
  const char* p = text;
  while (*p)
  {
    while (*p == ' ') ++p;
    // Trailing blanks end the text here instead of adding an empty configuration.
    if (!*p) break;
    IOConfig config;
    std::vector<int>* side = &config.mInputBusChannels;
    while (*p && *p != ' ')
    {
      if (*p >= '0' && *p <= '9')
      {
        char* end = nullptr;
        side->push_back(static_cast<int>(std::strtol(p, &end, 10)));
        p = end;
      }
      else if (*p == '-')
      {
        // Any later '-' keeps writing to the outputs, and "-2" gives a configuration with no
        // inputs.
        side = &config.mOutputBusChannels;
        ++p;
      }
      else if (*p == '.')
      {
        ++p;
      }
      else
      {
        // Any other character stops parsing, and out keeps the configurations completed before it.
        return false;
      }
    }
    out.push_back(std::move(config));
  }
  // An empty or blank text gives false with no configurations.
  return !out.empty();
}
