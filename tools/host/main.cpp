// qvhost: loads a VST3 bundle the way a host does, lists what it offers, runs audio
// through it and reports the level that came out.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostEffect.h"
#include "HostModule.h"
#include "Levels.h"
#include "Signals.h"
#include "WavFile.h"
#include "framework/vst3/Vst3Strings.h"

namespace
{
using namespace Steinberg;

// Command-line settings, each starting at the default PrintUsage lists; channels has no option, so
// generated signals are always stereo.
struct Options
{
  std::string bundle;
  std::string hostName = "qvhost";
  bool listOnly = false;
  // Each --set adds a name/text pair, kept in command-line order for ApplySettings.
  std::vector<std::pair<std::string, std::string>> settings;
  double sampleRate = 48000.0;
  int blockSize = 512;
  int bits = 32;
  std::string inFile;
  std::string signal = "sine";
  double frequency = 1000.0;
  double levelDb = -18.0;
  double seconds = 1.0;
  int channels = 2;
  std::string outFile;
  std::string saveState;
  std::string loadState;
};

void PrintUsage()
{
  std::printf(
    "usage: qvhost BUNDLE [options]\n"
    "  --host NAME          host name the plug-in is told (default qvhost)\n"
    "  --list               print the factory, classes and parameters only\n"
    "  --set NAME=TEXT      set a parameter from its value text (repeatable); one that\n"
    "                       automation does not reach is applied through the state\n"
    "  --rate HZ            sample rate (default 48000)\n"
    "  --block N            block size (default 512)\n"
    "  --bits 32|64         sample size (default 32)\n"
    "  --in FILE            process an audio file instead of a generated signal\n"
    "  --signal KIND        sine, noise, silence or bursts (default sine)\n"
    "  --freq HZ            signal frequency (default 1000)\n"
    "  --level DBFS         signal peak level (default -18)\n"
    "  --seconds S          signal length (default 1)\n"
    "  --out FILE           write the processed audio as WAV\n"
    "  --save-state FILE    write the plug-in's state after processing\n"
    "  --load-state FILE    restore a state before processing\n");
}

// argv[1] is always the bundle path; later arguments are flags, each but --list consuming the next
// argument as its value. A value flag with nothing after it, or an unknown flag, returns false and
// main prints the usage.
bool ParseOptions(int argc, char** argv, Options& opt)
{
  if (argc < 2) return false;
  opt.bundle = argv[1];
  for (int i = 2; i < argc; ++i)
  {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // The lambda advances i past the value, so the loop resumes at the next flag.
    auto value = [&]() -> std::string { return argv[++i]; };
    if (arg == "--list") opt.listOnly = true;
    else if (!hasValue) return false;
    else if (arg == "--host") opt.hostName = value();
    else if (arg == "--set")
    {
      const std::string pair = value();
      const size_t eq = pair.find('=');
      if (eq == std::string::npos) return false;
      // Only the first '=' splits, so "Mix=a=b" sets Mix to "a=b"; an empty name or text is
      // accepted.
      opt.settings.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    }
    else if (arg == "--rate") opt.sampleRate = std::atof(value().c_str());
    else if (arg == "--block") opt.blockSize = std::atoi(value().c_str());
    else if (arg == "--bits") opt.bits = std::atoi(value().c_str());
    else if (arg == "--in") opt.inFile = value();
    else if (arg == "--signal") opt.signal = value();
    else if (arg == "--freq") opt.frequency = std::atof(value().c_str());
    else if (arg == "--level") opt.levelDb = std::atof(value().c_str());
    else if (arg == "--seconds") opt.seconds = std::atof(value().c_str());
    else if (arg == "--out") opt.outFile = value();
    else if (arg == "--save-state") opt.saveState = value();
    else if (arg == "--load-state") opt.loadState = value();
    else return false;
  }
  // Rejects a non-positive rate or block size, bits other than 32 or 64, and a negative length.
  return opt.sampleRate > 0 && opt.blockSize > 0 && (opt.bits == 32 || opt.bits == 64) && opt.seconds >= 0;
}

void PrintFactory(IPluginFactory* factory)
{
  PFactoryInfo info;
  factory->getFactoryInfo(&info);
  std::printf("factory: vendor \"%s\", url \"%s\", e-mail \"%s\", flags %d\n", info.vendor, info.url, info.email,
              info.flags);
  // Class details come only through IPluginFactory2; without it every class is skipped, and the
  // reference queryInterface hands out is released at the end.
  IPluginFactory2* factory2 = nullptr;
  factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2));
  for (int32 i = 0; i < factory->countClasses(); ++i)
  {
    PClassInfo2 c;
    if (!factory2 || factory2->getClassInfo2(i, &c) != kResultOk) continue;
    FUID uid = FUID::fromTUID(c.cid);
    // Room for the 32-character text form of the class id plus its terminator.
    char id[33] = {};
    uid.toString(id);
    std::printf("class %d: \"%s\" \"%s\" id %s, sub-categories \"%s\", version \"%s\", SDK \"%s\", flags %u\n", i,
                c.category, c.name, id, c.subCategories, c.version, c.sdkVersion, c.classFlags);
  }
  if (factory2) factory2->release();
}

void PrintParameters(const qvhost::HostEffect& effect)
{
  for (const qvhost::ParamDesc& p : effect.Parameters())
  {
    // Reads the normalised value from the controller at print time, after state loading and
    // settings have run.
    const double value = effect.Controller()->getParamNormalized(p.id);
    std::printf("param %u \"%s\" = %s%s%s (normalised %.6f, default %.6f, steps %d, flags 0x%x, unit %d)\n", p.id,
                p.title.c_str(), effect.ParamText(p.id, value).c_str(), p.units.empty() ? "" : " ", p.units.c_str(),
                value, p.defaultNormalized, p.stepCount, p.flags, p.unitId);
  }
}

bool ReadFile(const std::string& path, std::vector<char>& data)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Reads the whole file as raw bytes; an empty file yields empty data and success.
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const std::vector<char>& data)
{
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // The stream state after write reports both open and write failures.
  return static_cast<bool>(out);
}

// Order matters: state is restored before settings so --set values land on top of it, parameters
// are printed after both, and --list stops before any audio. Returns 1 at the first failure.
int Run(const Options& opt)
{
  qvhost::HostModule module;
  std::string error;
  if (!module.Load(opt.bundle, error))
  {
    std::fprintf(stderr, "qvhost: %s\n", error.c_str());
    return 1;
  }
  PrintFactory(module.Factory());
  auto effect = qvhost::HostEffect::Create(module.Factory(), opt.hostName, error);
  if (!effect)
  {
    std::fprintf(stderr, "qvhost: %s\n", error.c_str());
    return 1;
  }
  if (!opt.loadState.empty())
  {
    std::vector<char> state;
    if (!ReadFile(opt.loadState, state) || !effect->LoadState(state))
    {
      std::fprintf(stderr, "qvhost: cannot restore the state from %s\n", opt.loadState.c_str());
      return 1;
    }
  }
  if (!effect->ApplySettings(opt.settings, error))
  {
    std::fprintf(stderr, "qvhost: %s\n", error.c_str());
    return 1;
  }
  PrintParameters(*effect);
  if (opt.listOnly) return 0;

  // A file's own sample rate replaces --rate, and is used both to prepare the effect and to write
  // the output.
  double sampleRate = opt.sampleRate;
  qvhost::PlanarAudio input;
  if (!opt.inFile.empty())
  {
    if (!qvhost::ReadAudioFile(opt.inFile, input, sampleRate, error))
    {
      std::fprintf(stderr, "qvhost: %s: %s\n", opt.inFile.c_str(), error.c_str());
      return 1;
    }
  }
  else
  {
    qvhost::SignalKind kind;
    if (!qvhost::ParseSignalKind(opt.signal, kind))
    {
      std::fprintf(stderr, "qvhost: unknown signal \"%s\"\n", opt.signal.c_str());
      return 1;
    }
    // Length and peak follow from the options: 1 s at 48000 Hz gives 48000 frames, and -18 dBFS
    // gives 10^(-18/20) ≈ 0.126.
    input = qvhost::GenerateSignal(kind, sampleRate, static_cast<int>(opt.seconds * sampleRate), opt.channels,
                                   opt.frequency, std::pow(10.0, opt.levelDb / 20.0));
  }
  // Sample size comes from --bits, already limited to 32 or 64.
  if (!effect->Prepare(sampleRate, opt.blockSize, opt.bits == 64 ? Vst::kSample64 : Vst::kSample32, error))
  {
    std::fprintf(stderr, "qvhost: %s\n", error.c_str());
    return 1;
  }
  // The frame count comes from the first input channel; with no channels nothing is processed.
  const int nFrames = input.empty() ? 0 : static_cast<int>(input[0].size());
  // The plug-in's input channels take the file's channels in order; missing ones are silent.
  qvhost::PlanarAudio in(static_cast<size_t>(effect->NumInputChannels()), std::vector<double>(static_cast<size_t>(nFrames)));
  // File channels beyond the plug-in's input count are dropped.
  for (size_t c = 0; c < in.size() && c < input.size(); ++c) in[c] = input[c];
  qvhost::PlanarAudio out(static_cast<size_t>(effect->NumOutputChannels()), std::vector<double>(static_cast<size_t>(nFrames)));
  // Pointers are taken after in and out are fully sized; resizing either vector afterwards would
  // leave them dangling.
  std::vector<const double*> inPtrs;
  std::vector<double*> outPtrs;
  for (auto& c : in) inPtrs.push_back(c.data());
  for (auto& c : out) outPtrs.push_back(c.data());
  effect->SetTransport(true, 120.0);
  // The whole signal goes to Process in one call of nFrames frames.
  if (!effect->Process(inPtrs.data(), outPtrs.data(), nFrames))
  {
    std::fprintf(stderr, "qvhost: process failed\n");
    return 1;
  }
  effect->Stop();
  const auto inLevels = qvhost::MeasureLevels(in);
  const auto outLevels = qvhost::MeasureLevels(out);
  std::printf("processed %d frames at %.0f Hz, block %d, %d-bit\n", nFrames, sampleRate, opt.blockSize, opt.bits);
  // Rows follow the output channels; an output with no matching input shows an input peak of 0,
  // printed as the -144 floor.
  for (size_t c = 0; c < outLevels.size(); ++c)
  {
    const double inPeak = c < inLevels.size() ? inLevels[c].peak : 0.0;
    std::printf("channel %zu: in peak %.2f dBFS, out peak %.2f dBFS, out RMS %.2f dBFS\n", c + 1,
                qvhost::AmplitudeToDb(inPeak), qvhost::AmplitudeToDb(outLevels[c].peak),
                qvhost::AmplitudeToDb(outLevels[c].rms));
  }
  // Output is written only after the levels are printed, so a write failure still leaves the
  // report on stdout.
  if (!opt.outFile.empty() && !qvhost::WriteWavFile(opt.outFile, out, sampleRate, error))
  {
    std::fprintf(stderr, "qvhost: %s\n", error.c_str());
    return 1;
  }
  if (!opt.saveState.empty())
  {
    std::vector<char> state;
    // State is saved after processing, so it captures what the plug-in holds at the end of the
    // run.
    if (!effect->SaveState(state) || !WriteFile(opt.saveState, state))
    {
      std::fprintf(stderr, "qvhost: cannot save the state to %s\n", opt.saveState.c_str());
      return 1;
    }
  }
  return 0;
}
} // namespace

// Exit code 2 means bad arguments, 1 a failure while running, 0 success.
int main(int argc, char** argv)
{
  Options opt;
  if (!ParseOptions(argc, argv, opt))
  {
    PrintUsage();
    return 2;
  }
  return Run(opt);
}
