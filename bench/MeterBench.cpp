// Cost per stereo frame of every meter mode in both layouts at 48000 Hz in blocks of 512,
// against libebur128 measuring momentary and short-term loudness of the same audio.
#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "metering/MeterBlock.h"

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

// Programme-like stereo audio: two tones and a deterministic noise, around -20 dBFS.
struct Audio
{
  Audio() : left(kFrames), right(kFrames), interleaved(2 * kFrames)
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
    }
  }
  std::vector<double> left, right, interleaved;
};

const Audio& TestAudio()
{
  static const Audio audio;
  return audio;
}

void BM_Meter(benchmark::State& bench, int mode, int layout)
{
  const Audio& audio = TestAudio();
  MeterSettings settings;
  settings.mMeterMode = mode;
  settings.mLayout = layout;
  auto meter = std::make_unique<MeterState>();
  meter->mSampleRate = kSampleRate;
  InitMeterState(*meter, settings);
  std::vector<double> outL(kBlock), outR(kBlock);
  double* out[2] = {outL.data(), outR.data()};
  int start = 0;
  for (auto _ : bench)
  {
    double* in[2] = {const_cast<double*>(audio.left.data() + start), const_cast<double*>(audio.right.data() + start)};
    ProcessMeterBlock(*meter, settings, MeterTransport{120.0, true}, in, out, kBlock, 2, 2);
    PaceDisplayRefresh(*meter, kBlock);
    benchmark::DoNotOptimize(meter->mChannelMeters[0].needleOut.load(std::memory_order_relaxed));
    benchmark::ClobberMemory();
    start = start + 2 * kBlock <= kFrames ? start + kBlock : 0;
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

// Collects the time per frame of every run besides printing it.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        nsPerFrame[run.benchmark_name()] = run.GetAdjustedRealTime() / kBlock;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerFrame;
};

} // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> names;
  for (int layout = 0; layout < 2; ++layout)
    for (int mode = 0; mode < 8; ++mode)
    {
      names.push_back(std::string(layout == 0 ? "Single/" : "Dual/") + kModeNames[mode]);
      benchmark::RegisterBenchmark(names.back().c_str(), BM_Meter, mode, layout)->Unit(benchmark::kNanosecond);
    }
  benchmark::RegisterBenchmark(kPeerName, BM_Peer, 0)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(kPeerReadName, BM_Peer, kDisplayFrames)->Unit(benchmark::kNanosecond);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const auto peer = reporter.nsPerFrame.find(kPeerName);
  if (peer == reporter.nsPerFrame.end())
    return 0;
  std::printf("\n%-30s %10s %18s\n", "per stereo frame", "ns", "ratio to the peer");
  std::printf("%-30s %10.2f %18s\n", kPeerName, peer->second, "1.00");
  names.push_back(kPeerReadName);
  for (const std::string& name : names)
  {
    const auto it = reporter.nsPerFrame.find(name);
    if (it != reporter.nsPerFrame.end())
      std::printf("%-30s %10.2f %18.2f\n", name.c_str(), it->second, it->second / peer->second);
  }
  benchmark::Shutdown();
  return 0;
}
