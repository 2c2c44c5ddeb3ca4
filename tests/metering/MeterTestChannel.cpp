// The channel design and the per-sample step: K-weighting, loudness, the input selection of
// every channel type, stepped ballistics and the delay lines.
#include <gtest/gtest.h>

#include <complex>
#include <memory>

#include "MeterTestSupport.h"
#include "metering/MeterSample.h"

namespace
{

using metertest::Db;
using metertest::Sine;

std::complex<double> Response(const KWeightingStage& s, double frequency, double sampleRate)
{
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * frequency / sampleRate);
  const std::complex<double> z2 = z1 * z1;
  return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
}

TEST(MeterKWeighting, MatchesTheBs1770CoefficientsAt48kHz)
{
  auto ch = std::make_unique<MeterChannel>();
  ConfigureMeterChannel(*ch, kChannelLoudnessShort, 0.3, 0, 0, 0, 0, 48000.0, 0);

  // ITU-R BS.1770-4, tables 1 and 2 (pre-filter and RLB high-pass at 48 kHz).
  struct Row
  {
    const KWeightingStage* stage;
    double b0, b1, b2, a1, a2;
  };
  const Row rows[] = {
    {&ch->shelfA, 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
    {&ch->shelfB, 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
    {&ch->highPassA, 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621},
    {&ch->highPassB, 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621},
  };
  for (const Row& r : rows)
  {
    // The published values carry 14 decimals; the high-pass denominators were rounded to
    // single precision before publication.
    EXPECT_NEAR(r.stage->b0, r.b0, 1e-8);
    EXPECT_NEAR(r.stage->b1, r.b1, 1e-8);
    EXPECT_NEAR(r.stage->b2, r.b2, 1e-8);
    EXPECT_NEAR(r.stage->a1, r.a1, 1e-8);
    EXPECT_NEAR(r.stage->a2, r.a2, 1e-8);
  }

  // The two stages together lift 997 Hz by 0.691 dB, which the loudness formula takes back.
  const double gainDb = Db(std::abs(Response(ch->shelfA, 997.0, 48000.0) * Response(ch->highPassA, 997.0, 48000.0)));
  EXPECT_NEAR(gainDb, 0.691, 0.002);
}

// The filter is designed anew for every sample rate. Its response must stay that of the
// published 48 kHz filter: the bilinear designs differ only by frequency warping, a few
// thousandths of a dB up to 12 kHz at the rates a host offers.
TEST(MeterKWeighting, OtherSampleRatesKeepTheResponseOfThePublished48kHzFilter)
{
  KWeightingStage shelf48, highPass48;
  shelf48.b0 = 1.53512485958697;
  shelf48.b1 = -2.69169618940638;
  shelf48.b2 = 1.19839281085285;
  shelf48.a1 = -1.69065929318241;
  shelf48.a2 = 0.73248077421585;
  highPass48.b0 = 1.0;
  highPass48.b1 = -2.0;
  highPass48.b2 = 1.0;
  highPass48.a1 = -1.99004745483398;
  highPass48.a2 = 0.99007225036621;
  const double frequencies[] = {10, 20, 38, 60, 100, 300, 997, 1500, 1682, 2500, 5000, 8000, 12000};
  for (double sampleRate : {32000.0, 44100.0, 88200.0, 96000.0, 192000.0})
  {
    auto ch = std::make_unique<MeterChannel>();
    ConfigureMeterChannel(*ch, kChannelLoudnessLong, 3.0, 0, 0, 0, 0, sampleRate, 0);
    for (double f : frequencies)
    {
      SCOPED_TRACE(testing::Message() << sampleRate << " Hz, at " << f << " Hz");
      const double reference = Db(std::abs(Response(shelf48, f, 48000.0) * Response(highPass48, f, 48000.0)));
      EXPECT_NEAR(Db(std::abs(Response(ch->shelfA, f, sampleRate) * Response(ch->highPassA, f, sampleRate))),
                  reference, 0.02);
      EXPECT_NEAR(Db(std::abs(Response(ch->shelfB, f, sampleRate) * Response(ch->highPassB, f, sampleRate))),
                  reference, 0.02);
    }
  }
}

TEST(MeterKWeighting, LoudnessOfA997HzSineOnceTheWindowHasFilled)
{
  struct Case
  {
    int type;
    double window;
    bool bothInputs;
    double sampleRate;
    double expectedLufs;
  };
  // A full-scale 997 Hz sine reads -3.01 LUFS in one channel and 0.00 in two (BS.1770), at
  // any sample rate.
  const Case cases[] = {
    {kChannelLoudnessShort, 0.3, false, 48000.0, -3.01},
    {kChannelLoudnessShort, 0.3, true, 48000.0, 0.0},
    {kChannelLoudnessLong, 3.0, false, 48000.0, -3.01},
    {kChannelLoudnessLong, 3.0, true, 48000.0, 0.0},
    {kChannelLoudnessShort, 0.3, false, 44100.0, -3.01},
    {kChannelLoudnessShort, 0.3, true, 96000.0, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.bothInputs ? " both" : " one") << " at "
                                    << c.sampleRate);
    auto ch = std::make_unique<MeterChannel>();
    ConfigureMeterChannel(*ch, c.type, c.window, 0, 0, 0, 0, c.sampleRate, 0);
    const auto sine = Sine(997.0, 1.0, c.window + 0.2, c.sampleRate);
    for (double x : sine)
      ProcessMeterSample(*ch, kProcessingStereo, x, c.bothInputs ? x : 0.0);
    EXPECT_NEAR(Db(ch->needleOut.load()), c.expectedLufs, 0.01);
  }
}

TEST(MeterKWeighting, SilenceReadsFiniteFarBelowAnyProgramme)
{
  auto ch = std::make_unique<MeterChannel>();
  ConfigureMeterChannel(*ch, kChannelLoudnessShort, 0.3, 0, 0, 0, 0, 48000.0, 0);
  for (int i = 0; i < 20000; ++i)
    ProcessMeterSample(*ch, kProcessingStereo, 0.0, 0.0);
  const double needle = ch->needleOut.load();
  EXPECT_GT(needle, 0.0);
  EXPECT_LT(Db(needle), -300.0);
}

// What each channel type reads of a signal in the first input only, by processing mode:
// modes that measure one input either silence the other (types 0, 2, 3, 6) or feed the
// measured input to both (the others).
TEST(MeterChannelTypes, SelectionByProcessingMode)
{
  struct Case
  {
    int type;
    double window;
    int mode;
    bool signalInSecond; // else in the first input
    double expected;     // the measurement, linear
    double tolerance;
  };
  const double rms = 1.0 / std::sqrt(2.0);
  // VU of a full-scale sine: (2/pi)*(3*pi/4)/(1 + 1/2.01), less the integrator ripple.
  const double vu = 1.00023;
  // The programme-peak integrators settle 0.125 dB above a sine's peak.
  const double ppm = 1.01455;
  const Case cases[] = {
    {kChannelRmsSum, 0.6, kProcessingLeft, false, rms, 1e-6},
    {kChannelRmsSum, 0.6, kProcessingRight, false, 0.0, 0.0},
    {kChannelRmsSum, 0.6, kProcessingSide, true, rms, 1e-6},
    {kChannelRms, 0.6, kProcessingLeft, false, rms, 1e-6},
    {kChannelRms, 0.6, kProcessingRight, false, 0.0, 0.0},
    {kChannelRms, 0.6, kProcessingRight, true, rms, 1e-6},
    {kChannelRms, 0.6, kProcessingStereo, false, 0.5, 1e-6}, // power average with a silent input
    {kChannelLoudnessShort, 0.3, kProcessingMid, false, 0.7071, 0.002},
    {kChannelLoudnessShort, 0.3, kProcessingRight, false, 0.0, 1e-15},
    {kChannelLoudnessLong, 3.0, kProcessingLeft, false, 0.7071, 0.002},
    {kChannelLoudnessLong, 3.0, kProcessingSide, false, 0.0, 1e-15},
    {kChannelVU, 0.27, kProcessingLeft, false, vu, 0.002},
    {kChannelVU, 0.27, kProcessingRight, false, 0.0, 1e-12},
    {kChannelVU, 0.27, kProcessingStereo, false, vu / 2.0, 0.002},
    {kChannelAverage, 0.3, kProcessingMid, false, 1.0, 0.002},
    {kChannelAverage, 0.3, kProcessingRight, false, 0.0, 0.0},
    {kChannelPeak, 0.0, kProcessingLeft, false, 1.0, 1e-9},
    {kChannelPeak, 0.0, kProcessingRight, false, 0.0, 0.0},
    {kChannelPeak, 0.0, kProcessingStereo, true, 1.0, 1e-9},
    {kChannelVUBallistic, 0.27, kProcessingLeft, false, vu, 0.002},
    {kChannelVUBallistic, 0.27, kProcessingRight, false, 0.0, 1e-12},
    {kChannelPPM, 0.0, kProcessingLeft, false, ppm, 0.002},
    {kChannelPPM, 0.0, kProcessingRight, false, 0.0, 1e-9},
    {kChannelAverageStepped, 0.3, kProcessingLeft, false, 1.0, 0.003},
    {kChannelAverageStepped, 0.3, kProcessingRight, false, 0.0, 0.0},
    {11, 0.3, kProcessingStereo, false, 0.0, 0.0},
  };
  const auto sine = Sine(1000.0, 1.0, 3.5);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " second " << c.signalInSecond);
    auto ch = std::make_unique<MeterChannel>();
    ConfigureMeterChannel(*ch, c.type, c.window, 0, 0, 0, 0, 48000.0, 0);
    for (double x : sine)
      ProcessMeterSample(*ch, c.mode, c.signalInSecond ? 0.0 : x, c.signalInSecond ? x : 0.0);
    // The stepped type moves its needle by steps of its own, so its measurement is read from
    // the window; the sample peak is read as the highest needle.
    const double measured = c.type == kChannelAverageStepped ? ch->averageWindow.mean * std::numbers::pi * 0.5
                            : c.type == kChannelPeak         ? ch->maxOut.load()
                                                             : ch->needleOut.load();
    EXPECT_NEAR(measured, c.expected, c.tolerance);
  }
}

TEST(MeterChannelTypes, SteppedNeedleRisesByTheStepOfTheRiseTimeAndFallsByTheFallStep)
{
  auto ch = std::make_unique<MeterChannel>();
  // At 1000 Hz one sample is one millisecond of rise time.
  ConfigureMeterChannel(*ch, kChannelAverageStepped, 0.3, 0, 0, 0, 0, 1000.0, 0);
  ch->riseSteps[0] = 1.0;
  ch->riseSteps[1] = 2.0;
  ch->riseSteps[2] = 3.0;
  ch->riseSteps[3] = 4.0;
  ch->fallStep = 0.5;
  // The 0.3 s window publishes its mean once more than a quarter of it has passed: 76 samples.
  int n = 0;
  for (; n < 75; ++n)
    ProcessMeterSample(*ch, kProcessingStereo, 1.0, 1.0);
  EXPECT_EQ(ch->needleOut.load(), 0.0);
  // Rise times 0, 1, 2, 3, 4, 5 ms: steps 1, 2, 3, 3, 3, 4 dB from the -144 dB floor.
  for (int i = 0; i < 6; ++i)
    ProcessMeterSample(*ch, kProcessingStereo, 1.0, 1.0);
  EXPECT_NEAR(Db(ch->needleOut.load()), -144.0 + 1 + 2 + 3 + 3 + 3 + 4, 1e-9);
  // Still far below the window's level: the rise goes on by 4 dB per sample.
  ProcessMeterSample(*ch, kProcessingStereo, 1.0, 1.0);
  EXPECT_NEAR(Db(ch->needleOut.load()), -124.0, 1e-9);
  // Once the level drops below the needle, it holds (no hold samples: at once releases).
  ch->needle = 2.0;
  ProcessMeterSample(*ch, kProcessingStereo, 1.0, 1.0);
  EXPECT_NEAR(Db(ch->needleOut.load()), Db(2.0) - 0.5, 1e-9);
  ProcessMeterSample(*ch, kProcessingStereo, 1.0, 1.0);
  EXPECT_NEAR(Db(ch->needleOut.load()), Db(2.0) - 1.0, 1e-9);
}

// Runs an impulse through a peak channel and returns the sample at which it arrives.
int ArrivalOfImpulse(MeterChannel& ch, int impulseAt, int samples)
{
  for (int i = 0; i < samples; ++i)
  {
    const double x = i == impulseAt ? 1.0 : 0.0;
    ProcessMeterSample(ch, kProcessingStereo, x, x);
    if (ch.needleOut.load() == 1.0)
      return i;
  }
  return -1;
}

TEST(MeterDelay, DelaysBothInputsAndKeepsItsAudioAcrossADelayChange)
{
  struct Case
  {
    double sampleRate;
    double delayMs;
    int expectedArrival;
  };
  const Case cases[] = {
    {48000.0, 0.0, 0},
    {48000.0, 10.0, 480},
    {48000.0, 1000.0, 48000},
    {44100.0, 1000.0, 44100},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.delayMs);
    auto ch = std::make_unique<MeterChannel>();
    ConfigureMeterChannel(*ch, kChannelPeak, 0, 0, 0.0, 0.0, 0, c.sampleRate, c.delayMs);
    EXPECT_EQ(static_cast<int>(ch->delayA.buffer.size()), static_cast<int>(c.sampleRate));
    EXPECT_EQ(ArrivalOfImpulse(*ch, 0, c.expectedArrival + 10), c.expectedArrival);
  }

  // An impulse inside a 10 ms delay survives its lengthening to 20 ms at the same rate and
  // leaves once the write position has wrapped at the new length.
  auto ch = std::make_unique<MeterChannel>();
  ConfigureMeterChannel(*ch, kChannelPeak, 0, 0, 0.0, 0.0, 0, 48000.0, 10.0);
  for (int i = 0; i < 6; ++i)
    ProcessMeterSample(*ch, kProcessingStereo, i == 0 ? 1.0 : 0.0, i == 0 ? 1.0 : 0.0);
  ConfigureMeterChannel(*ch, kChannelPeak, 0, 0, 0.0, 0.0, 0, 48000.0, 20.0);
  EXPECT_EQ(ch->delayA.position, 6);
  EXPECT_EQ(ArrivalOfImpulse(*ch, -1, 1000), 960 - 6);

  // A new sample rate gives new, empty delay lines.
  ConfigureMeterChannel(*ch, kChannelPeak, 0, 0, 0.0, 0.0, 0, 44100.0, 20.0);
  EXPECT_EQ(ch->delayA.position, 0);
  EXPECT_EQ(ArrivalOfImpulse(*ch, -1, 2000), -1);
}

} // namespace
