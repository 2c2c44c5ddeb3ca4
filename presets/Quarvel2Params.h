/*
 * Numbers the parameters, which the host also uses as parameter ids, and the editor's commands,
 * the meter modes and the layouts.
 */
#pragma once

// Parameter indexes: the host sees them as VST3 parameter ids.
enum EParams
{
  kGuiScale = 0,
  kToggleTooltips,
  kGuiLayout,
  kMeterMode,
  kButtonOffOn,
  kReadoutOffOn,
  kTheme,
  kRedNeedleMode,
  kPreGainLeft,
  kPreGainRight,
  kProcessingMode,
  kProcessingMode1,
  kMeterReset,
  // SelectedParamTable writes this and the five after it as 13 to 18, and kMeterMode as 3, so an
  // entry inserted above them must be mirrored there.
  kRefLevelPeak,
  kRefLevelEBU,
  kRefLevelRMS,
  kRefLevelVU,
  kRefLevelPPM,
  kRefLevelEBUPPM,
  kDelay,
  kFPS,
  kGainLink,
  kGainMatch,
  kOnlineUpdateCheck,
  kShowConfigPage,
  kOLLedMode,
  kOLLedLevel,
  kNeedleHoldTime,
  kDawSync,
  kNumParams
};

// Command indexes the editor's controls send through the parameter-change hook.
enum ECommands
{
  // Starting at 30 keeps every command apart from the parameter indexes 0 to 28.
  kCmdAbout = 30,
  kCmdVersionCheck = 31,
  kCmdNone = 32,
  kCmdLoadPresetFile = 33,
  kCmdSavePresetFile = 34,
  kCmdSaveDefaultPreset = 35,
  kCmdPresetMenuOpened = 36,
  kCmdTrackLabelEdited = 37,
  kCmdTakeDrawScale = 38,
  kCmdScaleReset = 39,
  kCmdScaleMinimum = 40,
  kCmdFixedGuiScale = 41,
  kNumCommandsEnd = 42
};

enum EMeterMode
{
  kModePeak = 0,
  kModeRMS,
  kModeRMS3dB,
  kModeEBUML,
  kModeEBUSL,
  kModeVU,
  kModePPMBBC,
  kModePPMEBU,
  kNumMeterModes
};

enum ELayout
{
  kLayoutSingle = 0,
  kLayoutDual = 1
};
