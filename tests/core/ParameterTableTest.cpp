#include <string>

#include "PlugFixture.h"

namespace
{
struct ParamRow
{
  const char* name;
  IParam::EParamType type;
  double min, max, step, def;
  const char* label;
  bool automatable;
  const char* group;
  const char* defaultText; // the value text of the default, as a host shows it
};

using T = IParam::EParamType;
constexpr T D = IParam::kTypeDouble;
constexpr T E = IParam::kTypeEnum;
constexpr T I = IParam::kTypeInt;

const ParamRow kTable[kNumParams] = {
  {"GUI Scale", D, 0.5, 4, 0.01, 1.0, "", false, "GUI", "1.00"},
  {"Toggle Tooltips", E, 0, 1, 1, 1, "", false, "GUI", "On"},
  {"GUI Layout", E, 0, 1, 1, 1, "", false, "GUI", "Dual"},
  {"Meter Mode", E, 0, 7, 1, 5, "", true, "Meter", "VU"},
  {"Button Off/On", E, 0, 1, 1, 1, "", true, "GUI", "On"},
  {"Readout Off/On", E, 0, 1, 1, 1, "", true, "GUI", "On"},
  {"Theme", E, 0, 4, 1, 0, "", true, "GUI", "White"},
  {"Red Needle Mode", E, 0, 2, 1, 2, "", true, "GUI", "Current"},
  {"PreGain Left", D, -36, 36, 0.1, 0, "dB", true, "Processing", "0.0"},
  {"PreGain Right", D, -36, 36, 0.1, 0, "dB", true, "Processing", "0.0"},
  {"Processing Mode", E, 0, 4, 1, 0, "", true, "Meter", "Stereo"},
  {"Processing Mode1", E, 0, 1, 1, 0, "", true, "Meter", "Left/Right"},
  {"Reset", I, 0, 1, 1, 0, "", true, "Meter", "0"},
  {"RefLevel Peak", D, -36, 0, 1, 0, "dB", true, "Meter", "0"},
  {"RefLevel EBU", D, -36, 0, 1, -23, "dB", true, "Meter", "-23"},
  {"RefLevel RMS", D, -36, 0, 1, -12, "dB", true, "Meter", "-12"},
  {"RefLevel VU", D, -36, 0, 1, -18, "dB", true, "Meter", "-18"},
  {"RefLevel PPM", D, -36, 0, 1, -18, "dB", true, "Meter", "-18"},
  {"RefLevel EBU PPM", D, -36, 0, 1, -18, "dB", true, "Meter", "-18"},
  {"Delay", D, 0, 1000, 1, 0, "ms", true, "Meter", "0"},
  {"FPS", D, 1, 100, 0.1, 60, "", false, "Not Used", "60.0"},
  {"Gain Link", E, 0, 1, 1, 1, "", true, "Processing", "On"},
  {"GainMatch", I, 0, 1, 1, 0, "", true, "Meter", "0"},
  {"Online Update Check", E, 0, 1, 1, 1, "", false, "GUI", "On"},
  {"Show config page", E, 0, 1, 1, 0, "", false, "GUI", "Off"},
  {"OL LED mode", E, 0, 1, 1, 0, "", false, "Meter", "Meter 0"},
  {"OL LED level", D, -36, 6, 0.1, 0, "dB", true, "Meter", "0.0"},
  {"Needle hold time", D, 0, 9999, 1, 2000, "ms", true, "Meter", "2000"},
  {"DAW Sync", E, 0, 1, 1, 0, "", true, "Processing", "Off"},
};
} // namespace

TEST_F(PlugTest, EveryParameterIsDeclaredAsTheTableSays)
{
  ASSERT_EQ(plug->NParams(), kNumParams);
  for (int i = 0; i < kNumParams; ++i)
  {
    const ParamRow& row = kTable[i];
    const IParam* p = plug->GetParam(i);
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(p->GetName(), row.name);
    EXPECT_EQ(p->Type(), row.type);
    EXPECT_EQ(p->GetMin(), row.min);
    EXPECT_EQ(p->GetMax(), row.max);
    EXPECT_DOUBLE_EQ(p->GetStep(), row.step);
    EXPECT_EQ(p->GetDefault(), row.def);
    EXPECT_EQ(p->Value(), row.def);
    EXPECT_STREQ(p->GetLabel(), row.label);
    EXPECT_EQ(p->GetCanAutomate(), row.automatable);
    EXPECT_STREQ(p->GetGroup(), row.group);
    EXPECT_EQ(p->GetStepped(), row.type != D);
    EXPECT_EQ((p->GetFlags() & IParam::kFlagMeta) != 0, i == kPreGainLeft || i == kPreGainRight);
    std::string text;
    p->GetDisplay(p->GetNormalized(), true, text, true);
    EXPECT_EQ(text, row.defaultText);
    if (row.type == E)
    {
      EXPECT_EQ(p->NDisplayTexts(), static_cast<int>(row.max) + 1);
    }
  }
}

TEST_F(PlugTest, NormalisedDefaultsFollowTheLinearShape)
{
  EXPECT_DOUBLE_EQ(plug->GetParam(kNeedleHoldTime)->GetDefault(true), 2000.0 / 9999.0);
  EXPECT_DOUBLE_EQ(plug->GetParam(kOLLedLevel)->GetDefault(true), 36.0 / 42.0);
  EXPECT_DOUBLE_EQ(plug->GetParam(kMeterMode)->GetDefault(true), 5.0 / 7.0);
}

TEST_F(PlugTest, FixedGuiScaleListIsAnExtraParameterStartingAtOneHundredPercent)
{
  const IParam* list = plug->GetExtraParam(kCmdFixedGuiScale);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(plug->GetExtraParam(kCmdFixedGuiScale + 1), nullptr);
  EXPECT_STREQ(list->GetName(), "Fixed GUI Scale");
  EXPECT_EQ(list->NDisplayTexts(), 15);
  EXPECT_STREQ(list->GetDisplayText(list->Value()), "100%");
  EXPECT_STREQ(list->GetDisplayTextAtIdx(0), "50%");
  EXPECT_STREQ(list->GetDisplayTextAtIdx(14), "400%");
  for (int i = 0; i < plug->NParams(); ++i) EXPECT_STRNE(plug->GetParam(i)->GetName(), "Fixed GUI Scale");
}

TEST_F(PlugTest, ConstructionTakesTheEditorSizeFromTheLayout)
{
  EXPECT_FLOAT_EQ(plug->mLayoutWidthFactor, 1.0f);
  EXPECT_EQ(plug->mGuiScale, 1.0);
  EXPECT_EQ(plug->GetTrackLabel(), "----------");
}
