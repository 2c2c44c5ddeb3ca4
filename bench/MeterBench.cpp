// Cost per stereo frame of every meter mode in both layouts at 48000 Hz in blocks of 512, of
// the engine and of its reference step, against the peers a user would pick instead, on the
// same audio in the same process: libebur128 measuring momentary and short-term loudness, and
// the x42 VU, BBC PPM, EBU PPM and EBU R128 LV2 meters.
#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "MeterPeers.h"
#include "metering/MeterBlock.h"
#include "reference/ReferenceMeter.h"

namespace
{

constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 48000; // one second, walked through block by block
// The peer: libebur128 taking the frames, and once more also read at the display's rate.
constexpr const char* kPeerName = "libebur128 M+S";
constexpr const char* kPeerReadName = "libebur128 M+S read at 60 Hz";
constexpr int kDisplayFrames = 800;

const char* const kModeNames[] = {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM BBC", "PPM EBU"};

struct Peer
{
  const char* name;
  const char* uri;
};
const Peer kPeers[] = {
  {"x42 VU", "http://gareus.org/oss/lv2/meters#VUstereo"},
  {"x42 BBC PPM", "http://gareus.org/oss/lv2/meters#BBCstereo"},
  {"x42 EBU PPM", "http://gareus.org/oss/lv2/meters#EBUstereo"},
  {"x42 EBU R128", "http://gareus.org/oss/lv2/meters#EBUr128"},
};
// The peer whose measurement is nearest to each meter mode: the sample peak and the RMS modes
// have no x42 meter of their own; the programme-peak and VU meters come nearest.
const char* const kClosestPeer[] = {"x42 EBU PPM", "x42 VU", "x42 VU", "x42 EBU R128",
                                    "x42 EBU R128", "x42 VU", "x42 BBC PPM", "x42 EBU PPM"};

// Programme-like stereo audio: two tones and a deterministic noise, around -20 dBFS.
struct Audio
{
  Audio() : left(kFrames), right(kFrames), interleaved(2 * kFrames), leftFloat(kFrames), rightFloat(kFrames)
  {
    unsigned state = 12345u;
    for (int n = 0; n < kFrames; ++n)
    {
      state = state * 1664525u + 1013904223u;
      const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.05;
      const double t = n / kSampleRate;
      left[n] = 0.1 * std::sin(2.0 * std::numbers::pi * 440.0 * t) + noise;
      right[n] = 0.08 * std::sin(2.0 * std::numbers::pi * 1250.0 * t) - noise;
      interleaved[2 * n] = left[n];
      interleaved[2 * n + 1] = right[n];
      leftFloat[n] = static_cast<float>(left[n]);
      rightFloat[n] = static_cast<float>(right[n]);
    }
  }
  std::vector<double> left, right, interleaved;
  std::vector<float> leftFloat, rightFloat;
};

const Audio& TestAudio()
{
  static const Audio audio;
  return audio;
}

using BlockStep = void (*)(MeterState&, const MeterSettings&, const MeterTransport&, double* const*, double* const*,
                           int, int, int);

// A meter at 48000 Hz fed the test audio block by block.
struct MeterRun
{
  MeterRun(int mode, int layout, BlockStep blockStep) : step(blockStep), meter(std::make_unique<MeterState>())
  {
    settings.mMeterMode = mode;
    settings.mLayout = layout;
    meter->mSampleRate = kSampleRate;
    InitMeterState(*meter, settings);
  }

  void Block()
  {
    const Audio& audio = TestAudio();
    double* in[2] = {const_cast<double*>(audio.left.data() + start), const_cast<double*>(audio.right.data() + start)};
    double* out[2] = {outL.data(), outR.data()};
    step(*meter, settings, MeterTransport{120.0, true}, in, out, kBlock, 2, 2);
    PaceDisplayRefresh(*meter, kBlock);
    start = start + 2 * kBlock <= kFrames ? start + kBlock : 0;
  }

  BlockStep step;
  MeterSettings settings;
  std::unique_ptr<MeterState> meter;
  std::vector<double> outL = std::vector<double>(kBlock), outR = std::vector<double>(kBlock);
  int start = 0;
};

void BM_Meter(benchmark::State& bench, int mode, int layout, BlockStep step)
{
  MeterRun run(mode, layout, step);
  for (auto _ : bench)
  {
    run.Block();
    benchmark::DoNotOptimize(run.meter->mChannelMeters[0].needleOut.load(std::memory_order_relaxed));
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations() * kBlock);
}

// queryEvery: frames between two readings of momentary and short-term loudness (0: none).
void BM_Peer(benchmark::State& bench, int queryEvery)
{
  const Audio& audio = TestAudio();
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(kSampleRate), EBUR128_MODE_M | EBUR128_MODE_S);
  int start = 0;
  int sinceQuery = 0;
  for (auto _ : bench)
  {
    ebur128_add_frames_double(st, audio.interleaved.data() + 2 * start, kBlock);
    sinceQuery += kBlock;
    if (queryEvery > 0 && sinceQuery >= queryEvery)
    {
      sinceQuery %= queryEvery;
      double momentary = 0.0, shortTerm = 0.0;
      ebur128_loudness_momentary(st, &momentary);
      ebur128_loudness_shortterm(st, &shortTerm);
      benchmark::DoNotOptimize(momentary);
      benchmark::DoNotOptimize(shortTerm);
    }
    start = start + 2 * kBlock <= kFrames ? start + kBlock : 0;
  }
  bench.SetItemsProcessed(bench.iterations() * kBlock);
  ebur128_destroy(&st);
}

void BM_LV2(benchmark::State& bench, LilvWorld* world, const char* uri)
{
  const Audio& audio = TestAudio();
  LV2Meter meter(world, uri, kSampleRate, kBlock);
  if (!meter.Valid())
  {
    bench.SkipWithError("plug-in not found");
    return;
  }
  int start = 0;
  for (auto _ : bench)
  {
    meter.Run(audio.leftFloat.data() + start, audio.rightFloat.data() + start, kBlock);
    benchmark::ClobberMemory();
    start = start + 2 * kBlock <= kFrames ? start + kBlock : 0;
  }
  bench.SetItemsProcessed(bench.iterations() * kBlock);
}

// Collects the CPU time per frame of every run besides printing it, the least of repeated runs
// (the machine may be shared: CPU time and the minimum are what other work disturbs least).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
      {
        const double ns = run.GetAdjustedCPUTime() / kBlock;
        const auto [it, added] = nsPerFrame.emplace(run.run_name.function_name, ns);
        if (!added)
          it->second = std::min(it->second, ns);
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerFrame;
};

std::string ReferenceName(const std::string& name)
{
  return name + " (reference step)";
}

std::string Ratio(const std::map<std::string, double>& ns, const std::string& name, const std::string& to)
{
  const auto a = ns.find(name), b = ns.find(to);
  if (a == ns.end() || b == ns.end() || b->second <= 0.0)
    return "-";
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", a->second / b->second);
  return text;
}

} // namespace

// For instruction counts (valgrind --tool=callgrind --toggle-collect=...ProcessMeterBlock*):
// `--blocks N MODE LAYOUT` runs N blocks of that meter mode and layout, engine and reference
// step, with no timing at all.
int RunBlocksOnly(int nBlocks, int mode, int layout)
{
  for (BlockStep step : {BlockStep(&ProcessMeterBlock), BlockStep(&meterref::ReferenceProcessMeterBlock)})
  {
    MeterRun run(mode, layout, step);
    for (int b = 0; b < nBlocks; ++b)
      run.Block();
  }
  return 0;
}

// A mode or layout given by its number or its name ("EBU ML", "Dual"); -1 when it is neither, so
// that a mistyped name is refused instead of silently timing mode 0.
int ParseChoice(const char* text, const char* const* names, int count)
{
  for (int i = 0; i < count; ++i)
    if (text == std::string(names[i]) || text == std::to_string(i))
      return i;
  return -1;
}

int main(int argc, char** argv)
{
  if (argc == 5 && std::string(argv[1]) == "--blocks")
  {
    static const char* const kLayoutNames[] = {"Single", "Dual"};
    const int mode = ParseChoice(argv[3], kModeNames, 8);
    const int layout = ParseChoice(argv[4], kLayoutNames, 2);
    if (mode < 0 || layout < 0)
    {
      std::fprintf(stderr, "usage: %s --blocks N MODE LAYOUT (MODE 0-7 or a mode name, LAYOUT 0/1 or Single/Dual)\n", argv[0]);
      return 2;
    }
    return RunBlocksOnly(std::max(1, std::atoi(argv[2])), mode, layout);
  }
  LilvWorld* world = lilv_world_new();
  lilv_world_load_all(world);

  std::vector<std::string> names;
  for (int layout = 0; layout < 2; ++layout)
    for (int mode = 0; mode < 8; ++mode)
    {
      names.push_back(std::string(layout == 0 ? "Single/" : "Dual/") + kModeNames[mode]);
      benchmark::RegisterBenchmark(names.back().c_str(), BM_Meter, mode, layout, &ProcessMeterBlock)
        ->Unit(benchmark::kNanosecond);
      benchmark::RegisterBenchmark(ReferenceName(names.back()).c_str(), BM_Meter, mode, layout,
                                   &meterref::ReferenceProcessMeterBlock)
        ->Unit(benchmark::kNanosecond);
    }
  benchmark::RegisterBenchmark(kPeerName, BM_Peer, 0)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(kPeerReadName, BM_Peer, kDisplayFrames)->Unit(benchmark::kNanosecond);
  for (const Peer& peer : kPeers)
    benchmark::RegisterBenchmark(peer.name, BM_LV2, world, peer.uri)->Unit(benchmark::kNanosecond);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::map<std::string, double>& ns = reporter.nsPerFrame;

  std::printf("\n%-24s %8s %10s  %-14s %10s %10s\n", "per stereo frame", "ns", "reference", "closest peer",
              "to peer", "to libebur128");
  for (size_t i = 0; i < names.size(); ++i)
  {
    const std::string& name = names[i];
    const auto it = ns.find(name);
    if (it == ns.end())
      continue;
    const char* peer = kClosestPeer[i % 8];
    std::printf("%-24s %8.2f %10s  %-14s %10s %10s\n", name.c_str(), it->second,
                Ratio(ns, name, ReferenceName(name)).c_str(), peer, Ratio(ns, name, peer).c_str(),
                Ratio(ns, name, kPeerName).c_str());
  }
  for (const char* peer : {kPeerName, kPeerReadName, kPeers[0].name, kPeers[1].name, kPeers[2].name, kPeers[3].name})
  {
    const auto it = ns.find(peer);
    if (it != ns.end())
      std::printf("%-24s %8.2f\n", peer, it->second);
  }
  benchmark::Shutdown();
  lilv_world_free(world);
  return 0;
}
