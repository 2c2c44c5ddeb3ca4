// The 29 parameters and the bypass parameter as a host sees them through the real bundle.
#include <gtest/gtest.h>

#include <string>

#include "VstTestSupport.h"
#include "framework/vst3/Vst3Strings.h"

using namespace Steinberg;

namespace
{
constexpr int kAutomate = Vst::ParameterInfo::kCanAutomate;
constexpr int kList = Vst::ParameterInfo::kIsList;
// Units in the order their groups first occur.
constexpr int kGUI = 1, kMeter = 2, kProcessing = 3, kNotUsed = 4;

struct ParamRow
{
  const char* name;
  const char* units;
  int stepCount;
  double defaultNormalized;
  int flags;
  int unit;
  const char* defaultText;
};

const ParamRow kParams[29] = {
  {"GUI Scale", "", 0, 0.5 / 3.5, 0, kGUI, "1.00"},
  {"Toggle Tooltips", "", 1, 1.0, kList, kGUI, "On"},
  {"GUI Layout", "", 1, 1.0, kList, kGUI, "Dual"},
  {"Meter Mode", "", 7, 5.0 / 7.0, kAutomate | kList, kMeter, "VU"},
  {"Button Off/On", "", 1, 1.0, kAutomate | kList, kGUI, "On"},
  {"Readout Off/On", "", 1, 1.0, kAutomate | kList, kGUI, "On"},
  {"Theme", "", 4, 0.0, kAutomate | kList, kGUI, "White"},
  {"Red Needle Mode", "", 2, 1.0, kAutomate | kList, kGUI, "Current"},
  {"PreGain Left", "dB", 0, 0.5, kAutomate, kProcessing, "0.0"},
  {"PreGain Right", "dB", 0, 0.5, kAutomate, kProcessing, "0.0"},
  {"Processing Mode", "", 4, 0.0, kAutomate | kList, kMeter, "Stereo"},
  {"Processing Mode1", "", 1, 0.0, kAutomate | kList, kMeter, "Left/Right"},
  {"Reset", "", 1, 0.0, kAutomate, kMeter, "0"},
  {"RefLevel Peak", "dB", 0, 1.0, kAutomate, kMeter, "0"},
  {"RefLevel EBU", "dB", 0, 13.0 / 36.0, kAutomate, kMeter, "-23"},
  {"RefLevel RMS", "dB", 0, 24.0 / 36.0, kAutomate, kMeter, "-12"},
  {"RefLevel VU", "dB", 0, 0.5, kAutomate, kMeter, "-18"},
  {"RefLevel PPM", "dB", 0, 0.5, kAutomate, kMeter, "-18"},
  {"RefLevel EBU PPM", "dB", 0, 0.5, kAutomate, kMeter, "-18"},
  {"Delay", "ms", 0, 0.0, kAutomate, kMeter, "0"},
  {"FPS", "", 0, 59.0 / 99.0, 0, kNotUsed, "60.0"},
  {"Gain Link", "", 1, 1.0, kAutomate | kList, kProcessing, "On"},
  {"GainMatch", "", 1, 0.0, kAutomate, kMeter, "0"},
  {"Online Update Check", "", 1, 1.0, kList, kGUI, "On"},
  {"Show config page", "", 1, 0.0, kList, kGUI, "Off"},
  {"OL LED mode", "", 1, 0.0, kList, kMeter, "Meter 0"},
  {"OL LED level", "dB", 0, 36.0 / 42.0, kAutomate, kMeter, "0.0"},
  {"Needle hold time", "ms", 0, 2000.0 / 9999.0, kAutomate, kMeter, "2000"},
  {"DAW Sync", "", 1, 0.0, kAutomate | kList, kProcessing, "Off"},
};

class Parameters : public ::testing::Test
{
protected:
  void SetUp() override
  {
    effect = MakeBundleEffect();
    ASSERT_TRUE(effect);
    controller = effect->Controller();
  }
  std::string Text(Vst::ParamID id, double normalized) const { return effect->ParamText(id, normalized); }
  tresult FromText(Vst::ParamID id, const char* text, double& normalized) const
  {
    Vst::String128 wide = {};
    qv::vst3::CopyToUTF16(text, wide, 128);
    return controller->getParamValueByString(id, wide, normalized);
  }

  std::unique_ptr<qvhost::HostEffect> effect;
  Vst::IEditController* controller = nullptr;
};
} // namespace

TEST_F(Parameters, EachParameterAsTheHostSeesIt)
{
  ASSERT_EQ(controller->getParameterCount(), 30);
  for (int i = 0; i < 29; ++i)
  {
    const ParamRow& row = kParams[i];
    SCOPED_TRACE(row.name);
    Vst::ParameterInfo info = {};
    ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<Vst::ParamID>(i));
    EXPECT_EQ(Narrow(info.title), row.name);
    EXPECT_EQ(Narrow(info.units), row.units);
    EXPECT_EQ(info.stepCount, row.stepCount);
    EXPECT_NEAR(info.defaultNormalizedValue, row.defaultNormalized, 1e-12);
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_EQ(info.unitId, row.unit);
    EXPECT_NEAR(controller->getParamNormalized(info.id), row.defaultNormalized, 1e-12);
    EXPECT_EQ(Text(info.id, row.defaultNormalized), row.defaultText);
  }
}

TEST_F(Parameters, BypassComesLastOutsideTheParameterAndCommandIndexes)
{
  Vst::ParameterInfo info = {};
  ASSERT_EQ(controller->getParameterInfo(29, info), kResultOk);
  EXPECT_GT(info.id, 41u);
  EXPECT_EQ(info.flags & Vst::ParameterInfo::kIsBypass, Vst::ParameterInfo::kIsBypass);
  EXPECT_EQ(info.flags & Vst::ParameterInfo::kCanAutomate, Vst::ParameterInfo::kCanAutomate);
  EXPECT_EQ(info.stepCount, 1);
  EXPECT_EQ(controller->getParamNormalized(info.id), 0.0);
  EXPECT_EQ(controller->getParameterInfo(30, info), kInvalidArgument);
  EXPECT_EQ(controller->getParameterInfo(-1, info), kInvalidArgument);
}

TEST_F(Parameters, OneUnitPerGroupInOrderOfFirstUse)
{
  Vst::IUnitInfo* units = nullptr;
  ASSERT_EQ(controller->queryInterface(Vst::IUnitInfo::iid, reinterpret_cast<void**>(&units)), kResultOk);
  // The root unit carries a name too: a host's conformance check refuses a nameless unit.
  const char* names[] = {"Root", "GUI", "Meter", "Processing", "Not Used"};
  ASSERT_EQ(units->getUnitCount(), 5);
  for (int i = 0; i < 5; ++i)
  {
    Vst::UnitInfo info = {};
    ASSERT_EQ(units->getUnitInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, i);
    EXPECT_EQ(info.parentUnitId, i == 0 ? Vst::kNoParentUnitId : Vst::kRootUnitId);
    EXPECT_EQ(Narrow(info.name), names[i]);
    EXPECT_EQ(info.programListId, Vst::kNoProgramListId);
  }
  units->release();
}

TEST_F(Parameters, TextsBothWays)
{
  struct Row
  {
    Vst::ParamID id;
    const char* text;
    double normalized; // what the text reads as
    const char* shown; // how that value is shown
  };
  const Row rows[] = {
    {3, "PPM EBU", 1.0, "PPM EBU"},
    {3, "Peak", 0.0, "Peak"},
    {8, "6", 42.0 / 72.0, "6.0"},
    {8, "-36", 0.0, "-36.0"},
    {8, "100", 1.0, "36.0"},         // beyond the range: held at the maximum
    {27, "1k5", 1500.0 / 9999.0, "1500"},
    {0, "2", 1.5 / 3.5, "2.00"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.text);
    double normalized = -1.0;
    ASSERT_EQ(FromText(row.id, row.text, normalized), kResultOk);
    EXPECT_NEAR(normalized, row.normalized, 1e-12);
    EXPECT_EQ(Text(row.id, normalized), row.shown);
  }
  double normalized = 0.25;
  for (const char* bad : {"nan", "inf", "-inf", "0x10"})
  {
    SCOPED_TRACE(bad);
    EXPECT_EQ(FromText(8, bad, normalized), kResultFalse);
    EXPECT_EQ(normalized, 0.25);
  }
}

TEST_F(Parameters, PlainAndNormalisedValues)
{
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(8, 0.75), 18.0);
  EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(8, 18.0), 0.75);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(3, 3.0 / 7.0), 3.0);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(27, 1.0), 9999.0);
}

TEST_F(Parameters, SetFromTheControllerSide)
{
  ASSERT_EQ(controller->setParamNormalized(6, 0.5), kResultOk);
  EXPECT_EQ(Text(6, controller->getParamNormalized(6)), "Black");
  ASSERT_EQ(controller->setParamNormalized(8, 1.5), kResultOk); // held inside 0..1
  EXPECT_EQ(controller->getParamNormalized(8), 1.0);
}

TEST_F(Parameters, UnknownIdsAreRefused)
{
  Vst::String128 text = {};
  double normalized = 0.0;
  for (Vst::ParamID id : {29u, 41u, 12345u})
  {
    SCOPED_TRACE(id);
    EXPECT_EQ(controller->setParamNormalized(id, 0.5), kInvalidArgument);
    EXPECT_EQ(controller->getParamStringByValue(id, 0.5, text), kInvalidArgument);
    EXPECT_EQ(FromText(id, "1", normalized), kInvalidArgument);
    EXPECT_EQ(controller->getParamNormalized(id), 0.0);
  }
}
