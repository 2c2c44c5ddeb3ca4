// The engine against its reference step (the plain per-sample code it was made cheaper from):
// every published value within 1e-12 relative, after every block, for a programme of tones,
// bursts, noise, silence, DC and steps with a reset and mode and delay changes on the way, in
// every meter mode, layout and processing mode at the usual sample rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "MeterTestSupport.h"
#include "metering/MeterCoefficients.h"
#include "metering/MeterSample.h"
#include "reference/ReferenceMeter.h"

namespace
{

using metertest::MeterRig;
using metertest::Settings;

constexpr double kTolerance = 1e-12;

// Left and right inputs of the test programme.
struct Programme
{
  std::vector<double> l, r;
};

Programme MakeProgramme(double fs)
{
  Programme p;
  unsigned state = 99u;
  auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
  };
  auto add = [&](double seconds, auto left, auto right) {
    const int n = static_cast<int>(seconds * fs);
    for (int i = 0; i < n; ++i)
    {
      const double t = i / fs;
      p.l.push_back(left(t, i));
      p.r.push_back(right(t, i));
    }
  };
  const double twoPi = 2.0 * std::numbers::pi;
  add(0.12, [&](double t, int) { return 0.9 * std::sin(twoPi * 997.0 * t); },
      [&](double t, int) { return 0.3 * std::sin(twoPi * 60.0 * t); });
  // 5 ms bursts every 50 ms, one input at a time
  add(0.1, [&](double t, int i) { return (i / static_cast<int>(0.005 * fs)) % 10 == 0 ? std::sin(twoPi * 5000.0 * t) : 0.0; },
      [&](double t, int i) { return (i / static_cast<int>(0.005 * fs)) % 10 == 5 ? 0.5 * std::sin(twoPi * 3000.0 * t) : 0.0; });
  add(0.1, [&](double, int) { return 0.7 * noise(); }, [&](double, int) { return 0.2 * noise(); });
  add(0.08, [](double, int) { return 0.0; }, [](double, int) { return 0.0; });
  add(0.05, [](double, int) { return 0.5; }, [](double, int) { return -0.25; });
  // steps of 20 dB up and down
  add(0.15, [&](double t, int) { return (t < 0.05 ? 0.01 : t < 0.1 ? 1.0 : 0.001) * std::sin(twoPi * 440.0 * t); },
      [&](double t, int) { return (t < 0.075 ? 1e-6 : 0.1) * std::sin(twoPi * 1250.0 * t); });
  add(0.05, [&](double, int) { return 1e-9 * noise(); }, [](double, int) { return 0.0; });
  return p;
}

bool Close(double a, double b)
{
  return a == b || std::abs(a - b) <= kTolerance * std::max(std::abs(a), std::abs(b));
}

// Every value the display, the overload test or the host reads.
void ExpectSameReadings(const MeterState& engine, const MeterState& reference, const std::vector<double>& outEngine,
                        const std::vector<double>& outReference, size_t block)
{
  for (int c = 0; c < 2; ++c)
  {
    const MeterChannel& e = engine.mChannelMeters[c];
    const MeterChannel& r = reference.mChannelMeters[c];
    ASSERT_PRED2(Close, e.needleOut.load(), r.needleOut.load()) << "needle " << c << " block " << block;
    ASSERT_PRED2(Close, e.maxOut.load(), r.maxOut.load()) << "maximum " << c << " block " << block;
    ASSERT_PRED2(Close, engine.mRedNeedles[c].value.load(), reference.mRedNeedles[c].value.load())
      << "red needle " << c << " block " << block;
    ASSERT_PRED2(Close, engine.mOverloadLeds[c].value.load(), reference.mOverloadLeds[c].value.load())
      << "LED " << c << " block " << block;
  }
  ASSERT_EQ(engine.mIdle, reference.mIdle) << "block " << block;
  ASSERT_EQ(outEngine, outReference) << "block " << block;
}

// The engine and the reference step fed the same blocks, every reading compared after each.
struct SideBySide
{
  SideBySide(const MeterSettings& s, double fs, int blockSize)
    : engine(s, fs), reference(s, fs), outL(blockSize), outR(blockSize), refL(blockSize), refR(blockSize)
  {
  }

  // Block b: the n frames of l and r from frame `start` on.
  void Block(const MeterSettings& s, const double* l, const double* r, size_t start, int n, size_t b, int nInputs = 2,
             int nOutputs = 2)
  {
    double* in[2] = {const_cast<double*>(l + start), const_cast<double*>(r + start)};
    double* out[2] = {outL.data(), outR.data()};
    double* refOut[2] = {refL.data(), refR.data()};
    ProcessMeterBlock(*engine.state, s, {}, in, out, n, nInputs, nOutputs);
    meterref::ReferenceProcessMeterBlock(*reference.state, s, {}, in, refOut, n, nInputs, nOutputs);
    ExpectSameReadings(*engine.state, *reference.state, outL, refL, b);
    ExpectSameReadings(*engine.state, *reference.state, outR, refR, b);
  }

  // All of l and r in blocks of outL's size, up to the first block whose readings differ.
  void Run(const MeterSettings& s, const std::vector<double>& l, const std::vector<double>& r)
  {
    const size_t blockSize = outL.size();
    for (size_t b = 0; b * blockSize < l.size(); ++b)
    {
      const size_t start = b * blockSize;
      Block(s, l.data(), r.data(), start, static_cast<int>(std::min(blockSize, l.size() - start)), b);
      if (testing::Test::HasFatalFailure())
        return;
    }
  }

  MeterRig engine, reference;
  std::vector<double> outL, outR, refL, refR;
};

TEST(MeterReference, EveryPublishedValueWithinOnePartInATrillionOfTheReferenceStep)
{
  struct Routing
  {
    int layout;
    int processing;
    int processing1;
    int nInputs = 2;
    int nOutputs = 2;
  };
  // The last two are mono blocks: one input, and one output.
  const Routing routings[] = {{kMeterLayoutSingle, 0, 0},      {kMeterLayoutSingle, 1, 0}, {kMeterLayoutSingle, 2, 0},
                              {kMeterLayoutSingle, 3, 0},      {kMeterLayoutSingle, 4, 0}, {kMeterLayoutDual, 0, 0},
                              {kMeterLayoutDual, 0, 1},        {kMeterLayoutSingle, 0, 0, 1, 2},
                              {kMeterLayoutDual, 0, 0, 2, 1}};
  constexpr int kBlock = 300; // not a divisor of any window, so that block ends fall anywhere
  for (double fs : {44100.0, 48000.0, 96000.0})
  {
    const Programme p = MakeProgramme(fs);
    const size_t resetAt = p.l.size() / 3 / kBlock;
    const size_t changeAt = p.l.size() * 2 / 3 / kBlock;
    for (const Routing& route : routings)
    {
      // One pair of meters per rate and routing, taken through the modes as a host would.
      MeterSettings s = Settings(kMeterPeak, route.layout, route.processing, route.processing1);
      s.mPreGainLeft = 3.0;
      s.mPreGainRight = -2.0;
      s.mNeedleHoldMs = 100.0;
      s.mOLLedLevel = -6.0;
      SideBySide rigs(s, fs, kBlock);
      MeterRig &engine = rigs.engine, &reference = rigs.reference;
      for (int mode = kMeterPeak; mode <= kMeterPpmEbu; ++mode)
      {
        SCOPED_TRACE(testing::Message() << fs << " Hz, layout " << route.layout << ", processing "
                                        << route.processing << "/" << route.processing1 << ", " << route.nInputs
                                        << " in, " << route.nOutputs << " out, mode " << mode);
        s.mMeterMode = mode;
        s.mDelayMs = 0.0;
        s.mOLLedMode = mode % 2 == 0 ? kLedMeterZero : kLedDigitalPeak;
        for (MeterRig* rig : {&engine, &reference})
        {
          ApplyMeterMode(*rig->state, s);
          rig->state->mResetRequested.store(true);
        }
        for (size_t b = 0; b * kBlock < p.l.size(); ++b)
        {
          if (b == resetAt)
          {
            engine.state->mResetRequested.store(true);
            reference.state->mResetRequested.store(true);
          }
          if (b == changeAt)
          {
            MeterSettings changed = s;
            changed.mMeterMode = (mode + 3) % 8;
            changed.mDelayMs = 7.0;
            ApplyMeterMode(*engine.state, changed);
            ApplyMeterMode(*reference.state, changed);
          }
          const size_t start = b * kBlock;
          const int n = static_cast<int>(std::min<size_t>(kBlock, p.l.size() - start));
          rigs.Block(s, p.l.data(), p.r.data(), start, n, b, route.nInputs, route.nOutputs);
          if (HasFatalFailure())
            return;
        }
      }
    }
  }
}

// One period of `period` samples repeated bitwise: `leadSeconds` at twice `amplitude`, then a
// linear rise over `rampSeconds` to `amplitude`. Once the window holds a whole number of periods
// of one amplitude its mean square is flat but for the rounding of the running sums; otherwise
// it ripples with the period.
std::vector<double> RepeatedPeriod(double fs, int period, double amplitude, double leadSeconds, double rampSeconds,
                                   double seconds)
{
  std::vector<double> cycle(static_cast<size_t>(period));
  for (int i = 0; i < period; ++i)
    cycle[static_cast<size_t>(i)] = amplitude * (0.4 * std::sin(2.0 * std::numbers::pi * i / period) +
                                                 0.1 * std::sin(6.0 * std::numbers::pi * i / period + 1.0));
  std::vector<double> out(static_cast<size_t>(seconds * fs));
  const size_t lead = static_cast<size_t>(leadSeconds * fs);
  const double rampSamples = std::max(rampSeconds * fs, 1.0);
  for (size_t n = 0; n < out.size(); ++n)
    out[n] = cycle[n % cycle.size()] *
             (n < lead ? 2.0 : std::min(1.0, (static_cast<double>(n - lead) + 1.0) / rampSamples));
  return out;
}

// The loudness needle on plateaus, compared every few samples: there one unit in the last place
// decides whether the red needle restarts its hold or releases toward the ripple's trough, and
// whether the LED, its reference set to the plateau's level, lights. Quiet plateaus make the
// exact form's own rounding largest.
TEST(MeterReference, LoudnessPlateausDecideLikeTheReferenceStep)
{
  struct Signal
  {
    const char* name;
    int period; // samples; 0: a 997 Hz sine
    double amplitude;
    double leadSeconds; // at twice the amplitude, before the plateau
    double rampSeconds;
    double needleHoldMs;
    bool ledAtLevel; // the LED reference set to the level the plateau ends on
  };
  // 45 samples divide both windows at every rate below, 44 and 47 none. A long hold after a
  // louder lead-in keeps the red needle above the plateau, so that only the LED decides.
  const Signal signals[] = {
    {"flat plateau reached in one step, at the LED reference", 45, 1e-3, 0.0, 0.0, 100.0, true},
    {"flat plateau reached by a slow ramp, at the LED reference", 45, 1.0, 0.0, 0.5, 100.0, true},
    {"flat plateau under a held red needle, at the LED reference", 45, 1e-3, 0.5, 0.0, 10000.0, true},
    {"rippling plateau reached in one step", 44, 1e-3, 0.0, 0.0, 100.0, false},
    {"rippling plateau reached by a slow ramp", 47, 1e-5, 0.0, 0.5, 100.0, false},
    {"long sine, at the LED reference", 0, 1e-3, 0.0, 0.0, 100.0, true}};
  struct Routing
  {
    int layout;
    int processing;
    int processing1;
  };
  const Routing routings[] = {{kMeterLayoutSingle, 1, 0}, {kMeterLayoutDual, 0, 1}, {kMeterLayoutSingle, 0, 0},
                              {kMeterLayoutDual, 0, 0}};
  struct Run
  {
    int mode;
    double window;
    double fs;
    int nRoutings; // the first ones
  };
  constexpr int kBlock = 4; // shorter than any departure a wrong decision starts
  // The long window at one rate and in fewer routings: its decisions are the short window's,
  // only later.
  const Run runs[] = {{kMeterEbuMomentary, 0.3, 44100.0, 4},
                      {kMeterEbuMomentary, 0.3, 48000.0, 4},
                      {kMeterEbuMomentary, 0.3, 96000.0, 4},
                      {kMeterEbuShortTerm, 3.0, 48000.0, 2}};
  for (const Run& run : runs)
    for (const Signal& signal : signals)
    {
      // Held past the window, the red needle's 100 ms hold and the LED's 300 ms hold.
      const double seconds = signal.leadSeconds + signal.rampSeconds + run.window + 0.6;
      const std::vector<double> in =
        signal.period > 0
          ? RepeatedPeriod(run.fs, signal.period, signal.amplitude, signal.leadSeconds, signal.rampSeconds, seconds)
          : metertest::Sine(997.0, 0.5 * signal.amplitude, seconds, run.fs);
      for (int r = 0; r < run.nRoutings; ++r)
      {
        const Routing& route = routings[r];
        SCOPED_TRACE(testing::Message() << run.fs << " Hz, mode " << run.mode << ", " << signal.name << ", layout "
                                        << route.layout << ", processing " << route.processing << "/"
                                        << route.processing1);
        MeterSettings s = Settings(run.mode, route.layout, route.processing, route.processing1);
        s.mPreGainLeft = 3.0;
        s.mNeedleHoldMs = signal.needleHoldMs;
        s.mOLLedMode = kLedMeterZero;
        if (signal.ledAtLevel)
        {
          MeterRig calibration(s, run.fs);
          calibration.Run(in, in);
          const MeterChannel& ch = calibration.state->mChannelMeters[0];
          s.mRefLevelEBU = std::log(ch.needleOut.load() * ch.offsetGain.load()) / kDbToLnFactor;
        }
        SideBySide rigs(s, run.fs, kBlock);
        rigs.Run(s, in, in);
        if (HasFatalFailure())
          return;
      }
    }
}

// A loud passage and then a quiet one long enough for the needles and red needles to fall below
// the silence threshold: the meter must come to rest on the reference step's frame, whether the
// release starts at once or after a hold, and whether the quiet input is digital silence or a
// noise below the threshold. Short blocks put the frame anywhere in a block.
TEST(MeterReference, ComesToRestOnTheReferenceStepsFrame)
{
  struct Case
  {
    double needleHoldMs;
    double quietLevel; // of the noise after the loud passage
    int blockSize;
  };
  // The last holds the red needle well past the Peak needle's own hold, and its one-frame blocks
  // end a block on the frame the hold ends.
  const Case cases[] = {{0.0, 0.0, 7}, {100.0, 0.0, 7}, {100.0, 5e-8, 7}, {300.0, 5e-8, 1}};
  // The modes whose needles fall 140 dB within the quiet passage (the PPMs take many seconds):
  // a red needle releasing after its needle, and after a needle that drops to 0 at once.
  const int kModes[] = {kMeterPeak, kMeterRms, kMeterEbuMomentary, kMeterVU};
  constexpr double kFs = 48000.0;
  for (const Case& c : cases)
  {
    std::vector<double> l = metertest::Sine(997.0, 0.9, 0.05, kFs), r = metertest::Sine(440.0, 0.4, 0.05, kFs);
    unsigned state = 7u;
    for (int i = 0; i < static_cast<int>(2.5 * kFs); ++i)
    {
      state = state * 1664525u + 1013904223u;
      const double noise = c.quietLevel * (static_cast<double>(state >> 8) / 16777216.0 - 0.5);
      l.push_back(noise);
      r.push_back(-noise);
    }
    for (int layout : {kMeterLayoutSingle, kMeterLayoutDual})
      for (int mode : kModes)
      {
        SCOPED_TRACE(testing::Message() << "hold " << c.needleHoldMs << " ms, quiet level " << c.quietLevel
                                        << ", layout " << layout << ", mode " << mode);
        MeterSettings s = Settings(mode, layout);
        s.mNeedleHoldMs = c.needleHoldMs;
        SideBySide rigs(s, kFs, c.blockSize);
        rigs.Run(s, l, r);
        if (HasFatalFailure())
          return;
        EXPECT_TRUE(rigs.reference.state->mIdle) << "the passage ends before the meter rests";
      }
  }
}

// The per-sample step alone, for every channel type (also those no meter mode designs) and
// processing mode, with ballistics, delay and a hold or none (the release then starts at once).
TEST(MeterReference, EveryChannelTypeStepsLikeTheReference)
{
  const Programme p = MakeProgramme(48000.0);
  for (double holdSeconds : {0.05, 0.0})
    for (int type = kChannelRmsSum; type <= kChannelAverageStepped; ++type)
      for (int mode = kProcessingStereo; mode <= kProcessingSide; ++mode)
      {
        SCOPED_TRACE(testing::Message() << "type " << type << ", processing " << mode << ", hold " << holdSeconds);
        auto engine = std::make_unique<MeterChannel>(), reference = std::make_unique<MeterChannel>();
        for (MeterChannel* ch : {engine.get(), reference.get()})
        {
          ConfigureMeterChannel(*ch, type, 0.3, 0.01, holdSeconds, 0.3, -3.0, 48000.0, 5.0);
          ch->riseSteps[0] = 0.5;
          ch->riseSteps[1] = 0.25;
          ch->riseSteps[2] = 0.1;
          ch->riseSteps[3] = 0.05;
          ch->fallStep = 0.01;
        }
        for (size_t n = 0; n < p.l.size(); ++n)
        {
          ProcessMeterSample(*engine, mode, p.l[n], p.r[n]);
          meterref::ReferenceProcessMeterSample(*reference, mode, p.l[n], p.r[n]);
          ASSERT_PRED2(Close, engine->needleOut.load(), reference->needleOut.load()) << "sample " << n;
          ASSERT_PRED2(Close, engine->maxOut.load(), reference->maxOut.load()) << "sample " << n;
        }
      }
}

} // namespace
