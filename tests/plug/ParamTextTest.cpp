/*
 * Checks how IParam turns values into text and text back into values. Display formats a value into
 * a string prefilled with "stale", so a call that writes nothing shows up. InitMeterMode builds an
 * eight-entry enum that several tests share. The tests cover display texts against numbers,
 * rounding, sign and negation flags, the 31-character cut, labels, the ParseNumberWithKilo rules,
 * StringToValue and TryStringToValue, and the JSON description. A fixture reruns formatting and
 * parsing under a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "framework/plug/IParam.h"

namespace
{
void InitMeterMode(IParam& p)
{
  p.InitEnum("Meter Mode", 5, 8, "", 0, "Meter");
  const char* texts[] = {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM BBC", "PPM EBU"};
  // Texts are attached by value, one per index 0..7; the default 5 is why GetDisplayWithLabel
  // shows "VU" below.
  for (int i = 0; i < 8; ++i) p.SetDisplayText(i, texts[i]);
}

std::string Display(const IParam& p, double value, bool normalized = false, bool withTexts = true)
{
  std::string out = "stale";
  p.GetDisplay(value, normalized, out, withTexts);
  return out;
}

TEST(ParamDisplay, EnumShowsItsTextsOrItsIndex)
{
  IParam p;
  InitMeterMode(p);
  // Normalised 0.5 maps to 3.5 of 0..7 and steps to 4, "EBU SL"; without texts the bare index
  // prints.
  EXPECT_EQ(Display(p, 0.5, true), "EBU SL");
  EXPECT_EQ(Display(p, 0.5, true, false), "4");
  EXPECT_EQ(Display(p, 5), "VU");
  std::string out;
  p.GetDisplayWithLabel(out);
  EXPECT_EQ(out, "VU");
}

TEST(ParamDisplay, ValueTexts)
{
  const int sign = IParam::kFlagSignDisplay;
  const int neg = IParam::kFlagNegateDisplay;
  // Rounding at the step's precision sends halves away from zero (2.5 to "3", -2.5 to "-3"). The
  // sign flag adds "+" only to a positive value shown with decimals. The negate flag flips the
  // sign before formatting, and both together turn 1.5 into "-1.5".
  const struct { double step; int flags; double value; const char* text; } cases[] = {
    {0.01, 0, 1.0, "1.00"},
    {0.01, 0, -35.999, "-36.00"},
    {1, 0, 2.5, "3"},
    {1, 0, -2.5, "-3"},
    {1, 0, -0.4, "0"},
    {1, 0, 1e12, "1000000000000"},
    {0.1, sign, 0.5, "+0.5"},
    {0.1, sign, -0.5, "-0.5"},
    {0.1, sign, 0.0, "0.0"},
    {1, sign, 3.0, "3"}, // precision 0 never shows a sign
    {1, neg, 3.0, "-3"},
    {1, neg, 0.0, "0"},
    {0.1, neg, 0.0, "0.0"},
    {0.1, neg, -1.5, "1.5"},
    {0.1, neg | sign, 1.5, "-1.5"},
    {0.1, neg | sign, -1.5, "+1.5"},
    // Values that round to zero at the display precision never show "-0".
    {0.1, 0, -0.0, "0.0"},
    {0.1, 0, -0.04, "0.0"},
    {0.1, sign, -0.04, "0.0"},
    {0.1, neg, 0.04, "0.0"},
    {0.001, 0, -1e-300, "0.000"},
    {1e-6, 0, 1e30, "1000000000000000019884624838656."}, // cut after 32 characters
    {1e-6, 0, -1e30, "-1000000000000000019884624838656"},
  };
  for (const auto& c : cases)
  {
    IParam p;
    // The range ±1e31 leaves every case value unclamped, so only formatting is tested; in the 1e30
    // pair the minus sign takes the place the decimal point has in the positive text.
    p.InitDouble("x", 0.0, -1e31, 1e31, c.step, "", c.flags);
    EXPECT_EQ(Display(p, c.value), c.text) << "step " << c.step << " flags " << c.flags << " value " << c.value;
  }
}

TEST(ParamDisplay, DisplayTextsComeBeforeNumbers)
{
  IParam p;
  p.InitDouble("x", 0.0, 0.0, 10.0, 0.5);
  // SetDisplayText adds entries rather than replacing them, so the five calls leave five texts.
  // Display uses the first entry for a value and needs an exact match, so 2.0000001 shows "2.0".
  // MapDisplayText searches every entry, is case-sensitive, needs the whole text and leaves the
  // out-value untouched when nothing matches.
  p.SetDisplayText(0.0, "Off");
  p.SetDisplayText(0.0, "Zero");
  p.SetDisplayText(1.0, "");
  p.SetDisplayText(1.0, "One");
  p.SetDisplayText(2.0, "Two");

  EXPECT_EQ(Display(p, 0.0), "Off");
  EXPECT_EQ(Display(p, 0.0, false, false), "0.0");
  EXPECT_EQ(Display(p, 1.0), "1.0"); // the first entry for 1 is empty: the number shows
  EXPECT_EQ(Display(p, 2.0000001), "2.0");
  EXPECT_EQ(Display(p, 0.2, true), "Two");

  EXPECT_EQ(p.NDisplayTexts(), 5);
  EXPECT_STREQ(p.GetDisplayText(0.0), "Off");
  EXPECT_STREQ(p.GetDisplayText(1.0), "");
  EXPECT_STREQ(p.GetDisplayText(3.0), "");

  double v = -7.0;
  EXPECT_TRUE(p.MapDisplayText("Zero", &v));
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(p.MapDisplayText("One", &v));
  EXPECT_EQ(v, 1.0);
  v = -7.0;
  EXPECT_FALSE(p.MapDisplayText("one", &v));
  EXPECT_FALSE(p.MapDisplayText("On", &v));
  EXPECT_EQ(v, -7.0);
}

TEST(ParamDisplay, LongDisplayTextIsCut)
{
  IParam p;
  p.InitEnum("x", 0, 1);
  p.SetDisplayText(0.0, "0123456789012345678901234567890123456789");
  EXPECT_STREQ(p.GetDisplayTextAtIdx(0), "0123456789012345678901234567890");
  EXPECT_EQ(Display(p, 0.0), "0123456789012345678901234567890");
}

TEST(ParamDisplay, LabelFollowsAfterOneBlank)
{
  // A non-empty label follows the number after one blank; an empty label adds nothing.
  const struct { const char* label; double value; const char* text; } cases[] = {
    {"dB", -12.34, "-12.3 dB"},
    {"", 1.5, "1.5"},
    {"ms", 0.0, "0.0 ms"},
  };
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("x", c.value, -36.0, 36.0, 0.1, c.label);
    std::string out;
    p.GetDisplayWithLabel(out);
    EXPECT_EQ(out, c.text);
  }
}

TEST(ParamParse, KiloRule)
{
  // k or K multiplies by 1000, and digits after it are read as the fraction, so "1k5" and "1.5k"
  // are both 1500 and "k5" is 500. Parsing stops at the first character it cannot use ("3,5" gives
  // 3). Text with no number, or one that underflows, still counts as read and gives 0.
  const struct { const char* text; double value; } cases[] = {
    {"2k", 2000}, {"1k5", 1500}, {"1.5k", 1500}, {"k5", 500}, {"-3K", -3000}, {"12 kHz", 12000},
    {"1K5k", 1000}, {"2K", 2000}, {"0.5k", 500},
    {"42", 42}, {"  -7.25", -7.25}, {"+3", 3}, {"1e3", 1000}, {"2.5e-1dB", 0.25}, {"3,5", 3},
    {"", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {"0x", 0}, {"1e-400", 0},
  };
  for (const auto& c : cases)
  {
    bool ok = false;
    EXPECT_DOUBLE_EQ(ParseNumberWithKilo(c.text, &ok), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(ok) << '"' << c.text << '"';
  }
}

TEST(ParamParse, RefusesAllButFiniteDecimalNumbers)
{
  // Non-finite results, hexadecimal forms and overflow, with or without k, are refused. The parser
  // returns 0 with ok false, TryStringToValue returns false and leaves the out-value alone, and
  // StringToValue falls back to the default 5.
  const char* refused[] = {"nan", "NaN", "-nan", " nan(1)", "inf", "-Infinity", "INF", "infk",
                           "0x10", "0X1p3", " -0x1A", "0x.8", "1e999", "-1e400", "1e308k"};
  IParam p;
  p.InitDouble("x", 5.0, 0.0, 10.0, 0.1);
  for (const char* text : refused)
  {
    bool ok = true;
    EXPECT_EQ(ParseNumberWithKilo(text, &ok), 0.0) << text;
    EXPECT_FALSE(ok) << text;

    double v = -1.0;
    EXPECT_FALSE(p.TryStringToValue(text, &v)) << text;
    EXPECT_EQ(v, -1.0) << text;
    EXPECT_EQ(p.StringToValue(text), 5.0) << text;
  }
}

TEST(ParamParse, StringToValue)
{
  IParam hold;
  hold.InitDouble("Needle hold time", 2000, 0, 9999, 1, "ms");
  IParam gain;
  gain.InitDouble("PreGain Left", 0, -36, 36, 0.1, "dB", IParam::kFlagMeta);
  IParam stepped;
  stepped.InitInt("Reset", 0, 0, 10);
  IParam negated;
  negated.InitDouble("neg", 0, -10, 10, 0.5, "", IParam::kFlagNegateDisplay);
  negated.SetDisplayText(-20, "Far");
  IParam meterMode;
  InitMeterMode(meterMode);

  // Parsed numbers go through Constrain: "20000" clamps to 9999 and "3.5" steps to 4. For the
  // negated parameter the number is negated before clamping, so "-12" becomes 12, then 10. A
  // display text maps straight to its value, even -20 outside the range. An enum with texts
  // accepts only exact texts; anything else, numbers included, reads as 0 and still counts as
  // success.
  const struct { const IParam* p; const char* text; double value; } cases[] = {
    {&hold, "1k5", 1500}, {&hold, "20000", 9999}, {&hold, "", 0}, {&hold, "-5", 0}, {&hold, "12.7", 12.7},
    {&hold, "2k", 2000}, {&hold, "hello", 0},
    {&gain, "-12.3", -12.3}, {&gain, "+40", 36}, {&gain, "0.05 dB", 0.05},
    {&stepped, "3.5", 4}, {&stepped, "-2.5", 0}, {&stepped, "11", 10},
    {&negated, "3", -3}, {&negated, "-12", 10}, {&negated, "Far", -20},
    {&meterMode, "EBU SL", 4}, {&meterMode, "PPM EBU", 7}, {&meterMode, "3", 0}, {&meterMode, "ebu sl", 0},
    {&meterMode, "nan", 0},
  };
  for (const auto& c : cases)
  {
    EXPECT_DOUBLE_EQ(c.p->StringToValue(c.text), c.value) << c.p->GetName() << " \"" << c.text << '"';
    double v = -99.0;
    EXPECT_TRUE(c.p->TryStringToValue(c.text, &v)) << c.p->GetName() << " \"" << c.text << '"';
    EXPECT_DOUBLE_EQ(v, c.value) << c.p->GetName() << " \"" << c.text << '"';
  }
}

TEST(ParamParse, DisplayedTextReadsBackAsTheSameValue)
{
  IParam gain;
  gain.InitDouble("PreGain Left", 0, -36, 36, 0.1, "dB");
  IParam signedGain;
  signedGain.InitDouble("signed", 0, -36, 36, 0.1, "dB", IParam::kFlagSignDisplay | IParam::kFlagNegateDisplay);
  for (const IParam* p : {&gain, &signedGain})
  {
    // Steps of 0.7 from -36 to 36 cover both signs and zero; each formatted text must parse back
    // to exactly the same value under both flag sets.
    for (int i = -360; i <= 360; i += 7)
    {
      const double v = i / 10.0;
      EXPECT_DOUBLE_EQ(p->StringToValue(Display(*p, v).c_str()), v) << p->GetName() << " " << v;
    }
  }
}

TEST(ParamJson, DescribesKindRangeAndDefault)
{
  IParam none;
  IParam scale;
  scale.InitDouble("GUI Scale", 1.0, 0.5, 4.0, 0.01, "", IParam::kFlagCannotAutomate, "GUI");
  IParam flag;
  flag.InitBool("Flag", true);
  IParam count;
  count.InitInt("Reset", 0, 0, 1);
  IParam mode;
  InitMeterMode(mode);
  IParam outside;
  outside.InitDouble("Level", -50.0, -36.0, 6.0, 0.1);

  // A parameter with no kind writes no "type" field. Numbers use six decimals, and the default is
  // written as stored, unclamped (-50 against a minimum of -36). GetJSON appends to out, so the
  // leading "[" must survive.
  const struct { const IParam* p; int idx; const char* json; } cases[] = {
    {&none, 7, R"({"id":7, "name":"", "min":0.000000, "max":1.000000, "default":0.000000, "rate":"control"})"},
    {&scale, 0,
     R"({"id":0, "name":"GUI Scale", "type":"float", "min":0.500000, "max":4.000000, "default":1.000000, "rate":"control"})"},
    {&flag, 1, R"({"id":1, "name":"Flag", "type":"bool", "min":0.000000, "max":1.000000, "default":1.000000, "rate":"control"})"},
    {&count, 12, R"({"id":12, "name":"Reset", "type":"int", "min":0.000000, "max":1.000000, "default":0.000000, "rate":"control"})"},
    {&mode, 3, R"({"id":3, "name":"Meter Mode", "type":"enum", "min":0.000000, "max":7.000000, "default":5.000000, "rate":"control"})"},
    {&outside, 26,
     R"({"id":26, "name":"Level", "type":"float", "min":-36.000000, "max":6.000000, "default":-50.000000, "rate":"control"})"},
  };
  for (const auto& c : cases)
  {
    std::string out = "[";
    c.p->GetJSON(out, c.idx);
    EXPECT_EQ(out, std::string("[") + c.json);
  }
}

// Runs with a C locale whose decimal separator is a comma; numbers must still use ".".
class ParamCommaLocale : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The current locale is saved first so that TearDown, or the skip path, can restore it.
    mSaved = std::setlocale(LC_ALL, nullptr);
    // Tries German and French locale names and keeps the first one that is installed and really
    // uses a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
    {
      if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") return;
    }
    std::setlocale(LC_ALL, mSaved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, mSaved.c_str()); }

  std::string mSaved;
};

TEST_F(ParamCommaLocale, NumbersUseThePoint)
{
  char probe[16];
  std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5"); // the C library does follow the locale here

  IParam p;
  p.InitDouble("x", 1.5, -36.0, 36.0, 0.1, "dB");
  EXPECT_EQ(Display(p, 1.5), "1.5");
  EXPECT_EQ(Display(p, -0.04), "0.0");
  EXPECT_DOUBLE_EQ(p.StringToValue("-12.5"), -12.5);
  // Parsing stops at the comma, so "12,5" reads as 12 even in this locale.
  EXPECT_DOUBLE_EQ(p.StringToValue("12,5"), 12.0);
  EXPECT_DOUBLE_EQ(ParseNumberWithKilo("1.5k"), 1500.0);
  EXPECT_DOUBLE_EQ(ParseNumberWithKilo("1k5"), 1500.0);

  std::string json;
  p.GetJSON(json, 0);
  EXPECT_EQ(json, R"({"id":0, "name":"x", "type":"float", "min":-36.000000, "max":36.000000, "default":1.500000, "rate":"control"})");
}
} // namespace
