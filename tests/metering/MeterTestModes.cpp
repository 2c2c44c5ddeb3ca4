// Each meter mode's readings for steady signals, steps and bursts, and its immunity to
// non-finite samples, through the block path.
#include <gtest/gtest.h>

#include <limits>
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

// A level far below every reading but above the silence threshold, so that the needles keep
// moving (silent frames park the display).
constexpr double kFloor = 1e-6;

struct ModeCase
{
  const char* what;
  int mode;
  double frequency; // 0: one sample of `amplitude`
  double amplitude;
  double onSeconds;
  double offSeconds; // then the floor
  bool readMax;
  double expectedDb; // the displayed level (needle times offset gain) against full scale
  double toleranceDb;
};

// References: the BS.1770 loudness of a 997 Hz sine; IEC 60268-17 for the VU (99 % of the
// steady reading within 300 ms, an overshoot of 1 to 1.5 %); IEC 60268-10 type II for the
// programme-peak fall (24 dB in 2.8 s). The programme-peak steady and burst readings follow
// from the integrators' recurrence (attack 1200/fs and 860/fs, output factor 0.5141).
const ModeCase kModeCases[] = {
  {"peak holds an impulse for 0.1 s", kMeterPeak, 0, 1.0, 0, 0.1, false, 0.0, 1e-6},
  {"peak then falls 20 dB in 0.3 s", kMeterPeak, 0, 1.0, 0, 0.4, false, -20.0, 0.01},
  {"peak reaches a sine's crest", kMeterPeak, 1000, 1.0, 0.05, 0, true, 0.0, 1e-9},
  {"RMS of a full-scale sine after 0.6 s", kMeterRms, 1000, 1.0, 0.6, 0, false, -3.0103, 0.001},
  {"RMS+3dB shows the RMS 3 dB up", kMeterRmsPlus3, 1000, 1.0, 0.6, 0, false, -0.0103, 0.001},
  {"RMS halfway out of its 0.6 s window", kMeterRms, 1000, 1.0, 0.6, 0.3, false, -6.0206, 0.01},
  {"EBU ML of a 997 Hz sine in both inputs", kMeterEbuMomentary, 997, 1.0, 0.35, 0, false, 0.0, 0.02},
  {"EBU ML with its 0.3 s window half filled", kMeterEbuMomentary, 997, 1.0, 0.15, 0, false, -3.01, 0.03},
  {"EBU SL of a 997 Hz sine after 3 s", kMeterEbuShortTerm, 997, 1.0, 3.0, 0, false, 0.0, 0.02},
  {"EBU SL after 0.3 s: a tenth of its window", kMeterEbuShortTerm, 997, 1.0, 0.3, 0, false, -10.0, 0.03},
  {"VU within 300 ms", kMeterVU, 1000, 1.0, 0.3, 0, false, -0.03, 0.05},
  {"VU overshoot", kMeterVU, 1000, 1.0, 2.0, 0, true, 0.1, 0.04},
  {"VU steady sine reads its crest", kMeterVU, 1000, 1.0, 2.0, 0, false, 0.0, 0.01},
  {"PPM BBC steady 5 kHz", kMeterPpmBbc, 5000, 1.0, 1.0, 0, false, 0.125, 0.02},
  {"PPM EBU 10 ms burst", kMeterPpmEbu, 5000, 1.0, 0.01, 0.1, true, -0.326, 0.05},
  {"PPM EBU 5 ms burst", kMeterPpmEbu, 5000, 1.0, 0.005, 0.1, true, -1.217, 0.05},
  {"PPM BBC falls 24 dB in 2.8 s", kMeterPpmBbc, 5000, 1.0, 1.0, 2.8, false, 0.125 - 24.32, 0.3},
};

TEST(MeterModes, SteadyStepAndBurstReadings)
{
  for (const ModeCase& c : kModeCases)
  {
    SCOPED_TRACE(c.what);
    MeterRig rig(Settings(c.mode));
    std::vector<double> signal = c.frequency == 0 ? std::vector<double>{c.amplitude}
                                                  : Sine(c.frequency, c.amplitude, c.onSeconds);
    Append(signal, Constant(kFloor, c.offSeconds));
    rig.Run(signal);
    EXPECT_NEAR(Db(c.readMax ? rig.MaxReading() : rig.Reading()), c.expectedDb, c.toleranceDb);
  }
}

// In the dual layout each channel measures one input at that input's own level, whichever
// way its type combines two inputs: a full-scale sine in the left input reads what one
// channel of it reads (RMS 1/sqrt(2), the BS.1770 loudness of one channel), and the same sine
// 6.02 dB lower in the right input reads 6.02 dB lower on channel B.
TEST(MeterModes, DualLayoutChannelsReadEachInputAtItsOwnLevel)
{
  struct Case
  {
    const char* what;
    int mode;
    double frequency;
    double seconds;
    double expectedDb; // channel A, displayed level
    double toleranceDb;
  };
  const Case cases[] = {
    {"Peak", kMeterPeak, 1000, 0.05, 0.0, 1e-6},
    {"RMS", kMeterRms, 1000, 0.7, -3.0103, 0.001},
    {"RMS+3dB", kMeterRmsPlus3, 1000, 0.7, -0.0103, 0.001},
    {"EBU ML", kMeterEbuMomentary, 997, 0.4, -3.01, 0.02},
    {"EBU SL", kMeterEbuShortTerm, 997, 3.1, -3.01, 0.02},
    {"VU", kMeterVU, 1000, 2.0, 0.0, 0.01},
    {"PPM BBC", kMeterPpmBbc, 5000, 1.0, 0.125, 0.02},
    {"PPM EBU", kMeterPpmEbu, 5000, 1.0, 0.125, 0.02},
    {"a mode out of range measures as Peak", 8, 1000, 0.05, 0.0, 1e-6},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    MeterRig rig(Settings(c.mode, kMeterLayoutDual));
    rig.Run(Sine(c.frequency, 1.0, c.seconds), Sine(c.frequency, 0.5, c.seconds));
    EXPECT_NEAR(Db(rig.Reading(0)), c.expectedDb, c.toleranceDb);
    EXPECT_NEAR(Db(rig.Reading(1)), c.expectedDb + Db(0.5), c.toleranceDb);
  }
}

// The Peak design to the sample: after a full-scale sample the needle stays at 1 for
// int(0.1*fs) samples of silence, then falls by 20 dB per 0.3 s, reading 10^(-k/(0.3*fs))
// after k release steps. A mode out of range is designed like Peak.
TEST(MeterModes, PeakNeedleHoldsAndFallsToTheSample)
{
  struct Case
  {
    int mode;
    double sampleRate;
    int zeros; // silent samples after the full-scale one
    double expected;
  };
  const Case cases[] = {
    {kMeterPeak, 48000.0, 4800, 1.0},
    {kMeterPeak, 48000.0, 4801, std::pow(10.0, -1.0 / 14400.0)},
    {kMeterPeak, 48000.0, 4800 + 14400, 0.1},
    {kMeterPeak, 44100.0, 4410, 1.0},
    {kMeterPeak, 44100.0, 4411, std::pow(10.0, -1.0 / 13230.0)},
    {kMeterPeak, 44100.0, 4410 + 2 * 13230, 0.01},
    {8, 48000.0, 4800, 1.0},
    {8, 48000.0, 4800 + 14400, 0.1},
    {-1, 44100.0, 4411, std::pow(10.0, -1.0 / 13230.0)},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.sampleRate << ", " << c.zeros << " zeros");
    auto state = std::make_unique<MeterState>();
    state->mSampleRate = c.sampleRate;
    ApplyMeterMode(*state, Settings(c.mode));
    MeterChannel& ch = state->mChannelMeters[0];
    ProcessMeterSample(ch, kProcessingStereo, 1.0, 1.0);
    for (int i = 0; i < c.zeros; ++i)
      ProcessMeterSample(ch, kProcessingStereo, 0.0, 0.0);
    EXPECT_NEAR(ch.needleOut.load(), c.expected, 1e-9 * c.expected);
    EXPECT_EQ(ch.offsetGain.load(), 1.0);
  }
}

// A non-finite sample is measured as silence and leaves nothing behind in any window, filter
// or integrator, while the audio passes through as it came.
TEST(MeterModes, NonFiniteSamplesAreMeasuredAsZeroAndPassedThrough)
{
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  const auto sine = Sine(1000.0, 0.5, 0.5);
  constexpr size_t kAt = 1000;
  for (int layout : {kMeterLayoutSingle, kMeterLayoutDual})
    for (int mode = kMeterPeak; mode <= kMeterPpmEbu; ++mode)
      for (double bad : values)
      {
        SCOPED_TRACE(testing::Message() << "layout " << layout << " mode " << mode << " value " << bad);
        MeterRig clean(Settings(mode, layout));
        MeterRig poisoned(Settings(mode, layout));
        auto withZero = sine, withBad = sine;
        withZero[kAt] = 0.0;
        withBad[kAt] = bad;
        clean.Run(withZero, sine);
        poisoned.Run(withBad, sine);
        for (int c = 0; c < 2; ++c)
        {
          EXPECT_EQ(poisoned.Reading(c), clean.Reading(c));
          EXPECT_EQ(poisoned.MaxReading(c), clean.MaxReading(c));
          EXPECT_EQ(poisoned.state->mRedNeedles[c].value.load(), clean.state->mRedNeedles[c].value.load());
          EXPECT_EQ(poisoned.state->mOverloadLeds[c].value.load(), clean.state->mOverloadLeds[c].value.load());
        }
        EXPECT_TRUE(std::isnan(poisoned.outL[kAt]) || std::isinf(poisoned.outL[kAt]));
        EXPECT_EQ(poisoned.outL[kAt + 1], clean.outL[kAt + 1]);
        EXPECT_EQ(poisoned.outR[kAt], clean.outR[kAt]);
      }
}

} // namespace
