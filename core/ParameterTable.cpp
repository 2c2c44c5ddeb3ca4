#include <memory>

#include "core/Quarvel2.h"

void Quarvel2::InitMeterDefaults()
{
  mMeterMode = kModeVU;
  mProcessingMode = 0;
  mProcessingMode1 = 0;
  mButtonOffOn = 1;
  mReadoutOffOn = 1;
  mTheme = 0;
  mRedNeedleMode = 2;
  mPreGainLeft = 0.0;
  mPreGainRight = 0.0;
  mRefLevelPeak = 0.0;
  mRefLevelEBU = -23.0;
  mRefLevelRMS = -12.0;
  mRefLevelVU = -18.0;
  mRefLevelPPM = -18.0;
  mRefLevelEBUPPM = -18.0;
  mOLLedLevel = 0.0;
  mNeedleHoldMs = 2000.0;
  mDelayMs = 0.0;
  mGainLink = 1;
  mDawSync = 0;
  mGainMatch = 0;
  mReset = 0;
  mTrackLabel = "----------";
}

namespace
{
void InitEnumWithTexts(IParam* param, const char* name, int defaultValue, int flags, const char* group,
                       std::initializer_list<const char*> texts)
{
  param->InitEnum(name, defaultValue, static_cast<int>(texts.size()), "", flags, group);
  double value = 0.0;
  for (const char* text : texts) param->SetDisplayText(value++, text);
}

constexpr int kCannotAutomate = IParam::kFlagCannotAutomate;
constexpr int kMetaFlag = IParam::kFlagMeta;
} // namespace

void Quarvel2::InitParameters()
{
  ClearScalePoints(mVUScale);
  for (const ScalePoint& point : kVUScalePoints) AddScalePoint(mVUScale, point.level, point.position);
  ClearScalePoints(mPPMScale);
  for (const ScalePoint& point : kPPMScalePoints) AddScalePoint(mPPMScale, point.level, point.position);

  // Each default is the mirror's value at this point.
  GetParam(kGuiScale)->InitDouble("GUI Scale", mGuiScale, 0.5, 4.0, 0.01, "", kCannotAutomate, "GUI");
  InitEnumWithTexts(GetParam(kToggleTooltips), "Toggle Tooltips", mTooltips, kCannotAutomate, "GUI", {"Off", "On"});
  InitEnumWithTexts(GetParam(kGuiLayout), "GUI Layout", mLayout, kCannotAutomate, "GUI", {"Single", "Dual"});
  InitEnumWithTexts(GetParam(kMeterMode), "Meter Mode", mMeterMode, 0, "Meter",
                    {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM BBC", "PPM EBU"});
  InitEnumWithTexts(GetParam(kButtonOffOn), "Button Off/On", mButtonOffOn, 0, "GUI", {"Off", "On"});
  InitEnumWithTexts(GetParam(kReadoutOffOn), "Readout Off/On", mReadoutOffOn, 0, "GUI", {"Off", "On"});
  InitEnumWithTexts(GetParam(kTheme), "Theme", mTheme, 0, "GUI", {"White", "Classic", "Black", "Retro", "Deluxe"});
  InitEnumWithTexts(GetParam(kRedNeedleMode), "Red Needle Mode", mRedNeedleMode, 0, "GUI", {"Off", "Max", "Current"});
  GetParam(kPreGainLeft)->InitDouble("PreGain Left", mPreGainLeft, -36.0, 36.0, 0.1, "dB", kMetaFlag, "Processing");
  GetParam(kPreGainRight)->InitDouble("PreGain Right", mPreGainRight, -36.0, 36.0, 0.1, "dB", kMetaFlag, "Processing");
  InitEnumWithTexts(GetParam(kProcessingMode), "Processing Mode", mProcessingMode, 0, "Meter",
                    {"Stereo", "Left", "Right", "Mid", "Side"});
  InitEnumWithTexts(GetParam(kProcessingMode1), "Processing Mode1", mProcessingMode1, 0, "Meter",
                    {"Left/Right", "Mid/Side"});
  GetParam(kMeterReset)->InitInt("Reset", mReset, 0, 1, "", 0, "Meter");
  GetParam(kRefLevelPeak)->InitDouble("RefLevel Peak", mRefLevelPeak, -36.0, 0.0, 1.0, "dB", 0, "Meter");
  GetParam(kRefLevelEBU)->InitDouble("RefLevel EBU", mRefLevelEBU, -36.0, 0.0, 1.0, "dB", 0, "Meter");
  GetParam(kRefLevelRMS)->InitDouble("RefLevel RMS", mRefLevelRMS, -36.0, 0.0, 1.0, "dB", 0, "Meter");
  GetParam(kRefLevelVU)->InitDouble("RefLevel VU", mRefLevelVU, -36.0, 0.0, 1.0, "dB", 0, "Meter");
  GetParam(kRefLevelPPM)->InitDouble("RefLevel PPM", mRefLevelPPM, -36.0, 0.0, 1.0, "dB", 0, "Meter");
  GetParam(kRefLevelEBUPPM)->InitDouble("RefLevel EBU PPM", mRefLevelEBUPPM, -36.0, 0.0, 1.0, "dB", 0, "Meter");
  GetParam(kDelay)->InitDouble("Delay", mDelayMs, 0.0, 1000.0, 1.0, "ms", 0, "Meter");
  GetParam(kFPS)->InitDouble("FPS", mFps, 1.0, 100.0, 0.1, "", kCannotAutomate, "Not Used");
  InitEnumWithTexts(GetParam(kGainLink), "Gain Link", mGainLink, 0, "Processing", {"Off", "On"});
  GetParam(kGainMatch)->InitInt("GainMatch", mGainMatch, 0, 1, "", 0, "Meter");
  InitEnumWithTexts(GetParam(kOnlineUpdateCheck), "Online Update Check", mOnlineUpdateCheck, kCannotAutomate, "GUI",
                    {"Off", "On"});
  InitEnumWithTexts(GetParam(kShowConfigPage), "Show config page", mShowConfigPage, kCannotAutomate, "GUI",
                    {"Off", "On"});
  InitEnumWithTexts(GetParam(kOLLedMode), "OL LED mode", mOLLedMode, kCannotAutomate, "Meter",
                    {"Meter 0", "Digital peak"});
  GetParam(kOLLedLevel)->InitDouble("OL LED level", mOLLedLevel, -36.0, 6.0, 0.1, "dB", 0, "Meter");
  GetParam(kNeedleHoldTime)->InitDouble("Needle hold time", mNeedleHoldMs, 0.0, 9999.0, 1.0, "ms", 0, "Meter");
  InitEnumWithTexts(GetParam(kDawSync), "DAW Sync", mDawSync, 0, "Processing", {"Off", "On"});

  MakeFactoryPresets(*this, mPresetBank);

  mExtraParamBase = kCmdFixedGuiScale;
  auto fixedScale = std::make_unique<IParam>();
  InitEnumWithTexts(fixedScale.get(), "Fixed GUI Scale", 2, 0, "",
                    {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%",
                     "325%", "350%", "375%", "400%"});
  mExtraParams.push_back(std::move(fixedScale));
}
