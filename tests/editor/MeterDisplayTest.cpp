// What the meter display shows for known levels in every meter mode: needle positions on
// both dials, the red needle by its mode, the readouts' rounding, colour choice and texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "editor/MeterDisplayMath.h"

namespace
{

// Infinite level, used as -kInf for a silent input and as the readout that silence should give.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTol = 1e-12;

// Builds a needle table by adding the points in array order, so each dial is built exactly as the
// arrays list its points.
NeedleScaleTable TableOf(const ScalePoint* points, size_t count)
{
  NeedleScaleTable table;
  for (size_t i = 0; i < count; ++i)
    AddScalePoint(table, points[i].level, points[i].position);
  return table;
}

// Both dials are built once per test and passed to every ComputeChannelDisplay call, so all cases
// in a test share one VU and one PPM table.
struct Dials
{
  NeedleScaleTable vu = TableOf(kVUScalePoints, std::size(kVUScalePoints));
  NeedleScaleTable ppm = TableOf(kPPMScalePoints, std::size(kPPMScalePoints));
};

// Converts dBFS to a linear amplitude: 0 gives 1, -20 gives 0.1, and -6 gives about 0.501.
double Gain(double dbfs)
{
  return std::pow(10.0, dbfs / 20.0);
}

// Distinct reference levels, so that a mode that picks the wrong one shows.
MeterSettings SettingsFor(int mode)
{
  MeterSettings s;
  s.mMeterMode = mode;
  s.mRefLevelPeak = 0.0;
  s.mRefLevelEBU = -23.0;
  s.mRefLevelRMS = -12.0;
  s.mRefLevelVU = -18.0;
  s.mRefLevelPPM = -19.0;
  s.mRefLevelEBUPPM = -21.0;
  return s;
}

// Modes 8 and -1 fall outside the listed mode constants and are expected to read 0.0, the same
// value Peak's reference has here.
TEST(MeterDisplayReference, EachModeReadsItsOwnReferenceLevel)
{
  const struct
  {
    int mode;
    double expected;
  } cases[] = {
    {kMeterPeak, 0.0},          {kMeterRms, -12.0},  {kMeterRmsPlus3, -12.0}, {kMeterEbuMomentary, -23.0},
    {kMeterEbuShortTerm, -23.0}, {kMeterVU, -18.0},  {kMeterPpmBbc, -19.0},   {kMeterPpmEbu, -21.0},
    {8, 0.0},                   {-1, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayReferenceDb(SettingsFor(c.mode)), c.expected) << "mode " << c.mode;
}

// Halves go up, not away from zero: 0.05 gives 0.1 but -0.05 gives 0.0, while -0.06 still gives
// -0.1; -kInf passes through unchanged.
TEST(MeterDisplayReadout, RoundsToTheNearestTenthWithHalvesUp)
{
  const struct
  {
    double db;
    double expected;
  } cases[] = {
    {0.04, 0.0},   {0.05, 0.1},   {-0.05, 0.0},  {-0.06, -0.1}, {-6.02, -6.0},
    {12.345, 12.3}, {-126.0, -126.0}, {3.96, 4.0}, {-kInf, -kInf},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundReadoutDb(c.db), c.expected) << c.db;
}

// A zero or negative envelope gives the -144 floor instead of a logarithm's -inf or NaN; positive
// values give 20*log10, so 0.5 gives -6.0206.
TEST(MeterDisplayReadout, RedEnvelopeBelowOrAtZeroIsTheSilenceFloor)
{
  EXPECT_EQ(RedEnvelopeDb(0.0), -144.0);
  EXPECT_EQ(RedEnvelopeDb(-0.5), -144.0);
  EXPECT_NEAR(RedEnvelopeDb(0.5), -6.020599913279624, kTol);
  EXPECT_NEAR(RedEnvelopeDb(1.0), 0.0, kTol);
}

// Non-PPM modes turn over only from 0.1, so 0.01 stays plain; EBU PPM turns over at 0.001, any
// positive value.
TEST(MeterDisplayReadout, OverColourFromPlusOneTenthOrAnyPositivePpmValue)
{
  const struct
  {
    int mode;
    double v;
    bool over;
  } cases[] = {
    {kMeterVU, 0.0, false},     {kMeterVU, 0.1, true},      {kMeterPeak, -0.1, false},
    {kMeterRms, 0.01, false},   {kMeterPpmBbc, 0.0, false}, {kMeterPpmBbc, 0.1, true},
    {kMeterPpmEbu, 0.001, true}, {kMeterPpmEbu, -48.0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadoutIsOver(c.mode, c.v), c.over) << "mode " << c.mode << " value " << c.v;
}

struct TextCase
{
  int mode;
  double v;
  const char* text;
};

const TextCase kTextCases[] = {
  // Modes up to VU: dB with one decimal, "-INF" from -144 down.
  {kMeterVU, -kInf, "-INF"},
  {kMeterVU, -144.0, "-INF"},
  {kMeterVU, -144.1, "-INF"},
  {kMeterVU, -143.9, "-143.9"},
  {kMeterPeak, -126.0, "-126.0"},
  {kMeterRms, -60.0, "-60.0"},
  {kMeterEbuShortTerm, 0.0, "0.0"},
  {kMeterRmsPlus3, 3.2, "3.2"},
  {kMeterEbuMomentary, 200.0, "200.0"},
  // BBC: the mark, 36 dB per mark below -12 dB and 4 dB above; nothing below -48 dB.
  {kMeterPpmBbc, -kInf, "0.0"},
  {kMeterPpmBbc, -144.0, "0.0"},
  {kMeterPpmBbc, -60.0, "0.0"},
  {kMeterPpmBbc, -48.1, "0.0"},
  {kMeterPpmBbc, -48.0, "0.0"},
  {kMeterPpmBbc, -30.0, "0.5"},
  {kMeterPpmBbc, -12.0, "1.0"},
  {kMeterPpmBbc, -1.0, "3.8"}, // 3.75, ties to even as printf prints it
  {kMeterPpmBbc, 0.0, "4.0"},
  {kMeterPpmBbc, 1.0, "4.2"}, // 4.25
  {kMeterPpmBbc, 12.0, "7.0"},
  // EBU PPM: dB, nothing below -48 dB.
  {kMeterPpmEbu, -kInf, "0.0"},
  {kMeterPpmEbu, -48.1, "0.0"},
  {kMeterPpmEbu, -48.0, "-48.0"},
  {kMeterPpmEbu, 5.5, "5.5"},
};

// Each readout text must match exactly, so a stray space, sign or digit fails the case.
TEST(MeterDisplayReadout, TextsByMode)
{
  for (const TextCase& c : kTextCases)
    EXPECT_STREQ(FormatReadout(c.mode, c.v).c_str(), c.text) << "mode " << c.mode << " value " << c.v;
}

// Rounded readouts take a shorter way to their text than other values; both read as printf
// writes them, on the grid of tenths and between its points.
TEST(MeterDisplayReadout, TextsOfEveryTenthAndBetweenReadAsPrintfWritesThem)
{
  // The expected texts come from snprintf, which writes the C locale's decimal point; under any
  // other LC_NUMERIC the comparison would not test the readout.
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Starts at -143.9 because -144.0 and below read "-INF"; ends at +300.0.
  for (int tenths = -1439; tenths <= 3000; ++tenths)
    for (const double offset : {0.0, 0.03, 0.05, -0.049})
    {
      // With offsets 0.05 and -0.049 the values land next to the rounding midpoints, for example
      // tenths -60 with offset 0.05 gives -5.95.
      const double v = tenths / 10.0 + offset;
      char expected[32];
      std::snprintf(expected, sizeof expected, "%.1f", v);
      ASSERT_STREQ(FormatReadout(kMeterVU, v).c_str(), expected) << v;
    }
  // Negative zero keeps its sign, as printf writes it.
  EXPECT_STREQ(FormatReadout(kMeterVU, -0.0).c_str(), "-0.0");
  // A huge value is written in full, with no exponent, as %.1f does.
  EXPECT_STREQ(FormatReadout(kMeterEbuShortTerm, 1e12).c_str(), "1000000000000.0");
}

// A host may run with a decimal comma in its C locale; the readouts keep the point.
TEST(MeterDisplayReadout, TextsIgnoreTheCLocale)
{
  // The name is copied into a string because the pointer setlocale returns can be overwritten by
  // the next setlocale call.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // Two spellings of the same locale are tried; if neither is installed the test is skipped, since
  // there is no comma locale to test under.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  // Both texts are taken while the comma locale is active, then the old locale is restored before
  // any check, so later tests run in the locale they expect.
  const std::string bbc = FormatReadout(kMeterPpmBbc, -1.0).c_str();
  const std::string vu = FormatReadout(kMeterVU, -6.0).c_str();
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(bbc, "3.8");
  EXPECT_EQ(vu, "-6.0");
}

// Channel 1 gets six distinct values so that each field's copy shows; channel 0 stays at its
// defaults, proving that channels don't mix.
TEST(MeterDisplayChannel, ReadsTheRequestedChannelOnly)
{
  MeterState state;
  state.mChannelMeters[1].needleOut = 0.25;
  state.mChannelMeters[1].maxOut = 0.5;
  state.mChannelMeters[1].offsetGain = 2.0;
  state.mChannelMeters[1].dbFactor = 4.0;
  state.mRedNeedles[1].value = 0.125;
  state.mOverloadLeds[1].value = 0.75;
  const ChannelReading b = ReadChannel(state, 1);
  EXPECT_EQ(b.needleOut, 0.25);
  EXPECT_EQ(b.maxOut, 0.5);
  EXPECT_EQ(b.offsetGain, 2.0);
  EXPECT_EQ(b.dbFactor, 4.0);
  EXPECT_EQ(b.redEnvelope, 0.125);
  EXPECT_EQ(b.ledEnvelope, 0.75);
  const ChannelReading a = ReadChannel(state, 0);
  EXPECT_EQ(a.needleOut, 0.0);
  EXPECT_EQ(a.redEnvelope, 0.0);
  EXPECT_EQ(a.ledEnvelope, 0.0);
}

// Expected outputs of one ComputeChannelDisplay call: three dial positions, two texts and two over
// flags.
struct DisplayCase
{
  const char* name;
  int mode;
  ChannelReading in;
  double needle;
  double max;
  double red;
  const char* currentText;
  const char* maxText;
  bool currentOver;
  bool maxOver;
};

// Levels in dBFS against the references of SettingsFor: VU -18, Peak 0, RMS -12, EBU -23,
// BBC -19, EBU PPM -21.
const DisplayCase kDisplayCases[] = {
  {"silent VU: envelope floor minus the reference", kMeterVU, {0.0, 0.0, 1.0, kLnToDbFactor, 0.0, 0.0},
   0.0, 0.0, 0.0, "-126.0", "-INF", false, false},
  {"silent Peak at a 0 dB reference", kMeterPeak, {0.0, 0.0, 1.0, kLnToDbFactor, 0.0, 0.0},
   0.0, 0.0, 0.0, "-INF", "-INF", false, false},
  {"silent BBC", kMeterPpmBbc, {0.0, 0.0, 1.0, kLnToDbFactor, 0.0, 0.0},
   0.0, 0.0, 0.0, "0.0", "0.0", false, false},
  {"silent EBU PPM", kMeterPpmEbu, {0.0, 0.0, 1.0, kLnToDbFactor, 0.0, 0.0},
   0.0, 0.0, 0.0, "0.0", "0.0", false, false},
  {"VU at the reference, -6 and -8 dB", kMeterVU,
   {Gain(-18.0), Gain(-24.0), 1.0, kLnToDbFactor, Gain(-26.0), 0.0},
   0.725, 0.37, 0.19 + (2.0 / 3.0) * 0.11, "-8.0", "-6.0", false, false},
  {"VU 10 dB over the top and 120 dB under the bottom", kMeterVU,
   {Gain(-8.0), Gain(-8.0), 1.0, kLnToDbFactor, Gain(-138.0), 0.0},
   1.0, 1.0, 0.0, "-120.0", "10.0", false, true},
  {"Peak just over the reference", kMeterPeak,
   {Gain(0.1), Gain(0.04), 1.0, kLnToDbFactor, Gain(0.1), 0.0},
   0.725 + 0.1 * 0.075, 0.725 + 0.04 * 0.075, 0.725 + 0.1 * 0.075, "0.1", "0.0", true, false},
  {"RMS+3dB: the offset gain raises needle and maximum, not the envelope", kMeterRmsPlus3,
   {Gain(-15.0), Gain(-13.0), Gain(3.0), kLnToDbFactor, Gain(-12.0), 0.0},
   0.725, 0.875, 0.725, "0.0", "2.0", false, true},
  {"EBU loudness from mean-square values (10 dB per decade)", kMeterEbuShortTerm,
   {Gain(-23.0) * Gain(-23.0), Gain(-20.0) * Gain(-20.0), 1.0, kLnToDbFactor / 2.0, Gain(-33.0), 0.0},
   0.725, 0.945, 0.19, "-10.0", "3.0", false, true},
  {"BBC: -1 dB and +1 dB read as marks, colour by dB", kMeterPpmBbc,
   {Gain(-19.0), Gain(-18.0), 1.0, kLnToDbFactor, Gain(-20.0), 0.0},
   0.5, 0.5375, 0.4625, "3.8", "4.2", false, true},
  {"BBC at -12 and -48 dB", kMeterPpmBbc,
   {Gain(-31.0), Gain(-67.0), 1.0, kLnToDbFactor, Gain(-67.0), 0.0},
   0.055, 0.0, 0.0, "0.0", "0.0", false, false},
  {"EBU PPM at -12 dB, +14 dB and beyond", kMeterPpmEbu,
   {Gain(-33.0), Gain(-7.0), 1.0, kLnToDbFactor, Gain(0.0), 0.0},
   0.055, 1.0, 1.0, "21.0", "14.0", true, true},
  {"EBU PPM below -48 dB", kMeterPpmEbu,
   {Gain(-70.0), Gain(-69.0), 1.0, kLnToDbFactor, Gain(-69.1), 0.0},
   0.0, 0.0, 0.0, "0.0", "-48.0", false, false},
};

// Positions are relative to each mode's reference: VU at -18 dBFS sits at 0.725, -24 (-6 relative)
// at 0.37, and -26 (-8 relative) two thirds of the way from 0.19 towards 0.30.
TEST(MeterDisplayChannel, KnownLevelsInEachMode)
{
  const Dials dials;
  for (const DisplayCase& c : kDisplayCases)
  {
    SCOPED_TRACE(c.name);
    // Red needle mode 2 is passed for every case; it is the mode in which the red needle follows
    // the envelope.
    const ChannelDisplay d = ComputeChannelDisplay(c.in, SettingsFor(c.mode), 2, dials.vu, dials.ppm);
    EXPECT_NEAR(d.needlePosition, c.needle, kTol);
    EXPECT_NEAR(d.maxPosition, c.max, kTol);
    EXPECT_NEAR(d.redPosition, c.red, kTol);
    EXPECT_STREQ(d.currentText.c_str(), c.currentText);
    EXPECT_STREQ(d.maxText.c_str(), c.maxText);
    EXPECT_EQ(d.currentOver, c.currentOver);
    EXPECT_EQ(d.maxOver, c.maxOver);
  }
}

// The maximum is rounded after the reference is subtracted: -24.04 dBFS against VU's -18 gives
// -6.04, which rounds to -6.0; against Peak's 0 it gives -24.0.
TEST(MeterDisplayChannel, MaximumReadoutIsTheRoundedRelativeMaximum)
{
  const Dials dials;
  const ChannelReading in{0.0, Gain(-24.04), 1.0, kLnToDbFactor, 0.0, 0.0};
  EXPECT_EQ(ComputeChannelDisplay(in, SettingsFor(kMeterVU), 2, dials.vu, dials.ppm).maxReadoutDb, -6.0);
  EXPECT_EQ(ComputeChannelDisplay(in, SettingsFor(kMeterPeak), 2, dials.vu, dials.ppm).maxReadoutDb, -24.0);
  const ChannelReading silent{};
  // A silent maximum reads -kInf, but a silent current reading reads -126: the -144 envelope floor
  // minus the -18 reference.
  EXPECT_EQ(ComputeChannelDisplay(silent, SettingsFor(kMeterVU), 2, dials.vu, dials.ppm).maxReadoutDb, -kInf);
  EXPECT_EQ(ComputeChannelDisplay(silent, SettingsFor(kMeterVU), 2, dials.vu, dials.ppm).currentReadoutDb, -126.0);
}

// The maximum is +3 dB relative (0.945) and the envelope is -6 dB relative (0.37), so each mode's
// value shows which input it followed.
TEST(MeterDisplayChannel, RedNeedleFollowsItsMode)
{
  const Dials dials;
  const ChannelReading in{Gain(-18.0), Gain(-15.0), 1.0, kLnToDbFactor, Gain(-24.0), 0.6};
  const struct
  {
    int redMode;
    std::optional<double> expected;
  } cases[] = {{0, std::nullopt}, {1, 0.945}, {2, 0.37}};
  for (const auto& c : cases)
  {
    const ChannelDisplay d = ComputeChannelDisplay(in, SettingsFor(kMeterVU), c.redMode, dials.vu, dials.ppm);
    // Stops the case when presence differs, so the dereference below never reads an empty
    // optional.
    ASSERT_EQ(d.redNeedleValue.has_value(), c.expected.has_value()) << "red needle mode " << c.redMode;
    if (c.expected)
    {
      EXPECT_NEAR(*d.redNeedleValue, *c.expected, kTol) << "red needle mode " << c.redMode;
    }
    // The LED value passes through unchanged whatever the red needle mode.
    EXPECT_EQ(d.ledValue, 0.6);
  }
}

} // namespace
