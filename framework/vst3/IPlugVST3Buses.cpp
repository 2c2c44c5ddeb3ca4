// Buses of the component and their negotiation with the host.
#include <bit>
#include <cstring>

#include "framework/plug/HostLookup.h"
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Guard.h"
#include "framework/vst3/Vst3Strings.h"

using namespace Steinberg;
using qv::vst3::Guarded;
using qv::vst3::Vst3Bus;

namespace
{
// Hosts that keep the buses they have and only want to hear that a proposal fits.
bool KeepsOwnBuses(EHost host)
{
  // These hosts accept a fitting proposal but keep their bus lists, so the adapter does not
  // replace its own.
  return host == kHostArdour || host == kHostMixbus32C || host == kHostMixbus;
}

void AppendConfigBuses(std::vector<Vst3Bus>& buses, bool input, const std::vector<int>& channelCounts)
{
  // Each channel count becomes a speaker arrangement, and the buses are appended with both lists
  // side by side.
  std::vector<Vst::SpeakerArrangement> arrangements;
  for (int n : channelCounts) arrangements.push_back(qv::vst3::ArrangementForChannelCount(n));
  qv::vst3::AppendAudioBuses(buses, input, arrangements.data(), channelCounts.data(), static_cast<int>(channelCounts.size()));
}
} // namespace

void IPlugVST3::BuildAudioBuses_ui()
{
  mAudioInputs.clear();
  mAudioOutputs.clear();
  mEventInputs.clear();
  mEventOutputs.clear();
  // An index left below zero by MaxNBuses adds no audio buses in that direction.
  int inConfig = -1;
  int outConfig = -1;
  mPlug->MaxNBuses(kInput, &inConfig);
  const int maxOutputBuses = mPlug->MaxNBuses(kOutput, &outConfig);
  if (inConfig >= 0) AppendConfigBuses(mAudioInputs, true, mPlug->GetIOConfig(inConfig).mInputBusChannels);
  if (outConfig >= 0) AppendConfigBuses(mAudioOutputs, false, mPlug->GetIOConfig(outConfig).mOutputBusChannels);
  const IPlugConfig& config = mPlug->GetConfig();
  // A MIDI effect with no audio output still reports one zero-channel output bus, which is not
  // active by default.
  if (maxOutputBuses == 0 && config.plugType == kPlugTypeMIDIEffect)
    mAudioOutputs.emplace_back("Dummy Output", 0, 0, Vst::kMain, 0);
  // Each event bus has one channel and is active by default.
  if (config.plugDoesMidiIn) mEventInputs.emplace_back("MIDI Input", 0, 1, Vst::kMain, Vst::BusInfo::kDefaultActive);
  if (config.plugDoesMidiOut) mEventOutputs.emplace_back("MIDI Output", 0, 1, Vst::kMain, Vst::BusInfo::kDefaultActive);
}

std::vector<Vst3Bus>* IPlugVST3::BusList(Vst::MediaType type, Vst::BusDirection dir)
{
  // Any direction other than kInput selects the output list; a media type other than audio or
  // event gives null, so getBusCount answers 0 and getBusInfo kInvalidArgument.
  if (type == Vst::kAudio) return dir == Vst::kInput ? &mAudioInputs : &mAudioOutputs;
  if (type == Vst::kEvent) return dir == Vst::kInput ? &mEventInputs : &mEventOutputs;
  return nullptr;
}

int32 PLUGIN_API IPlugVST3::getBusCount(Vst::MediaType type, Vst::BusDirection dir)
{
  Tick_ui();
  const std::vector<Vst3Bus>* buses = BusList(type, dir);
  return buses ? static_cast<int32>(buses->size()) : 0;
}

tresult PLUGIN_API IPlugVST3::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus)
{
  Tick_ui();
  const std::vector<Vst3Bus>* buses = BusList(type, dir);
  if (!buses || index < 0 || index >= static_cast<int32>(buses->size())) return kInvalidArgument;
  const Vst3Bus& src = (*buses)[static_cast<size_t>(index)];
  // The whole record is zeroed first so that the name units after the copied text are zero.
  std::memset(&bus, 0, sizeof(bus));
  bus.mediaType = type;
  bus.direction = dir;
  bus.channelCount = src.channels;
  // 128 is the size of the record's name field in UTF-16 units.
  qv::vst3::CopyToUTF16(src.name.c_str(), bus.name, 128);
  bus.busType = src.busType;
  bus.flags = static_cast<uint32>(src.flags);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state)
{
  Tick_ui();
  std::vector<Vst3Bus>* buses = BusList(type, dir);
  if (!buses || index < 0 || index >= static_cast<int32>(buses->size())) return kInvalidArgument;
  (*buses)[static_cast<size_t>(index)].active.store(state != 0);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                                 Vst::SpeakerArrangement* outputs, int32 numOuts)
{
  Tick_ui();
  return Guarded([&] {
    // The next audio block marks the channels again from the buses it brings.
    mPlug->SetChannelConnections(kInput, 0, mPlug->MaxNChannels(kInput), false);
    mPlug->SetChannelConnections(kOutput, 0, mPlug->MaxNChannels(kOutput), false);
    // A proposal that fits no I/O config is refused, and every channel stays marked unconnected.
    if (qv::vst3::MatchIOConfig(*mPlug, inputs, numIns, outputs, numOuts) < 0) return kResultFalse;
    // For these hosts the proposal is accepted, but getBusArrangement keeps reporting the buses
    // built at initialize.
    if (KeepsOwnBuses(mPlug->GetHost())) return kResultTrue;
    std::vector<int> inCounts;
    std::vector<int> outCounts;
    for (int32 i = 0; i < numIns; ++i) inCounts.push_back(qv::vst3::ChannelCountOf(inputs[i]));
    for (int32 i = 0; i < numOuts; ++i) outCounts.push_back(qv::vst3::ChannelCountOf(outputs[i]));
    std::vector<Vst3Bus> newInputs;
    std::vector<Vst3Bus> newOutputs;
    // The new lists are built aside and swapped in only at the end, so a throw while building
    // leaves the old buses in place.
    qv::vst3::AppendAudioBuses(newInputs, true, inputs, inCounts.data(), numIns);
    qv::vst3::AppendAudioBuses(newOutputs, false, outputs, outCounts.data(), numOuts);
    mAudioInputs.swap(newInputs);
    mAudioOutputs.swap(newOutputs);
    return kResultTrue;
  });
}

tresult PLUGIN_API IPlugVST3::getBusArrangement(Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arr)
{
  Tick_ui();
  // Any direction other than kInput reads the output list; only audio buses carry an arrangement.
  const std::vector<Vst3Bus>& buses = dir == Vst::kInput ? mAudioInputs : mAudioOutputs;
  if (index < 0 || index >= static_cast<int32>(buses.size())) return kInvalidArgument;
  arr = buses[static_cast<size_t>(index)].arrangement;
  return kResultOk;
}
