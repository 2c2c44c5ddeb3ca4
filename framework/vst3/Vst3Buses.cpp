#include "framework/vst3/Vst3Buses.h"

#include <bit>
#include <cstdio>

#include "framework/plug/IPlugBase.h"

namespace qv::vst3
{
using Steinberg::Vst::SpeakerArrangement;

SpeakerArrangement ArrangementForChannelCount(int nChannels)
{
  switch (nChannels)
  {
    case 1: return 0x80000;         // M
    case 2: return 0x3;             // L R
    case 3: return 0x103;           // L R S
    case 4: return 0x33;            // L R Ls Rs
    case 5: return 0x37;            // L R C Ls Rs
    case 6: return 0x3f;            // L R C Lfe Ls Rs
    case 7: return 0x63b;           // L R Lfe Ls Rs Sl Sr
    case 8: return 0x63f;           // L R C Lfe Ls Rs Sl Sr
    case 9: return 0x73f;           // L R C Lfe Ls Rs S Sl Sr
    case 10: return 0x2d03f;        // L R C Lfe Ls Rs Tfl Tfr Trl Trr
    case 16: return 0x3ffc000f00000; // ambisonic ACN0..ACN15
    default: return 0;
  }
}

int ChannelCountOf(SpeakerArrangement arrangement)
{
  return std::popcount(static_cast<Steinberg::uint64>(arrangement));
}

std::string BusName(bool input, int busIdx, int firstChannel, int nChannels)
{
  char text[64];
  std::snprintf(text, sizeof(text), input ? "Input %d (%d-%d)" : "Output %d (%d-%d)", busIdx + 1, firstChannel,
                firstChannel + nChannels - 1);
  return text;
}

int MatchIOConfig(const IPlugBase& plug, const SpeakerArrangement* inputs, int nInputs,
                  const SpeakerArrangement* outputs, int nOutputs)
{
  const auto fits = [](const std::vector<int>& buses, const SpeakerArrangement* arrangements, int n) {
    if (static_cast<int>(buses.size()) != n) return false;
    for (int i = 0; i < n; ++i)
      if (buses[static_cast<size_t>(i)] != ChannelCountOf(arrangements[i])) return false;
    return true;
  };
  if (nInputs < 0 || nOutputs < 0 || (nInputs > 0 && !inputs) || (nOutputs > 0 && !outputs)) return -1;
  for (int i = 0; i < plug.NIOConfigs(); ++i)
  {
    const IOConfig& config = plug.GetIOConfig(i);
    if (fits(config.mInputBusChannels, inputs, nInputs) && fits(config.mOutputBusChannels, outputs, nOutputs)) return i;
  }
  return -1;
}

void AppendAudioBuses(std::vector<Vst3Bus>& buses, bool input, const SpeakerArrangement* arrangements,
                      const int* channelCounts, int nBuses)
{
  int first = 1;
  for (int i = 0; i < nBuses; ++i)
  {
    const int n = channelCounts[i];
    const bool isMain = i == 0;
    buses.emplace_back(BusName(input, i, first, n), arrangements[i], n, isMain ? Steinberg::Vst::kMain : Steinberg::Vst::kAux,
                       isMain ? Steinberg::Vst::BusInfo::kDefaultActive : 0);
    first += n;
  }
}
} // namespace qv::vst3
