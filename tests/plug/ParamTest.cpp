/*
 * Checks IParam's initialisers, value handling and shapes through its public interface. Each case
 * builds a fresh IParam, calls one Init function and reads back kind, range, step, flags, texts
 * and value. The Value tests feed numbers, NaN and infinity through Constrain, Set and the
 * normalised conversions. The Shape tests check that power and exponential curves map normalised
 * positions to values and back. DisplayTexts collects a parameter's display texts in index order
 * for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/plug/IParam.h"

namespace
{
std::vector<std::string> DisplayTexts(const IParam& p)
{
  std::vector<std::string> texts;
  for (int i = 0; i < p.NDisplayTexts(); ++i) texts.emplace_back(p.GetDisplayTextAtIdx(i));
  return texts;
}

TEST(ParamInit, FreshParameterHasNoKindAndUnitRange)
{
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.Unit(), IParam::kUnitCustom);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.GetShape().GetDisplayType(), 0);
  EXPECT_TRUE(p.GetPresetInclude());
  EXPECT_FALSE(p.GetPresetExclude());
}

TEST(ParamInit, DisplayPrecisionFollowsTheStep)
{
  // The expected precision is the number of decimals the step needs: 0.25 needs 2, 2.5 needs 1,
  // and steps of 1 or more need none. The 1e-7 case expects the count to stop at 6.
  const struct { double step; int precision; } cases[] = {
    {1.0, 0}, {0.1, 1}, {0.01, 2}, {0.25, 2}, {2.5, 1}, {1e-7, 6}, {0.001, 3}, {10.0, 0},
  };
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("x", 0.0, 0.0, 100.0, c.step);
    EXPECT_EQ(p.GetDisplayPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(ParamInit, EmptyRangeIsWidenedByOneStep)
{
  // When the range is empty, reversed or narrower than one step, the expected max is min plus one
  // step: 5.0..5.1 with step 0.5 becomes 5.0..5.5, and -1..-3 becomes -1..-0.75. A normal range is
  // left alone.
  const struct { double min, max, step, expectedMax; } cases[] = {
    {0.0, 0.0, 1.0, 1.0},
    {5.0, 5.1, 0.5, 5.5},
    {-1.0, -3.0, 0.25, -0.75},
    {0.0, 10.0, 1.0, 10.0},
  };
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("x", 0.0, c.min, c.max, c.step);
    EXPECT_EQ(p.GetMin(), c.min);
    EXPECT_DOUBLE_EQ(p.GetMax(), c.expectedMax) << c.min << ".." << c.max << " step " << c.step;
  }
}

TEST(ParamInit, DefaultOutsideTheRangeIsKeptButTheValueIsClamped)
{
  IParam p;
  // The stored default stays 50 although the range ends at 10; only the value is clamped. The
  // normalised default is clamped too, giving 1.0 here and 0.0 for the -3 below.
  p.InitDouble("x", 50.0, 0.0, 10.0, 1.0);
  EXPECT_EQ(p.GetDefault(), 50.0);
  EXPECT_EQ(p.Value(), 10.0);
  EXPECT_EQ(p.GetDefault(true), 1.0);

  IParam q;
  q.InitDouble("y", -3.0, 0.0, 10.0, 1.0);
  EXPECT_EQ(q.GetDefault(), -3.0);
  EXPECT_EQ(q.Value(), 0.0);
  EXPECT_EQ(q.GetDefault(true), 0.0);
}

TEST(ParamInit, NamesLongerThanTheFieldAreCut)
{
  const std::string longName(40, 'n');
  const std::string longLabel(33, 'l');
  IParam p;
  // Name and label fields keep at most 31 characters, so a group of exactly 31 comes back whole.
  p.InitDouble(longName.c_str(), 0.0, 0.0, 1.0, 0.1, longLabel.c_str(), 0, "exactly thirty-one characters!!");
  EXPECT_EQ(std::string(p.GetName()), longName.substr(0, 31));
  EXPECT_EQ(std::string(p.GetLabel()), longLabel.substr(0, 31));
  EXPECT_EQ(std::string(p.GetGroup()), "exactly thirty-one characters!!");
}

TEST(ParamInit, EveryInitSetsKindLabelUnitStepAndFlags)
{
  struct Case
  {
    const char* what;
    std::function<void(IParam&)> init;
    IParam::EParamType type;
    const char* label;
    IParam::EParamUnit unit;
    double step;
    int flags;
    int shapeType;
  };
  // Every initialiser must keep the flags passed in. Bool, enum, int and pitch add kFlagStepped on
  // top, so "int already stepped" checks that passing it in as well gives the same flags. Only
  // frequency gets shape display type 1. Value 1 for pitch is an index into its note list, not a
  // note number.
  const int f = IParam::kFlagCannotAutomate;
  const int fs = IParam::kFlagCannotAutomate | IParam::kFlagStepped;
  const Case cases[] = {
    {"double", [](IParam& p) { p.InitDouble("a", 1, 0, 4, 0.01, "x", IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "x", IParam::kUnitCustom, 0.01, f, 0},
    {"bool", [](IParam& p) { p.InitBool("a", true, "x", IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeBool, "x", IParam::kUnitCustom, 1, fs, 0},
    {"enum", [](IParam& p) { p.InitEnum("a", 1, 3, "x", IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeEnum, "x", IParam::kUnitCustom, 1, fs, 0},
    {"enum list", [](IParam& p) { p.InitEnum("a", 1, {"p", "q"}, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeEnum, "", IParam::kUnitCustom, 1, fs, 0},
    {"int", [](IParam& p) { p.InitInt("a", 1, 0, 5, "x", IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeInt, "x", IParam::kUnitCustom, 1, fs, 0},
    {"int already stepped", [](IParam& p) { p.InitInt("a", 1, 0, 5, "x", fs, "g"); },
     IParam::kTypeInt, "x", IParam::kUnitCustom, 1, fs, 0},
    {"frequency", [](IParam& p) { p.InitFrequency("a", 1, 1, 20000, 1, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "Hz", IParam::kUnitFrequency, 1, f, 1},
    {"seconds", [](IParam& p) { p.InitSeconds("a", 1, 0, 10, 0.1, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "Seconds", IParam::kUnitSeconds, 0.1, f, 0},
    {"milliseconds", [](IParam& p) { p.InitMilliseconds("a", 1, 0, 10, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "ms", IParam::kUnitMilliseconds, 1, f, 0},
    {"gain", [](IParam& p) { p.InitGain("a", 1, -36, 36, 0.1, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "dB", IParam::kUnitDB, 0.1, f, 0},
    {"percentage", [](IParam& p) { p.InitPercentage("a", 1, 0, 100, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "%", IParam::kUnitPercentage, 1, f, 0},
    {"degrees", [](IParam& p) { p.InitDegrees("a", 1, 0, 360, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeDouble, "degrees", IParam::kUnitDegrees, 1, f, 0},
    {"pitch", [](IParam& p) { p.InitPitch("a", 1, 60, 72, IParam::kFlagCannotAutomate, "g"); },
     IParam::kTypeEnum, "", IParam::kUnitCustom, 1, fs, 0},
  };
  for (const auto& c : cases)
  {
    IParam p;
    c.init(p);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(p.Type(), c.type);
    EXPECT_STREQ(p.GetLabel(), c.label);
    EXPECT_STREQ(p.GetGroup(), "g");
    EXPECT_EQ(p.Unit(), c.unit);
    EXPECT_EQ(p.GetStep(), c.step);
    EXPECT_EQ(p.GetFlags(), c.flags);
    EXPECT_FALSE(p.GetCanAutomate());
    EXPECT_EQ(p.GetShape().GetDisplayType(), c.shapeType);
    EXPECT_EQ(p.Value(), 1.0);
  }
}

TEST(ParamInit, BoolAndEnumTexts)
{
  IParam b;
  b.InitBool("b", false, "", 0, "", "Off", "On");
  EXPECT_EQ(DisplayTexts(b), (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(b.GetMax(), 1.0);

  IParam bare;
  // A count of 4 with no texts gives the range 0..3 and an empty text list.
  bare.InitEnum("e", 2, 4);
  EXPECT_EQ(bare.NDisplayTexts(), 0);
  EXPECT_EQ(bare.GetMax(), 3.0);
  EXPECT_EQ(bare.Value(), 2.0);

  IParam e;
  e.InitEnum("e", 0, 3, "", 0, "", "Stereo", "Left", "Right");
  EXPECT_EQ(DisplayTexts(e), (std::vector<std::string>{"Stereo", "Left", "Right"}));
  double v = -1;
  EXPECT_STREQ(e.GetDisplayTextAtIdx(2, &v), "Right");
  EXPECT_EQ(v, 2.0);

  IParam l;
  l.InitEnum("l", 1, {"50%", "75%", "100%"}, 0, "");
  EXPECT_EQ(DisplayTexts(l), (std::vector<std::string>{"50%", "75%", "100%"}));
  EXPECT_EQ(l.GetMax(), 2.0);
}

TEST(ParamInit, SecondInitKeepsKindReplacesRangeAndAppendsTexts)
{
  IParam p;
  p.InitEnum("first", 1, 2, "", 0, "", "x", "y");
  // A second init takes name and range from its own arguments (count 3 gives max 2) but appends
  // its texts to those already held, leaving five.
  p.InitEnum("second", 0, 3, "", 0, "", "p", "q", "r");
  EXPECT_EQ(p.Type(), IParam::kTypeEnum);
  EXPECT_STREQ(p.GetName(), "second");
  EXPECT_EQ(p.GetMax(), 2.0);
  EXPECT_EQ(DisplayTexts(p), (std::vector<std::string>{"x", "y", "p", "q", "r"}));

  IParam q;
  q.InitInt("int", 3, 0, 10);
  // The kind stays kTypeInt from the first init, while step, stepped flag, precision and shape all
  // come from InitDouble; PreviousValue still holds 3 from the first init.
  q.InitDouble("double", 2.25, 1.0, 5.0, 0.25, "", 0, "", IParam::ShapePowCurve(2.0));
  EXPECT_EQ(q.Type(), IParam::kTypeInt);
  EXPECT_EQ(q.GetMin(), 1.0);
  EXPECT_EQ(q.GetMax(), 5.0);
  EXPECT_EQ(q.GetStep(), 0.25);
  EXPECT_FALSE(q.GetStepped());
  EXPECT_EQ(q.GetDisplayPrecision(), 2);
  EXPECT_EQ(q.GetShape().GetDisplayType(), 4);
  EXPECT_EQ(q.Value(), 2.25);
  EXPECT_EQ(q.PreviousValue(), 3.0);
}

TEST(ParamInit, PitchNamesNotes)
{
  // With c4 true, note 60 is named "C 4", otherwise "C 3". Natural notes have a blank between
  // letter and octave and sharps have none; octaves below zero print their minus sign.
  const struct { int lowest, highest; bool c4; int idx; const char* name; } cases[] = {
    {60, 72, true, 0, "C 4"},
    {60, 72, false, 0, "C 3"},
    {60, 72, true, 1, "C#4"},
    {60, 72, true, 11, "B 4"},
    {60, 72, true, 12, "C 5"},
    {0, 11, false, 0, "C -2"},
    {0, 11, true, 9, "A -1"},
    {-1, 0, true, 0, "B -2"},
    {127, 127, true, 0, "G 9"},
  };
  for (const auto& c : cases)
  {
    IParam p;
    p.InitPitch("pitch", 0, c.lowest, c.highest, 0, "", c.c4);
    EXPECT_EQ(p.NDisplayTexts(), c.highest - c.lowest + 1);
    double v = -1;
    EXPECT_STREQ(p.GetDisplayTextAtIdx(c.idx, &v), c.name) << c.lowest << " + " << c.idx;
    EXPECT_EQ(v, c.idx);
  }

  IParam p;
  // The default 7 and the max 12 (60 minus 48) are both note indexes counted from the lowest note.
  p.InitPitch("pitch", 7, 48, 60, 0, "", true);
  EXPECT_EQ(p.GetMax(), 12.0);
  EXPECT_EQ(p.GetDefault(), 7.0);
  EXPECT_TRUE(p.GetStepped());
}

TEST(ParamInit, CopyRenamesAndRegroups)
{
  // Only the first match is replaced: "e" in "PreGain Left" changes just one letter. An empty
  // search, or one that does not occur, keeps the name. An empty or null group keeps the source's
  // group.
  const struct { const char* search; const char* replace; const char* group; const char* name; const char* expGroup; } cases[] = {
    {"Left", "Right", "Side", "PreGain Right", "Side"},
    {"PreGain", "Gain", "", "Gain Left", "Processing"},
    {"Gain", "Level", nullptr, "PreLevel Left", "Processing"},
    {"Left", "", "", "PreGain ", "Processing"},
    {"", "X", "", "PreGain Left", "Processing"},
    {"Middle", "X", "", "PreGain Left", "Processing"},
    {"e", "E", "", "PrEGain Left", "Processing"},
  };
  IParam other;
  other.InitEnum("PreGain Left", 1, 3, "dB", IParam::kFlagMeta, "Processing", "a", "b", "c");
  for (const auto& c : cases)
  {
    IParam p;
    p.Init(other, c.search, c.replace, c.group);
    SCOPED_TRACE(c.search);
    EXPECT_STREQ(p.GetName(), c.name);
    EXPECT_STREQ(p.GetGroup(), c.expGroup);
    EXPECT_EQ(p.Type(), IParam::kTypeEnum);
    EXPECT_STREQ(p.GetLabel(), "dB");
    EXPECT_EQ(p.GetMax(), 2.0);
    EXPECT_EQ(p.GetDefault(), 1.0);
    EXPECT_EQ(p.GetFlags(), IParam::kFlagMeta | IParam::kFlagStepped);
    EXPECT_EQ(DisplayTexts(p), (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST(ParamInit, CopyTakesShapeUnitAndDisplayFunction)
{
  IParam other;
  other.InitDouble("f", 100.0, 20.0, 20000.0, 1.0, "Hz", 0, "", IParam::ShapeExp(), IParam::kUnitFrequency,
                   [](double, std::string& out) { out = "custom"; });
  IParam p;
  p.Init(other, "", "", "");
  EXPECT_EQ(p.Unit(), IParam::kUnitFrequency);
  EXPECT_EQ(p.GetShape().GetDisplayType(), 1);
  // Comparing FromNormalized at 0.5 checks that the copy maps positions as the source's
  // exponential shape does.
  EXPECT_NEAR(p.FromNormalized(0.5), other.FromNormalized(0.5), 1e-9);
  std::string text;
  p.GetDisplay(text);
  EXPECT_EQ(text, "custom");
}

TEST(ParamValue, ConstrainStepsThenClamps)
{
  IParam stepped;
  stepped.InitDouble("s", 0.0, -10.0, 10.0, 0.5, "", IParam::kFlagStepped);
  IParam offGrid;
  offGrid.InitDouble("g", 0.0, 0.0, 1.2, 0.5, "", IParam::kFlagStepped);
  IParam smooth;
  smooth.InitDouble("c", 0.0, -10.0, 10.0, 0.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();

  // Stepping rounds to the step grid with halves going away from zero (0.25 to 0.5, -0.25 to -0.5,
  // 0.75 to 1.0), then clamps. NaN becomes the minimum, stepped or not. For offGrid, 1.2 lies
  // between steps and goes down to 1.0, so the maximum itself is reached only by clamping.
  const struct { const IParam* p; double in, out; } cases[] = {
    {&stepped, 0.25, 0.5},
    {&stepped, -0.25, -0.5},
    {&stepped, 0.74, 0.5},
    {&stepped, 0.75, 1.0},
    {&stepped, 10.3, 10.0},
    {&stepped, -11.0, -10.0},
    {&stepped, nan, -10.0},
    {&offGrid, 1.3, 1.2}, // stepped to 1.5 first, then clamped
    {&offGrid, 1.2, 1.0},
    {&smooth, 0.3, 0.3},
    {&smooth, 12.0, 10.0},
    {&smooth, nan, -10.0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.p->Constrain(c.in), c.out) << c.p->GetName() << " " << c.in;
}

TEST(ParamValue, SetKeepsThePreviousValueAndNeverStoresNaN)
{
  IParam p;
  p.InitInt("i", 2, 0, 5);
  // Integer parameters round on Set: 4.4 becomes 4, and the old value 2 moves to PreviousValue.
  // Setting 4 again makes PreviousValue 4, so it tracks the last stored value even when nothing
  // changes. NaN through SetNormalized stores the minimum, and infinity clamps to the maximum.
  p.Set(4.4);
  EXPECT_EQ(p.Value(), 4.0);
  EXPECT_EQ(p.PreviousValue(), 2.0);
  p.Set(4.0);
  EXPECT_EQ(p.PreviousValue(), 4.0);
  p.SetNormalized(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(p.Value(), 0.0);
  p.Set(std::numeric_limits<double>::infinity());
  EXPECT_EQ(p.Value(), 5.0);
}

TEST(ParamValue, NormalisedConversions)
{
  IParam hold;
  hold.InitDouble("Needle hold time", 2000, 0, 9999, 1, "ms");
  IParam olLevel;
  olLevel.InitDouble("OL LED level", 0, -36, 6, 0.1, "dB");
  IParam meterMode;
  meterMode.InitEnum("Meter Mode", 5, 8);

  // Normalised defaults are (default - min) / (max - min): for the OL LED level that is (0 + 36) /
  // 42.
  EXPECT_DOUBLE_EQ(hold.GetDefault(true), 2000.0 / 9999.0);
  EXPECT_DOUBLE_EQ(olLevel.GetDefault(true), 36.0 / 42.0);
  EXPECT_DOUBLE_EQ(meterMode.GetDefault(true), 5.0 / 7.0);

  // Normalised input is clamped to 0..1 first: 1.5 gives 9999 and -0.5 gives 0. An unstepped
  // double is not rounded (0.5 gives 4999.5). The enum rounds: 0.5 × 7 = 3.5 goes to 4, and 0.49 ×
  // 7 = 3.43 goes to 3.
  const struct { const IParam* p; double normalized, value; } fromCases[] = {
    {&hold, 1.5, 9999}, {&hold, -0.5, 0}, {&hold, 0.5, 4999.5},
    {&olLevel, 0.25, -25.5}, {&meterMode, 0.5, 4}, {&meterMode, 0.49, 3},
  };
  for (const auto& c : fromCases)
    EXPECT_DOUBLE_EQ(c.p->FromNormalized(c.normalized), c.value) << c.p->GetName() << " " << c.normalized;

  // Values outside the range normalise to 0 or 1. Enum values are stepped before normalising, so
  // 3.6 counts as 4 and gives 4/7.
  const struct { const IParam* p; double value, normalized; } toCases[] = {
    {&hold, -1, 0}, {&hold, 20000, 1}, {&olLevel, -36, 0}, {&meterMode, 3.6, 4.0 / 7.0},
  };
  for (const auto& c : toCases)
    EXPECT_DOUBLE_EQ(c.p->ToNormalized(c.value), c.normalized) << c.p->GetName() << " " << c.value;

  for (double n : {0.0, 0.125, 0.3, 0.5, 0.875, 1.0})
  {
    EXPECT_NEAR(hold.ToNormalized(hold.FromNormalized(n)), n, 1e-12);
    EXPECT_NEAR(olLevel.ToNormalized(olLevel.FromNormalized(n)), n, 1e-12);
  }
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(meterMode.FromNormalized(meterMode.ToNormalized(i)), i);

  meterMode.SetNormalized(0.5);
  EXPECT_EQ(meterMode.Value(), 4.0);
  EXPECT_DOUBLE_EQ(meterMode.GetNormalized(), 4.0 / 7.0);
}

TEST(ParamShape, PowCurveDisplayTypes)
{
  // From these cases the display type follows the power's band: above 2.5 gives 6, 2 to 2.5 gives
  // 4, 2/3 to 1.5 gives 0, 0.4 to 0.5 gives 3, and below 0.4 gives 5. The edge values pin which
  // side each boundary falls on.
  const struct { double power; int type; } cases[] = {
    {3.0, 6}, {2.51, 6}, {2.5, 4}, {2.0, 4}, {1.5, 0}, {1.0, 0},
    {0.6666666666666666, 0}, {0.5, 3}, {0.4, 3}, {0.39, 5}, {0.1, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(IParam::ShapePowCurve(c.power).GetDisplayType(), c.type) << c.power;
}

TEST(ParamShape, CurvesMapBothWays)
{
  IParam square;
  square.InitDouble("sq", 0, 0, 100, 0.01, "", 0, "", IParam::ShapePowCurve(2.0));
  IParam freq;
  freq.InitFrequency("f", 1000, 20, 20000, 0.001);
  IParam fromZero;
  fromZero.InitDouble("z", 1, 0, 1000, 1e-9, "", 0, "", IParam::ShapeExp());
  IParam belowZero;
  belowZero.InitDouble("b", 1, -5, 1000, 1e-9, "", 0, "", IParam::ShapeExp());

  // The square shape maps p to min + range × p², so 0.5 gives 25 and 0.1 gives 1. The exponential
  // shape gives the geometric mean at 0.5, about 632.5 for 20..20000 Hz. When min is 0 or below,
  // the curve's lower end is 1e-8, so fromZero and belowZero both start there.
  const struct { const IParam* p; double normalized, value; } cases[] = {
    {&square, 0.5, 25.0},
    {&square, 0.1, 1.0},
    {&freq, 0.0, 20.0},
    {&freq, 0.5, std::sqrt(20.0 * 20000.0)},
    {&freq, 1.0, 20000.0},
    {&fromZero, 0.0, 1e-8},
    {&fromZero, 0.5, std::sqrt(1e-8 * 1000.0)},
    {&fromZero, 1.0, 1000.0},
    {&belowZero, 0.0, 1e-8},
  };
  for (const auto& c : cases)
  {
    const double tol = 1e-9 * std::max(1.0, std::fabs(c.value));
    EXPECT_NEAR(c.p->FromNormalized(c.normalized), c.value, tol) << c.p->GetName() << " " << c.normalized;
    EXPECT_NEAR(c.p->ToNormalized(c.value), c.normalized, 1e-9) << c.p->GetName() << " " << c.value;
  }
  // Values below the curve's lower end still give 0, not NaN.
  EXPECT_EQ(fromZero.ToNormalized(0.0), 0.0);
  EXPECT_EQ(belowZero.ToNormalized(-5.0), 0.0);
}

TEST(ParamShape, ExpShapeIsPreparedForTheRangeOfItsParameter)
{
  // The exponential shape is fitted to each parameter's own range at init: 1..10 has its midpoint
  // at √10 ≈ 3.162, and 100..10000 has it at 1000.
  const IParam::ShapeExp prototype;
  IParam low;
  low.InitDouble("low", 1, 1, 10, 0.1, "", 0, "", prototype);
  IParam high;
  high.InitDouble("high", 100, 100, 10000, 0.1, "", 0, "", prototype);
  EXPECT_NEAR(low.FromNormalized(0.5), std::sqrt(10.0), 1e-9);
  EXPECT_NEAR(high.FromNormalized(0.5), 1000.0, 1e-9);
  EXPECT_EQ(prototype.mMul, 1.0); // the caller's shape is copied, not changed
}
} // namespace
