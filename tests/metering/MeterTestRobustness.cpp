// What the meter does with what no programme holds: absurd sample values, digital silence after
// loud material, needles released for minutes, reconfigurations of filled windows, and sample
// rates it cannot measure.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MeterTestSupport.h"
#include "metering/MeterSample.h"

namespace
{

using metertest::Append;
using metertest::Constant;
using metertest::Db;
using metertest::MeterRig;
using metertest::Settings;
using metertest::Sine;

constexpr double kRate = 48000.0;

// Tone plus a deterministic noise, different in each input, never silent.
std::vector<double> Programme(double seconds, unsigned seed, double frequency)
{
  std::vector<double> out = Sine(frequency, 0.25, seconds, kRate);
  unsigned state = seed;
  for (double& x : out)
  {
    state = state * 1664525u + 1013904223u;
    x += (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.1;
  }
  return out;
}

// Every value the display or the overload test reads, and the window means behind them.
void ExpectAllFinite(const MeterState& state)
{
  for (int c = 0; c < 2; ++c)
  {
    const MeterChannel& ch = state.mChannelMeters[c];
    ASSERT_TRUE(std::isfinite(ch.needleOut.load())) << "channel " << c;
    ASSERT_TRUE(std::isfinite(ch.maxOut.load())) << "channel " << c;
    ASSERT_TRUE(std::isfinite(ch.squareWindow.mean)) << "channel " << c;
    ASSERT_TRUE(std::isfinite(ch.averageWindow.mean)) << "channel " << c;
    ASSERT_TRUE(std::isfinite(state.mRedNeedles[c].value.load())) << "channel " << c;
    ASSERT_TRUE(std::isfinite(state.mOverloadLeds[c].value.load())) << "channel " << c;
  }
}

bool Near(double a, double b, double relative)
{
  return std::abs(a - b) <= relative * std::max(std::abs(b), 1e-12);
}

// Feeds both rigs the same stretch of their signals, block by block, checking the spiked one.
void RunBoth(MeterRig& clean, MeterRig& spiked, const std::vector<double>& l, const std::vector<double>& r,
             const std::vector<double>& spikedL, size_t from, size_t to)
{
  constexpr size_t kBlock = 512;
  for (size_t start = from; start < to; start += kBlock)
  {
    const int n = static_cast<int>(std::min(kBlock, to - start));
    std::vector<double> outL(n), outR(n);
    double* out[2] = {outL.data(), outR.data()};
    double* inClean[2] = {const_cast<double*>(l.data() + start), const_cast<double*>(r.data() + start)};
    double* inSpiked[2] = {const_cast<double*>(spikedL.data() + start), const_cast<double*>(r.data() + start)};
    ProcessMeterBlock(*clean.state, clean.settings, {}, inClean, out, n, 2, 2);
    ProcessMeterBlock(*spiked.state, spiked.settings, {}, inSpiked, out, n, 2, 2);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(outL[i], spikedL[start + i]) << "the audio passes as it came";
    ExpectAllFinite(*spiked.state);
  }
}

// Absurd finite samples are measured as clamped to 1e30: every window, filter and integrator
// stays finite, and once the spikes have left a window (the K-weighting has rung out in the
// loudness modes) the needle reads what it reads without them. Modes without a window need the
// fall of their ballistics from the bound. A louder passage at the end makes the red needles
// and LEDs of both meters rise to the same levels, so that they too read alike.
TEST(MeterRobustness, AbsurdSpikesKeepEveryValueFiniteAndLeaveNothingBehind)
{
  struct Case
  {
    int mode;
    double needleSeconds; // after the last spike, until the needle reads as without it
    double louderSeconds; // after the last spike, until the louder passage
  };
  // Peak: hold 0.1 s, then 20 dB per 0.3 s over ~610 dB, its LED 2.7 s more. VU: its two-pole integrator falls by
  // a factor e in about 0.09 s. PPM: by a factor e per second, about 70 s from 1e30. The red
  // needles hold 2 s and fall 20 dB per 0.1 s, about 5 s from the bound.
  const Case cases[] = {
    {kMeterPeak, 10.5, 12.5},        {kMeterRms, 0.6, 5.5},          {kMeterRmsPlus3, 0.6, 5.5},
    {kMeterEbuMomentary, 0.8, 5.5}, {kMeterEbuShortTerm, 3.5, 6.5}, {kMeterVU, 9.0, 9.5},
    {kMeterPpmBbc, 72.0, 72.5},     {kMeterPpmEbu, 72.0, 72.5},
  };
  const double spikes[] = {1e30, 1e154, -1e200, 1.7e308};
  constexpr size_t kFirstSpike = 24000;
  constexpr size_t kSpacing = 100;
  const size_t lastSpike = kFirstSpike + kSpacing * (std::size(spikes) - 1);
  const auto frames = [](double seconds) { return static_cast<size_t>(seconds * kRate); };

  for (int layout : {kMeterLayoutSingle, kMeterLayoutDual})
    for (const Case& c : cases)
    {
      SCOPED_TRACE(testing::Message() << "layout " << layout << " mode " << c.mode);
      const size_t louder = lastSpike + frames(c.louderSeconds);
      const size_t end = louder + frames(0.5);
      auto l = Programme(static_cast<double>(end + 1) / kRate, 1u, 997.0);
      auto r = Programme(static_cast<double>(end + 1) / kRate, 2u, 440.0);
      l.resize(end);
      r.resize(end);
      for (size_t n = louder; n < end; ++n)
      {
        l[n] *= 2.0;
        r[n] *= 2.0;
      }
      auto spikedL = l;
      for (size_t i = 0; i < std::size(spikes); ++i)
        spikedL[kFirstSpike + kSpacing * i] = spikes[i];

      MeterRig clean(Settings(c.mode, layout)), spiked(Settings(c.mode, layout));
      const size_t needleBack = lastSpike + 1 + frames(c.needleSeconds);
      RunBoth(clean, spiked, l, r, spikedL, 0, needleBack);
      if (HasFatalFailure())
        return;
      EXPECT_GT(spiked.MaxReading(0), 1e20) << "the spike was measured";
      for (int ch = 0; ch < 2; ++ch)
        EXPECT_PRED3(Near, spiked.Reading(ch), clean.Reading(ch), 1e-9) << "channel " << ch;

      RunBoth(clean, spiked, l, r, spikedL, needleBack, end);
      if (HasFatalFailure())
        return;
      for (int ch = 0; ch < 2; ++ch)
      {
        SCOPED_TRACE(testing::Message() << "channel " << ch);
        EXPECT_PRED3(Near, spiked.Reading(ch), clean.Reading(ch), 1e-9);
        EXPECT_PRED3(Near, spiked.state->mRedNeedles[ch].value.load(), clean.state->mRedNeedles[ch].value.load(),
                     1e-9);
        EXPECT_PRED3(Near, spiked.state->mOverloadLeds[ch].value.load(),
                     clean.state->mOverloadLeds[ch].value.load(), 1e-9);
      }
    }
}

// Window length of each meter mode's square window; 0 for the modes without one.
double SquareWindowSeconds(int mode)
{
  switch (mode)
  {
  case kMeterRms:
  case kMeterRmsPlus3: return 0.6;
  case kMeterEbuMomentary: return 0.3;
  case kMeterEbuShortTerm: return 3.0;
  default: return 0.0;
  }
}

// After loud material, digital silence: once the material has left the window, the RMS means
// are exactly 0 and the loudness means hold nothing but the K-weighting's anti-denormal floor
// (far below -300 dB, as in a meter that only ever saw silence) -- no rounding residue of the
// running sums. Every meter then comes to rest and idles.
TEST(MeterRobustness, DigitalSilenceAfterAFullScaleToneEmptiesTheWindowsAndIdles)
{
  // Time the K-weighting needs to ring out below 1e-15 after the tone.
  constexpr double kRingOutSeconds = 0.3;
  std::vector<double> tone = Sine(997.0, 1.0, 3.5, kRate);
  for (size_t n = 0; n < tone.size(); n += 7)
    tone[n] *= -0.999; // a less regular signal than the pure tone, for the sums' rounding
  for (int layout : {kMeterLayoutSingle, kMeterLayoutDual})
    for (int mode = kMeterPeak; mode <= kMeterPpmEbu; ++mode)
    {
      SCOPED_TRACE(testing::Message() << "layout " << layout << " mode " << mode);
      MeterRig rig(Settings(mode, layout));
      rig.Run(tone);
      const double window = SquareWindowSeconds(mode);
      const bool loudness = mode == kMeterEbuMomentary || mode == kMeterEbuShortTerm;
      rig.Run(Constant(0.0, window + (loudness ? kRingOutSeconds : 0.0), kRate));
      const int channels = layout == kMeterLayoutDual ? 2 : 1;
      for (int c = 0; c < channels && window > 0.0; ++c)
      {
        const double mean = rig.state->mChannelMeters[c].squareWindow.mean;
        if (loudness)
        {
          EXPECT_GT(mean, 0.0);
          EXPECT_LT(Db(mean) / 2.0, -300.0) << "channel " << c;
        }
        else
          EXPECT_EQ(mean, 0.0) << "channel " << c;
      }
      // PPM falls by a factor e per second: about 16 s from full scale to the -140 dB floor.
      rig.Run(Constant(0.0, 20.0, kRate));
      EXPECT_TRUE(rig.state->mIdle);
      for (int c = 0; c < channels; ++c)
      {
        EXPECT_EQ(rig.Reading(c), 0.0) << "channel " << c;
        EXPECT_EQ(rig.state->mRedNeedles[c].value.load(), 0.0) << "channel " << c;
      }
    }
}

// A Peak needle released toward an input that is exactly zero (while the other keeps the frame
// from being silent) comes to rest at 0 instead of sinking through ever smaller numbers into
// subnormal ones.
TEST(MeterRobustness, AReleasedNeedleComesToRestAtZero)
{
  constexpr double kLowRate = 8000.0;
  auto ch = std::make_unique<MeterChannel>();
  ConfigureMeterChannel(*ch, kChannelPeak, 0.0, 0.0, 0.1, 0.3, 0.0, kLowRate, 0.0);
  ProcessMeterSample(*ch, kProcessingStereo, 1.0, 0.0);
  // 600 dB at 20 dB per 0.3 s after a hold of 0.1 s: rest after about 9.1 s.
  for (int n = 0; n < static_cast<int>(15.0 * kLowRate); ++n)
  {
    ProcessMeterSample(*ch, kProcessingStereo, 0.0, 0.0);
    const double needle = ch->needleOut.load();
    ASSERT_TRUE(needle == 0.0 || needle >= 1e-30) << "sample " << n << ": " << needle;
  }
  EXPECT_EQ(ch->needleOut.load(), 0.0);
}

// A design or a reset clears a window without rewriting it, yet a window that was full of loud
// material reads, from then on, exactly what a newly made channel reads.
TEST(MeterRobustness, AReconfiguredOrResetWindowReadsLikeANewOne)
{
  struct Design
  {
    int type;
    double window;
  };
  const Design designs[] = {{kChannelRms, 0.6},           {kChannelRmsSum, 0.6}, {kChannelLoudnessShort, 0.3},
                            {kChannelLoudnessLong, 3.0},  {kChannelAverage, 0.3}, {kChannelAverageStepped, 0.3}};
  const auto loud = Programme(3.2, 7u, 1000.0);
  const auto quiet = Sine(440.0, 0.01, 3.5, kRate);
  // From the longest window and from one of each other length, to every design.
  for (const Design& from : {designs[3], designs[0], designs[4]})
    for (const Design& to : designs)
      for (bool reset : {false, true})
      {
        SCOPED_TRACE(testing::Message() << "type " << from.type << " to " << to.type << (reset ? " reset" : ""));
        auto used = std::make_unique<MeterChannel>();
        auto fresh = std::make_unique<MeterChannel>();
        ConfigureMeterChannel(*used, from.type, from.window, 0, 0, 0, 0, kRate, 0);
        for (double x : loud)
          ProcessMeterSample(*used, kProcessingStereo, x, -x);
        if (reset)
        {
          ConfigureMeterChannel(*used, to.type, to.window, 0, 0, 0, 0, kRate, 0);
          for (double x : loud)
            ProcessMeterSample(*used, kProcessingStereo, x, x);
          ClearMeterChannelState(*used);
        }
        else
          ConfigureMeterChannel(*used, to.type, to.window, 0, 0, 0, 0, kRate, 0);
        ConfigureMeterChannel(*fresh, to.type, to.window, 0, 0, 0, 0, kRate, 0);
        for (size_t n = 0; n < quiet.size(); ++n)
        {
          ProcessMeterSample(*used, kProcessingStereo, quiet[n], 0.5 * quiet[n]);
          ProcessMeterSample(*fresh, kProcessingStereo, quiet[n], 0.5 * quiet[n]);
          ASSERT_EQ(used->needleOut.load(), fresh->needleOut.load()) << "sample " << n;
        }
      }
}

// Outside 8 kHz to 1.6 MHz the audio passes exactly as at a measurable rate, with its gains
// and mid/side conversion, while every meter rests at 0 (UBSan checks the conversions).
TEST(MeterRobustness, RatesTheMeterCannotMeasurePassTheAudioAndRest)
{
  const auto l = Programme(0.1, 3u, 997.0), r = Programme(0.1, 4u, 440.0);
  for (double rate : {1.0, 8.0, 1e12, 2e6})
    for (int layout : {kMeterLayoutSingle, kMeterLayoutDual})
      for (int mode = kMeterPeak; mode <= kMeterPpmEbu; ++mode)
      {
        const int processings[] = {0, 1, 3}; // Stereo, Left, Mid
        const int processing = processings[mode % 3];
        SCOPED_TRACE(testing::Message() << "rate " << rate << " layout " << layout << " processing "
                                        << processing << " mode " << mode);
        MeterSettings s = Settings(mode, layout, processing, processing == 3 ? 1 : 0);
        s.mPreGainLeft = 6.0;
        s.mPreGainRight = -3.0;
        MeterRig measurable(s, kRate);
        MeterRig unmeasurable(s, rate);
        measurable.Run(l, r);
        unmeasurable.Run(l, r);
        EXPECT_EQ(unmeasurable.outL, measurable.outL);
        EXPECT_EQ(unmeasurable.outR, measurable.outR);
        ExpectAllFinite(*unmeasurable.state);
        for (int c = 0; c < 2; ++c)
        {
          EXPECT_EQ(unmeasurable.Reading(c), 0.0);
          EXPECT_EQ(unmeasurable.state->mRedNeedles[c].value.load(), 0.0);
          EXPECT_EQ(unmeasurable.state->mOverloadLeds[c].value.load(), 0.0);
        }

        // A meter that was measuring rests from the change of rate on and measures again at
        // the next measurable rate; parameter changes meanwhile design nothing.
        EXPECT_GT(measurable.Reading(0), 0.0);
        ApplyAudioSetup(*measurable.state, s, rate, 512);
        EXPECT_EQ(measurable.Reading(0), 0.0);
        ApplyMeterMode(*measurable.state, s);
        DesignRedNeedles(*measurable.state, 500.0);
        measurable.Run(l, r);
        EXPECT_EQ(measurable.Reading(0), 0.0);
        ExpectAllFinite(*measurable.state);
        ApplyAudioSetup(*measurable.state, s, 44100.0, 512);
        measurable.Run(l, r);
        EXPECT_GT(measurable.Reading(0), 0.0);
      }
}

} // namespace
