#include "info/AboutText.h"

#include <array>
#include <charconv>

namespace
{
// Indexed by host identifier; entry 0 stands for every identifier without a name.
constexpr std::array<const char*, 69> kHostNames = {
  "Unknown",
  "Reaper", "Protools", "Cubase", "Nuendo", "Cakewalk", "Vegas", "FL Studio", "Samplitude",
  "Ableton Live", "Tracktion", "n-Track Studio", "Melodyne", "Vst-Scanner", "Aulab", "Forte",
  "Chainer", "Audition", "Orion", "Bias", "Sawstudio", "Logic Pro", "Garageband",
  "Digital Performer", "Standalone", "Audiomulch", "Studio One", "Vst3 Test Host", "Ardour",
  "Renoise", "OpenMPT", "Wavelab", "Wavelab Elements", "TwistedWave", "Bitwig Studio", "WWW",
  "Reason", "GoldWave", "Waveform", "Audacity", "Acoustica", "Plugindoctor", "Izotope RX",
  "Savihost", "Blue Cat's Vst Host", "Blue Cat's Vst3 Host", "Sadie", "SpectraLayers",
  "VSTHost", "VST Plugin Analyser", "Wavosaur", "Mixbus32C", "Kushview Element",
  "Juce VST Host", "NI Komplete Kontrol", "VST3Shell", "UAD Luna Mac", "AudioGridderServer",
  "VST Live", "Equalizer APO", "Architect", "Izotope VST3 Host", "Cantabile 3", "Plugin Buddy",
  "FinalCut", "DaVinci Resolve", "UAD Luna Win", "DDMF MetaPlugin", "Mixbus"};

// The processor family, drawing library and window system this build draws with.
constexpr const char* kBuildBackends = "(INTEL, CAIRO, X11)";

void AppendLine(std::string& text, const std::string& line)
{
  text += line;
  text += '\n';
}

// "%.Nf" with "." as the decimal point whatever the C locale of the host says.
std::string Fixed(double value, int decimals)
{
  char buffer[400]; // the 309 integer digits of the largest double, sign, point, decimals
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}
} // namespace

const char* HostDisplayName(EHost host)
{
  if (host < 0 || host >= static_cast<EHost>(kHostNames.size())) return kHostNames[0];
  return kHostNames[static_cast<size_t>(host)];
}

AboutInputs AboutInputsFromPlug(const IPlugBase& plug)
{
  AboutInputs in;
  in.maker = plug.GetMfrName();
  in.pluginName = plug.GetPluginName();
  in.version = plug.GetConfig().versionString;
  in.buildDate = __DATE__;
  in.buildTime = __TIME__;
  in.apiName = "VST3";
  in.archName = "x64";
  in.host = plug.GetHost();
  in.connectedInputs = plug.NChannelsConnected(kInput);
  in.connectedOutputs = plug.NChannelsConnected(kOutput);
  in.totalInputs = plug.MaxNChannels(kInput);
  in.totalOutputs = plug.MaxNChannels(kOutput);
  in.latencySamples = plug.GetLatency();
  in.sampleRate = plug.GetSampleRate();
  in.blockSize = plug.GetBlockSize();
  return in;
}

std::string ComposeAboutText(const AboutInputs& in)
{
  // Before the host sets a rate the delay is shown as 0 ms rather than a division by zero.
  const double latencyMs = in.sampleRate > 0.0 ? in.latencySamples * 1000.0 / in.sampleRate : 0.0;

  std::string text;
  AppendLine(text, "Manufacturer: " + in.maker);
  AppendLine(text, "Plugin name: " + in.pluginName);
  AppendLine(text, "Version: " + in.version);
  AppendLine(text, "Build date: " + in.buildDate);
  AppendLine(text, "Build time: " + in.buildTime);
  AppendLine(text, "");
  AppendLine(text, "Format: " + in.apiName + " " + in.archName + " " + kBuildBackends);
  AppendLine(text, std::string("Host: ") + HostDisplayName(in.host));
  AppendLine(text, "Channels: " + std::to_string(in.connectedInputs) + "-" + std::to_string(in.connectedOutputs) +
                     " (" + std::to_string(in.totalInputs) + "-" + std::to_string(in.totalOutputs) + ")");
  AppendLine(text, "Plugin delay: " + std::to_string(in.latencySamples) + " smp (" + Fixed(latencyMs, 1) + " ms)");
  AppendLine(text, "Sample Rate: " + Fixed(in.sampleRate, 2) + " Hz");
  AppendLine(text, "Block Size: " + std::to_string(in.blockSize) + " smp");
  AppendLine(text, "");
  AppendLine(text, "Trademarks:");
  AppendLine(text, "VST/VST3: Steinberg Media Technologies GmbH");
  AppendLine(text, "AAX: Avid Technology Inc.");
  AppendLine(text, "AU: Apple Inc.");
  return text;
}
