#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

class IPlugBase;

namespace qv::vst3
{
// One bus the component offers the host. `active` is written by the host on the main
// thread and read by the audio thread's channel-connection rule.
struct Vst3Bus
{
  Vst3Bus(std::string busName, Steinberg::Vst::SpeakerArrangement busArrangement, int busChannels,
          Steinberg::Vst::BusType type, Steinberg::int32 busFlags)
    : name(std::move(busName)), arrangement(busArrangement), channels(busChannels), busType(type), flags(busFlags)
  {
  }
  Vst3Bus(const Vst3Bus& other)
    : name(other.name), arrangement(other.arrangement), channels(other.channels), busType(other.busType),
      flags(other.flags), active(other.active.load())
  {
  }

  std::string name;
  Steinberg::Vst::SpeakerArrangement arrangement = 0; // audio buses
  int channels = 0;                                   // event buses
  Steinberg::Vst::BusType busType = Steinberg::Vst::kMain;
  Steinberg::int32 flags = 0;
  std::atomic<bool> active{false};
};

// Speaker arrangement a bus of `nChannels` channels gets when the plug-in builds its own
// buses; 0 (empty) for counts without a standard layout.
Steinberg::Vst::SpeakerArrangement ArrangementForChannelCount(int nChannels);

// Number of speakers (set bits) of an arrangement.
int ChannelCountOf(Steinberg::Vst::SpeakerArrangement arrangement);

// "Input 1 (1-2)" style name of bus `busIdx` whose first channel is `firstChannel` (from 1).
std::string BusName(bool input, int busIdx, int firstChannel, int nChannels);

// Index of the first channel configuration whose bus counts and channel counts match the
// host's arrangements, or -1.
int MatchIOConfig(const IPlugBase& plug, const Steinberg::Vst::SpeakerArrangement* inputs, int nInputs,
                  const Steinberg::Vst::SpeakerArrangement* outputs, int nOutputs);

// Appends audio buses of the given arrangements and channel counts, named by their channel
// ranges: bus 0 main and active by default, the others auxiliary.
void AppendAudioBuses(std::vector<Vst3Bus>& buses, bool input, const Steinberg::Vst::SpeakerArrangement* arrangements,
                      const int* channelCounts, int nBuses);
} // namespace qv::vst3
