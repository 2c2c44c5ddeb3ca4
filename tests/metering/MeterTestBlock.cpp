// The block path: routing by layout and processing mode, connected channels, DAW Sync,
// reset requests, silence, overload LEDs and red needles.
#include <gtest/gtest.h>

#include <string>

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

constexpr double kL = 0.5, kR = 0.25;
constexpr double kMid = (kL + kR) * 0.5, kSide = (kL - kR) * 0.5;
const double kGainL = std::pow(10.0, 6.0 / 20.0), kGainR = std::pow(10.0, -6.0 / 20.0);

struct Routing
{
  int layout, processingMode, processingMode1;
};

// Constant inputs in Peak mode with "PreGain Left" +6 dB and "PreGain Right" -6 dB.
MeterRig RunGained(const Routing& routing, double l, double r)
{
  MeterSettings s = Settings(kMeterPeak, routing.layout, routing.processingMode, routing.processingMode1);
  s.mPreGainLeft = 6.0;
  s.mPreGainRight = -6.0;
  MeterRig rig(s);
  rig.Run(Constant(l, 0.01), Constant(r, 0.01));
  return rig;
}

testing::Message Describe(const Routing& routing)
{
  return testing::Message() << "layout " << routing.layout << " mode " << routing.processingMode << " mode1 "
                            << routing.processingMode1;
}

// What each channel measures and what reaches the outputs.
TEST(MeterRouting, LayoutAndProcessingModes)
{
  struct Case
  {
    Routing routing;
    double measuredA, measuredB, outL, outR;
  };
  const double mg = kMid * kGainL;
  const Case cases[] = {
    {{kMeterLayoutDual, 0, 0}, kL * kGainL, kR * kGainR, kL * kGainL, kR * kGainR},
    {{kMeterLayoutDual, 3, 0}, kL * kGainL, kR * kGainR, kL * kGainL, kR * kGainR}, // "Processing Mode" has no say
    {{kMeterLayoutDual, 0, 1}, mg, kSide * kGainR, mg + kSide * kGainR, mg - kSide * kGainR},
    {{kMeterLayoutSingle, 0, 0}, kL * kGainL, 0.0, kL * kGainL, kR * kGainL},
    {{kMeterLayoutSingle, 0, 1}, kL * kGainL, 0.0, kL * kGainL, kR * kGainL}, // "Processing Mode1" has no say
    {{kMeterLayoutSingle, 1, 0}, kL * kGainL, 0.0, kL * kGainL, kR},
    {{kMeterLayoutSingle, 2, 0}, kR * kGainL, 0.0, kL, kR * kGainL},
    {{kMeterLayoutSingle, 3, 0}, mg, 0.0, mg + kSide, mg - kSide},
    {{kMeterLayoutSingle, 4, 1}, kSide * kGainL, 0.0, kMid + kSide * kGainL, kMid - kSide * kGainL},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(Describe(c.routing));
    const MeterRig rig = RunGained(c.routing, kL, kR);
    EXPECT_NEAR(rig.Reading(0), c.measuredA, 1e-12);
    EXPECT_NEAR(rig.Reading(1), c.measuredB, 1e-12);
    EXPECT_NEAR(rig.outL.back(), c.outL, 1e-12);
    EXPECT_NEAR(rig.outR.back(), c.outR, 1e-12);
  }
}

// Frames below the silence threshold measure nothing, but still reach the outputs with the
// pre-gains of the layout and processing mode, without any mid/side conversion.
TEST(MeterRouting, SilentFramesPassWithTheirGainsButNoMidSide)
{
  constexpr double kQuietL = 8e-8, kQuietR = -4e-8;
  struct Case
  {
    Routing routing;
    double outL, outR;
  };
  const Case cases[] = {
    {{kMeterLayoutDual, 0, 0}, kQuietL * kGainL, kQuietR * kGainR},
    {{kMeterLayoutDual, 0, 1}, kQuietL * kGainL, kQuietR * kGainR},
    {{kMeterLayoutSingle, 0, 0}, kQuietL * kGainL, kQuietR * kGainL},
    {{kMeterLayoutSingle, 1, 0}, kQuietL * kGainL, kQuietR},
    {{kMeterLayoutSingle, 2, 0}, kQuietL, kQuietR * kGainL},
    {{kMeterLayoutSingle, 3, 0}, kQuietL * kGainL, kQuietR},
    {{kMeterLayoutSingle, 4, 0}, kQuietL, kQuietR * kGainL},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(Describe(c.routing));
    const MeterRig rig = RunGained(c.routing, kQuietL, kQuietR);
    EXPECT_TRUE(rig.state->mIdle);
    EXPECT_EQ(rig.MaxReading(0), 0.0);
    EXPECT_DOUBLE_EQ(rig.outL.back(), c.outL);
    EXPECT_DOUBLE_EQ(rig.outR.back(), c.outR);
  }
}

// Which channels are connected decides the mono mix, what is written and what is measured.
TEST(MeterRouting, ConnectedChannels)
{
  constexpr double kStale = 7.0; // what the output buffers held before the block
  struct Case
  {
    int nIn, nOut;
    double measuredA, measuredB, outL, outR;
  };
  const Case cases[] = {
    {2, 2, kL, kR, kL, kR},
    {1, 2, kL, kL, kL, 0.0}, // mono: the second output carries silence, not stale samples
    {2, 1, kMid, kMid, kMid, kStale},
    {1, 1, kL, kL, kL, kStale},
    {0, 2, 0.0, 0.0, 0.0, 0.0},
    {0, 1, 0.0, 0.0, 0.0, kStale},
    {2, 0, kL, kR, kStale, kStale},
    {0, 0, 0.0, 0.0, kStale, kStale},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.nIn << " in, " << c.nOut << " out");
    MeterRig rig(Settings(kMeterPeak, kMeterLayoutDual));
    rig.outputFill = kStale;
    rig.Run(Constant(kL, 0.01), Constant(kR, 0.01), c.nIn, c.nOut);
    EXPECT_DOUBLE_EQ(rig.Reading(0), c.measuredA);
    EXPECT_DOUBLE_EQ(rig.Reading(1), c.measuredB);
    EXPECT_DOUBLE_EQ(rig.outL.front(), c.outL);
    EXPECT_DOUBLE_EQ(rig.outR.front(), c.outR);
    EXPECT_DOUBLE_EQ(rig.outR.back(), c.outR);
  }
}

// A reset shows as the maximum readouts going back to -144 dB.
TEST(MeterDawSync, TransportStartResetsInThatBlock)
{
  struct Block
  {
    int dawSync;
    double tempo;
    bool playing;
  };
  struct Case
  {
    const char* what;
    std::vector<Block> blocks;
    const char* resets;
  };
  const Case cases[] = {
    {"start after a stop", {{1, 120, false}, {1, 120, true}, {1, 120, true}, {1, 120, false}, {1, 120, true}}, "01001"},
    {"playing from the first block", {{1, 120, true}, {1, 120, true}}, "10"},
    {"no tempo counts as playing", {{1, -1, false}, {1, 120, true}}, "00"},
    {"off", {{0, 120, false}, {0, 120, true}}, "00"},
    {"a stop while off is not seen", {{1, 120, true}, {0, 120, false}, {1, 120, true}}, "100"},
    {"a start while off is not seen", {{1, 120, false}, {0, 120, true}, {1, 120, true}}, "001"},
  };
  const auto signal = Constant(0.5, 512.0 / 48000.0);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    MeterRig rig(Settings(kMeterPeak));
    std::string resets;
    for (const Block& b : c.blocks)
    {
      rig.settings.mDawSync = b.dawSync;
      rig.state->mMaxReadout[0].store(0.0);
      rig.Run(signal, signal, 2, 2, 512, MeterTransport{b.tempo, b.playing});
      resets += rig.state->mMaxReadout[0].load() == kMeterSilenceDb ? '1' : '0';
    }
    EXPECT_EQ(resets, c.resets);
  }
}

TEST(MeterReset, ClearsMeasurementsButNotTheLedsOrTheDelayedAudio)
{
  MeterSettings s = Settings(kMeterPeak, kMeterLayoutDual);
  s.mDelayMs = 10.0; // 480 samples
  s.mOLLedMode = kLedDigitalPeak;
  s.mOLLedLevel = -6.0;
  MeterRig rig(s);

  // 0.9 leaves the delay inside the first block; 1.0 enters it at its end.
  auto first = Constant(1e-3, 600.0 / 48000.0);
  first[0] = 0.9;
  first[590] = 1.0;
  rig.Run(first);
  ASSERT_DOUBLE_EQ(rig.MaxReading(0), 0.9);
  ASSERT_EQ(rig.state->mOverloadLeds[0].value.load(), 1.0);
  rig.state->mMaxReadout[0].store(-1.0);
  rig.state->mMaxReadout[1].store(-1.0);

  rig.state->mResetRequested.store(true, std::memory_order_release);
  const auto floor = Constant(1e-3, 300.0 / 48000.0);
  rig.Run(floor);
  EXPECT_FALSE(rig.state->mResetRequested.load());
  for (int c = 0; c < 2; ++c)
  {
    EXPECT_DOUBLE_EQ(rig.MaxReading(c), 1e-3);
    EXPECT_DOUBLE_EQ(rig.state->mRedNeedles[c].value.load(), 1e-3);
    EXPECT_EQ(rig.state->mMaxReadout[c].load(), kMeterSilenceDb);
    EXPECT_EQ(rig.state->mOverloadLeds[c].value.load(), 1.0);
  }

  rig.Run(floor);
  EXPECT_DOUBLE_EQ(rig.MaxReading(0), 1.0);
}

TEST(MeterSilence, FramesBelowMinus140dBParkTheDisplayAndFreezeTheMeasurement)
{
  struct Level
  {
    double value;
    bool silent;
  };
  for (const Level& level : {Level{0.0, true}, Level{9.9e-8, true}, Level{-9.9e-8, true}, Level{1.01e-7, false}})
  {
    SCOPED_TRACE(level.value);
    MeterRig rig(Settings(kMeterRms));
    rig.Run(Constant(level.value, 0.01));
    EXPECT_EQ(rig.state->mIdle, level.silent);
    EXPECT_EQ(rig.state->mChannelMeters[0].squareWindow.position, level.silent ? 0 : 480);
  }

  // After a tone the meter runs on until its needles have fallen, then stands still.
  MeterSettings s = Settings(kMeterRms);
  s.mNeedleHoldMs = 0.0;
  MeterRig rig(s);
  rig.Run(Sine(1000.0, 0.5, 0.3));
  rig.Run(Constant(0.0, 2.0));
  ASSERT_TRUE(rig.state->mIdle);
  EXPECT_EQ(rig.Reading(), 0.0);
  EXPECT_EQ(rig.state->mRedNeedles[0].value.load(), 0.0);
  EXPECT_EQ(rig.state->mOverloadLeds[0].value.load(), 0.0);
  const MeanSquareWindow& window = rig.state->mChannelMeters[0].squareWindow;
  const int position = window.position;
  rig.Run(Constant(0.0, 0.1));
  EXPECT_EQ(window.position, position);
  rig.Run(Constant(0.1, 1.0 / 48000.0));
  EXPECT_FALSE(rig.state->mIdle);
  EXPECT_EQ(window.position, (position + 1) % window.length);
}

TEST(MeterSilence, ASilentUnmeasuredInputDoesNotIdleTheMeter)
{
  MeterRig rig(Settings(kMeterPeak, kMeterLayoutSingle, kProcessingRight));
  rig.Run(Constant(0.0, 0.01), Constant(0.25, 0.01));
  EXPECT_FALSE(rig.state->mIdle);
  EXPECT_DOUBLE_EQ(rig.Reading(), 0.25);
}

TEST(MeterEnvelopes, HoldThenReleaseTiming)
{
  struct Case
  {
    const char* what;
    bool led;
    double holdMs; // red needles
    int holdSamples;
    double releaseSeconds; // per 20 dB
  };
  const Case cases[] = {
    {"red needle, 2 s hold", false, 2000.0, 96000, 0.1},
    {"red needle, 50 ms hold", false, 50.0, 2400, 0.1},
    {"red needle without hold falls at once", false, 0.0, 0, 0.1},
    {"overload LED", true, 2000.0, 14400, 0.3},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    MeterSettings s;
    s.mNeedleHoldMs = c.holdMs;
    MeterRig rig(s);
    PeakHoldEnvelope& e = c.led ? rig.state->mOverloadLeds[0] : rig.state->mRedNeedles[0];
    StepPeakHoldEnvelope(e, 1.0);
    for (int i = 0; i < c.holdSamples; ++i)
      StepPeakHoldEnvelope(e, 0.0);
    EXPECT_EQ(e.value.load(), 1.0);
    StepPeakHoldEnvelope(e, 0.0);
    EXPECT_LT(e.value.load(), 1.0);
    const int release = static_cast<int>(c.releaseSeconds * 48000.0);
    for (int i = 1; i < release; ++i)
      StepPeakHoldEnvelope(e, 0.0);
    EXPECT_NEAR(e.value.load(), 0.1, 1e-9);
    // Eight times the release time takes it below 1e-8, where it rests at 0.
    for (int i = 0; i < 7 * release - 48; ++i)
      StepPeakHoldEnvelope(e, 0.0);
    EXPECT_GT(e.value.load(), 0.0);
    for (int i = 0; i < 96; ++i)
      StepPeakHoldEnvelope(e, 0.0);
    EXPECT_EQ(e.value.load(), 0.0);
  }
}

// "Meter 0": the LED lights once the displayed level passes the reference level of the meter
// mode (12 dB above the chosen level in the PPM modes, 0 dB for a mode out of range). The six
// reference levels are set apart, so that a mode reading another mode's level shows. Each mode
// gets a sine just above and just below the amplitude at which it displays its reference.
TEST(MeterEnvelopes, OverloadLedLightsAtTheReferenceLevelOfTheMeterMode)
{
  struct Case
  {
    const char* what;
    int meterMode;
    double frequency, seconds;
    double referenceDb;
    double displayedOverAmplitudeDb; // a steady sine's displayed level against its crest
    double marginDb;
  };
  // RMS: -3.01 dB; loudness of a 997 Hz sine in both inputs: its crest (BS.1770); VU: its
  // crest, after an overshoot of about 0.1 dB (IEC 60268-17); the programme-peak integrators
  // settle 0.125 dB above a 5 kHz sine's crest.
  const Case cases[] = {
    {"Peak", kMeterPeak, 1000, 0.05, -2.0, 0.0, 0.1},
    {"RMS", kMeterRms, 1000, 0.7, -8.0, -3.0103, 0.1},
    {"RMS+3dB", kMeterRmsPlus3, 1000, 0.7, -8.0, -0.0103, 0.1},
    {"EBU ML", kMeterEbuMomentary, 997, 0.4, -14.0, 0.0, 0.1},
    {"EBU SL", kMeterEbuShortTerm, 997, 3.1, -14.0, 0.0, 0.1},
    {"VU", kMeterVU, 1000, 1.0, -5.0, 0.0, 0.2},
    {"PPM BBC", kMeterPpmBbc, 5000, 0.5, -18.0 + 12.0, 0.125, 0.1},
    {"PPM EBU", kMeterPpmEbu, 5000, 0.5, -29.0 + 12.0, 0.125, 0.1},
    {"out of range", 8, 1000, 0.05, 0.0, 0.0, 0.1},
  };
  for (const Case& c : cases)
    for (double marginDb : {c.marginDb, -c.marginDb})
    {
      SCOPED_TRACE(testing::Message() << c.what << ", " << marginDb << " dB");
      MeterSettings s = Settings(c.meterMode);
      s.mOLLedMode = kLedMeterZero;
      s.mRefLevelPeak = -2.0;
      s.mRefLevelRMS = -8.0;
      s.mRefLevelEBU = -14.0;
      s.mRefLevelVU = -5.0;
      s.mRefLevelPPM = -18.0;
      s.mRefLevelEBUPPM = -29.0;
      MeterRig rig(s);
      const double amplitudeDb = c.referenceDb - c.displayedOverAmplitudeDb + marginDb;
      rig.Run(Sine(c.frequency, std::pow(10.0, amplitudeDb / 20.0), c.seconds));
      EXPECT_EQ(rig.state->mOverloadLeds[0].value.load(), marginDb > 0 ? 1.0 : 0.0);
    }
}

// "Digital peak": the "OL LED level" against the gained samples, whatever the meter reads.
TEST(MeterEnvelopes, DigitalPeakLedComparesTheGainedSamples)
{
  struct Case
  {
    int layout;
    double preGainDb, ledLevel, amplitudeDb;
    bool lit;
  };
  const Case cases[] = {
    {kMeterLayoutSingle, 0.0, -6.0, -5.9, true},
    {kMeterLayoutSingle, 0.0, -6.0, -6.1, false},
    {kMeterLayoutSingle, 3.0, -6.0, -8.9, true},
    {kMeterLayoutSingle, 3.0, -6.0, -9.1, false},
    {kMeterLayoutDual, 0.0, -6.0, -5.9, true},
    {kMeterLayoutDual, 0.0, -6.0, -6.1, false},
    {kMeterLayoutDual, -3.0, -6.0, -2.9, true},
    {kMeterLayoutDual, -3.0, -6.0, -3.1, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", gain " << c.preGainDb << ", at "
                                    << c.amplitudeDb);
    MeterSettings s = Settings(kMeterPpmBbc, c.layout);
    s.mOLLedMode = kLedDigitalPeak;
    s.mOLLedLevel = c.ledLevel;
    s.mPreGainLeft = s.mPreGainRight = c.preGainDb;
    s.mRefLevelPPM = -40.0; // the PPM reading is far above its reference either way
    MeterRig rig(s);
    rig.Run(Sine(1000.0, std::pow(10.0, c.amplitudeDb / 20.0), 0.1));
    EXPECT_EQ(rig.state->mOverloadLeds[0].value.load(), c.lit ? 1.0 : 0.0);
    if (c.layout == kMeterLayoutDual)
    {
      EXPECT_EQ(rig.state->mOverloadLeds[1].value.load(), c.lit ? 1.0 : 0.0);
    }
  }
}

} // namespace
