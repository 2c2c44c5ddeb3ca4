#include <cmath>

#include "core/Quarvel2.h"

namespace
{
constexpr double kSilenceDb = -144.0;
}

void Quarvel2::SetParameterAndNotify(int paramIdx, bool normalized, double value)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;

  double normalizedValue = 0.0;
  if (normalized)
  {
    if (value == param->GetNormalized()) return;
    normalizedValue = value;
  }
  else
  {
    if (value == param->Value()) return;
    normalizedValue = std::clamp(param->ToNormalized(value), 0.0, 1.0);
  }

  // The host records a change only inside an edit gesture; open one unless a mouse
  // gesture on that parameter is already running.
  const bool ownGesture = !IsParamInGesture(paramIdx);
  if (ownGesture) BeginInformHostOfParamChange(paramIdx);
  SetParameterValue(paramIdx, normalizedValue);
  if (ownGesture) EndInformHostOfParamChange(paramIdx);
  SendParameterValueFromDelegate(paramIdx, normalized ? value : param->Value(), normalized);
}

void Quarvel2::OnParamChange(int paramIdx, EParamSource source, int /*sampleOffset*/)
{
  switch (source)
  {
    case kReset:
    case kPresetRecall:
    case kUI:
      break;
    case kHost:
    {
      const IParam* param = GetParam(paramIdx);
      if (!param || paramIdx >= kNumParams || !param->GetCanAutomate()) return;
      break;
    }
    default:
      return;
  }

  const bool onAudioThread = IsOnAudioThread(source);
  // Editor work implied by an automated change runs on the main thread at the next idle tick.
  auto guiState = [&] {
    if (onAudioThread)
      mGuiStatePending.store(true, std::memory_order_release);
    else
      ApplyGuiState();
  };

  const IParam* param = GetParam(paramIdx);
  const double value = param ? param->Value() : 0.0;
  const int intValue = static_cast<int>(value);

  switch (paramIdx)
  {
    case kGuiScale:
      if (value != mGuiScale)
      {
        mGuiScale = value;
        mResizePending.store(true, std::memory_order_release);
      }
      break;
    case kToggleTooltips:
      if (intValue != mTooltips)
      {
        mTooltips = intValue;
        EnableEditorTooltips_ui(intValue > 0);
      }
      break;
    case kGuiLayout:
      if (intValue != mLayout)
      {
        mLayout = intValue;
        mLayoutWidthFactor = intValue == kLayoutSingle ? 0.5f : 1.0f;
        mResizePending.store(true, std::memory_order_release);
        guiState();
      }
      OnParamChange(kTheme, source, -1);
      break;
    case kMeterMode:
      if (intValue != mMeterMode)
      {
        mMeterMode = intValue;
        Reconfigure(kReconfigMeterMode, onAudioThread);
        guiState();
        RequestReset();
      }
      break;
    case kButtonOffOn:
    case kReadoutOffOn:
    case kTheme:
    case kRedNeedleMode:
    {
      std::atomic<int>& mirror = paramIdx == kButtonOffOn    ? mButtonOffOn
                                 : paramIdx == kReadoutOffOn ? mReadoutOffOn
                                 : paramIdx == kTheme        ? mTheme
                                                             : mRedNeedleMode;
      if (intValue != mirror)
      {
        mirror = intValue;
        guiState();
      }
      break;
    }
    case kPreGainLeft:
    case kPreGainRight:
      HandleGainLink(paramIdx, source);
      break;
    case kProcessingMode:
    case kProcessingMode1:
    {
      std::atomic<int>& mirror = paramIdx == kProcessingMode ? mProcessingMode : mProcessingMode1;
      if (intValue != mirror)
      {
        mirror = intValue;
        RequestReset();
      }
      break;
    }
    case kMeterReset:
      if (intValue != mReset)
      {
        mReset = intValue;
        if (intValue == 1) RequestReset();
      }
      break;
    case kRefLevelPeak: mRefLevelPeak = value; break;
    case kRefLevelEBU: mRefLevelEBU = value; break;
    case kRefLevelRMS: mRefLevelRMS = value; break;
    case kRefLevelVU: mRefLevelVU = value; break;
    case kRefLevelPPM: mRefLevelPPM = value; break;
    case kRefLevelEBUPPM: mRefLevelEBUPPM = value; break;
    case kDelay:
      if (value != mDelayMs)
      {
        mDelayMs = value;
        Reconfigure(kReconfigMeterMode, onAudioThread);
        RequestReset();
      }
      break;
    case kFPS:
      break;
    case kGainLink: mGainLink = intValue; break;
    case kGainMatch:
      if (intValue != mGainMatch)
      {
        mGainMatch = intValue;
        if (intValue == 1)
        {
          if (onAudioThread)
            mGainMatchPending.store(true, std::memory_order_release);
          else
            HandleGainMatch_ui();
        }
      }
      break;
    case kOnlineUpdateCheck: mOnlineUpdateCheck = intValue; break;
    case kShowConfigPage:
      mShowConfigPage = intValue;
      guiState();
      break;
    case kOLLedMode: mOLLedMode = intValue; break;
    case kOLLedLevel: mOLLedLevel = value; break;
    case kNeedleHoldTime:
      mNeedleHoldMs = value;
      Reconfigure(kReconfigRedNeedles, onAudioThread);
      break;
    case kDawSync: mDawSync = intValue; break;
    case kCmdAbout:
      if (GetUI() && !mAboutRequested.load(std::memory_order_acquire))
        mAboutRequested.store(true, std::memory_order_release);
      break;
    case kCmdVersionCheck:
      if (GetUI() && !mUpdateCheckRequested.load(std::memory_order_acquire))
        mUpdateCheckRequested.store(true, std::memory_order_release);
      break;
    case kCmdLoadPresetFile: LoadChosenPresetFile_ui(); break;
    case kCmdSavePresetFile: SaveChosenPresetFile_ui(); break;
    case kCmdSaveDefaultPreset: SaveDefaultPreset_ui(); break;
    case kCmdPresetMenuOpened: RescanUserPresets_ui(); break;
    case kCmdTrackLabelEdited: TakeTrackLabelFromEditor_ui(); break;
    case kCmdTakeDrawScale: TakeDrawScaleFromEditor_ui(); break;
    case kCmdScaleReset:
      SetGuiScaleAndNotify(1.0);
      break;
    case kCmdScaleMinimum:
      SetGuiScaleAndNotify(GetParam(kGuiScale)->GetMin());
      break;
    case kCmdFixedGuiScale:
    {
      const IParam* list = GetExtraParam(kCmdFixedGuiScale);
      const IParam* scaleParam = GetParam(kGuiScale);
      const int i = list ? static_cast<int>(list->Value()) : -1;
      double scale = scaleParam->GetDefault();
      if (i == 0)
        scale = scaleParam->GetMin();
      else if (i >= 1 && i <= 13)
        scale = 0.5 + 0.25 * i;
      else if (i == 14)
        scale = scaleParam->GetMax();
      SetGuiScaleAndNotify(scale);
      break;
    }
    default:
      break;
  }
}

void Quarvel2::SetGuiScaleAndNotify(double scale)
{
  mGuiScale = scale;
  SetParameterAndNotify(kGuiScale, false, scale);
  mResizePending.store(true, std::memory_order_release);
}

void Quarvel2::HandleGainLink(int paramIdx, EParamSource source)
{
  const int otherIdx = paramIdx == kPreGainLeft ? kPreGainRight : kPreGainLeft;
  std::atomic<double>& thisMirror = paramIdx == kPreGainLeft ? mPreGainLeft : mPreGainRight;
  std::atomic<double>& otherMirror = paramIdx == kPreGainLeft ? mPreGainRight : mPreGainLeft;
  const double oldThis = thisMirror;
  const double oldOther = otherMirror;

  IParam* other = GetParam(otherIdx);
  const bool linkActive = source == kUI && mGainLink == 1 && mLayout == kLayoutDual;
  auto resetOther = [&] {
    SetParameterAndNotify(otherIdx, false, other->GetDefault());
    otherMirror = other->Value();
  };

  if (linkActive && PreGainKnobHasControlModifier_ui(paramIdx)) resetOther();

  const double v = GetParam(paramIdx)->Value();
  if (v == thisMirror) return;
  thisMirror = v;
  if (!linkActive) return;

  if (PreGainKnobHasControlModifier_ui(paramIdx))
  {
    resetOther();
    return;
  }

  // The other pre-gain keeps its distance; outside its range it stays where it is.
  const double t = v - (oldThis - oldOther);
  if (t >= other->GetMin() && t <= other->GetMax())
  {
    SetParameterAndNotify(otherIdx, false, t);
    otherMirror = other->Value();
  }
}

void Quarvel2::HandleGainMatch_ui()
{
  if (mLayout == kLayoutSingle)
  {
    const double m = GetMaxReadout(0);
    if (m > kSilenceDb)
    {
      const double t = mPreGainLeft - m;
      ClearMaxReadout(0);
      SetParameterAndNotify(kPreGainLeft, false, t);
      mPreGainLeft = GetParam(kPreGainLeft)->Value();
    }
  }
  else
  {
    const double m = std::max(GetMaxReadout(0), GetMaxReadout(1));
    if (m > kSilenceDb)
    {
      const double t = mPreGainRight - m;
      ClearMaxReadout(0);
      ClearMaxReadout(1);
      SetParameterAndNotify(kPreGainLeft, false, t);
      mPreGainLeft = GetParam(kPreGainLeft)->Value();
      SetParameterAndNotify(kPreGainRight, false, t);
      mPreGainRight = GetParam(kPreGainRight)->Value();
    }
  }
  RequestReset();
}

void Quarvel2::RunHandedOverWork_ui()
{
  if (mGuiStatePending.exchange(false, std::memory_order_acquire)) ApplyGuiState();
  if (mGainMatchPending.exchange(false, std::memory_order_acquire)) HandleGainMatch_ui();
}
