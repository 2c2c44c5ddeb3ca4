// The loudness needle's cheap form: how far it strays from the exact one, and that every
// decision taken on the needle, and every state left behind, is the exact form's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "metering/LoudnessNeedle.h"

namespace
{

double RelativeDifference(double a, double b)
{
  return std::abs(a - b) / std::abs(b);
}

// The mean square whose exact needle is n, to a few units in the last place.
double MeanForNeedle(double n)
{
  return std::exp((std::log(n) * kLnToDbFactor - kLoudnessOffsetDb) / kLnToDbPower);
}

TEST(LoudnessNeedle, CheapFormStaysWithinItsBoundOverEveryLevelAboveTheRestFloor)
{
  const LoudnessConversion c = MakeLoudnessConversion(kLnToDbFactor);
  ASSERT_TRUE(c.cheap);
  double worst = 0.0;
  // From the rest floor to the square of the largest measurable sample, K-weighted.
  for (double lnMean = -138.0; lnMean <= 145.0; lnMean += 0.001)
  {
    const double m = std::exp(lnMean);
    worst = std::max(worst, RelativeDifference(CheapLoudnessNeedle(m, c), LoudnessNeedle(m, kLnToDbFactor)));
  }
  EXPECT_LT(worst, 3.5e-14);
  EXPECT_LT(worst * 10.0, kLoudnessDecisionMargin);
}

TEST(LoudnessNeedle, AnotherDbFactorTakesTheExactForm)
{
  for (double dbFactor : {20.0, 8.0, 10.0 / std::log(10.0)})
  {
    const LoudnessConversion c = MakeLoudnessConversion(dbFactor);
    EXPECT_FALSE(c.cheap) << dbFactor;
    PeakHoldEnvelope held;
    held.value.store(1e9);
    held.state = kEnvelopeHolding;
    held.holdSamples = 1000;
    const PeakHoldSteps heldSteps = BeginPeakHoldSteps(held);
    const LoudnessNeedleUse use{&heldSteps, 1.0, false, 0.0};
    for (double m : {1e-40, 1e-9, 0.25, 3.0, 1e50})
      EXPECT_EQ(ConvertLoudness(m, c, use), LoudnessNeedle(m, dbFactor)) << dbFactor << " " << m;
  }
}

// An envelope in the given state, value and hold position.
struct EnvelopeSetup
{
  int state;
  double value;
  int holdCounter;
};

void Prepare(PeakHoldEnvelope& e, const EnvelopeSetup& setup)
{
  DesignPeakHoldEnvelope(e, 0.1, 0.1, 48000.0);
  e.state = setup.state;
  e.value.store(setup.value);
  e.holdCounter = setup.holdCounter;
}

// What a needle n decides: the outcome of the floor, the LED and one red needle step.
struct Outcome
{
  bool resting;
  bool ledOver;
  double redValue;
  int redState;
  int redHoldCounter;
  bool operator==(const Outcome&) const = default;
};

TEST(LoudnessNeedle, EveryDecisionNearItsThresholdIsTheExactNeedles)
{
  constexpr double kGain = 1.4125375446227544; // an offset of 3 dB
  constexpr int kHold = 4800;                  // DesignPeakHoldEnvelope(0.1 s at 48 kHz)
  struct Case
  {
    const char* name;
    double needle; // where the scanned needles lie
    EnvelopeSetup red;
    bool ledReadsNeedle;
    double ledReference;
    bool cheapWellAway; // whether a needle far from the threshold takes the cheap form
  };
  // Each case but the one it tests keeps the other decisions far away: the red needle holding
  // high, the LED reading the sample peak.
  const EnvelopeSetup heldHigh{kEnvelopeHolding, 1e6, 10};
  const Case cases[] = {
    {"rest floor", kNeedleFloor, heldHigh, false, 0.0, true},
    {"LED at its reference", 1e-3, heldHigh, true, 1e-3 * kGain, true},
    {"quiet LED at its reference", 1e-7, heldHigh, true, 1e-7 * kGain, true},
    {"red needle holding at the needle", 1e-5, {kEnvelopeHolding, 1e-5 * kGain, 10}, false, 0.0, true},
    {"red needle ending its hold at the needle", 1e-5, {kEnvelopeHolding, 1e-5 * kGain, kHold}, false, 0.0, false},
    {"red needle releasing above the needle", 1e-5, {kEnvelopeReleasing, 2e-5 * kGain, kHold}, false, 0.0, false},
    {"red needle at rest", 1e-5, {kEnvelopeIdle, 0.0, 0}, false, 0.0, false},
  };
  const LoudnessConversion c = MakeLoudnessConversion(kLnToDbFactor);
  for (const Case& tc : cases)
  {
    SCOPED_TRACE(tc.name);
    const auto decide = [&](double n) {
      PeakHoldEnvelope red;
      Prepare(red, tc.red);
      const bool resting = n < kNeedleFloor;
      const double shown = resting ? 0.0 : n;
      StepPeakHoldEnvelope(red, std::abs(shown * kGain));
      return Outcome{resting, tc.ledReadsNeedle && shown * kGain > tc.ledReference, red.value.load(), red.state,
                     red.holdCounter};
    };
    // Needles a unit in the last place apart across the threshold and well beyond the cheap
    // form's error on either side.
    const double centre = MeanForNeedle(tc.needle);
    int cheapTaken = 0;
    for (int k = -20000; k <= 20000; ++k)
    {
      const double m = centre * (1.0 + k * 2.2e-16);
      PeakHoldEnvelope red;
      Prepare(red, tc.red);
      const PeakHoldSteps redSteps = BeginPeakHoldSteps(red);
      const LoudnessNeedleUse use{&redSteps, kGain, tc.ledReadsNeedle, tc.ledReference};
      const double n = ConvertLoudness(m, c, use), exact = LoudnessNeedle(m, kLnToDbFactor);
      ASSERT_EQ(decide(n), decide(exact)) << "mean " << m;
      cheapTaken += n != exact;
    }
    // Away from the threshold (below a holding red needle) the cheap form serves; a hold that
    // ends, a release and an attack take the exact one whatever the needle.
    const double away = centre * (tc.red.value > tc.needle * kGain ? 1.01 : 0.5);
    PeakHoldEnvelope red;
    Prepare(red, tc.red);
    const PeakHoldSteps redSteps = BeginPeakHoldSteps(red);
    const LoudnessNeedleUse use{&redSteps, kGain, tc.ledReadsNeedle, tc.ledReference};
    EXPECT_EQ(ConvertLoudness(away, c, use),
              tc.cheapWellAway ? CheapLoudnessNeedle(away, c) : LoudnessNeedle(away, kLnToDbFactor));
    if (tc.cheapWellAway)
    {
      EXPECT_GT(cheapTaken, 0) << "the scan never reached the cheap form";
    }
  }
}

} // namespace
