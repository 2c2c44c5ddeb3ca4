#pragma once

#include <cstdint>

// Where the editor's controls ended up in its control list, recorded while the editor is
// built and read by the code that shows, hides, moves and feeds them afterwards. Plain data
// with no graphics types, so that the plug-in class can hold them without the graphics layer.
// The positions are valid only while the editor that recorded them exists; the plug-in reaches
// that editor through GetUI, which yields none between openings. Main thread only.

// A rectangle in unscaled points: left, top, right, bottom.
struct RecordRect
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;
};

// A colour: alpha, red, green, blue, 0 to 255 each.
struct RecordColor
{
  std::int32_t A = 255;
  std::int32_t R = 0;
  std::int32_t G = 0;
  std::int32_t B = 0;
};

// The roles of a theme panel's controls; the value is the role's entry in
// ThemeControlRecord::controlIdx. Channel A is the left meter (the only one of the single
// layout), channel B the right meter of the dual layout.
enum EThemeSlot
{
  kSlotTopBarDual = 0,
  kSlotTopBarSingle,
  kSlotBackgroundA,
  kSlotBackgroundB,
  kSlotPpmBackgroundA,
  kSlotPpmBackgroundB,
  kSlotEbuPpmBackgroundA,
  kSlotEbuPpmBackgroundB,
  kSlotVuScaleA,
  kSlotVuScaleB,
  kSlotRedNeedleA,
  kSlotRedNeedleB,
  kSlotNeedleA,
  kSlotNeedleB,
  kSlotFrameA,
  kSlotFrameB,
  kSlotFrameOverlay,
  kSlotMeterModeLabelA,
  kSlotMeterModeLabelB,
  kSlotMeterModeMenuA,
  kSlotMeterModeMenuB,
  kSlotOverloadLedA,
  kSlotOverloadLedB,
  kSlotCurrentReadoutA,
  kSlotCurrentReadoutB,
  kSlotMaxReadoutA,
  kSlotMaxReadoutB,
  kSlotCurrentCaptionA,
  kSlotCurrentCaptionB,
  kSlotMaxCaptionA,
  kSlotMaxCaptionB,
  kSlotMaxResetA,
  kSlotMaxResetB,
  kSlotMeterResetA,
  kSlotMeterResetB,
  kSlotPreGainKnobA,
  kSlotPreGainKnobB,
  kSlotProcessingModeMenu,
  kSlotProcessingMode1Menu,
  kSlotLayoutSwitch,
  kSlotGainLinkSwitch,
  kSlotGainMatchButton,
  kSlotCommandArea,
  kSlotThemeMenu,
  kSlotButtonSwitch,
  kSlotReadoutSwitch,
  kSlotRedNeedleSwitch,
  kNumThemeSlots
};

constexpr int kNumThemes = 5;
// Reference-level boxes of the configuration page, for the parameters "RefLevel Peak" to
// "RefLevel EBU PPM" in parameter order.
constexpr int kNumRefLevelBoxes = 6;

// One theme's control positions and readout colours. Every theme fills controlIdx and the
// colours; the configuration-page fields are filled in the first theme's record only, where
// the code that shows the page looks them up whatever theme is current.
struct ThemeControlRecord
{
  std::int32_t controlIdx[kNumThemeSlots] = {};
  std::int32_t refLevelBoxIdx[kNumRefLevelBoxes] = {};
  RecordRect refLevelBoxRects[2] = {};
  std::int32_t delayBoxIdx = 0;
  RecordRect delayBoxRects[2] = {};
  // Readout text, and readout text for a level above the reference.
  RecordColor readoutColor;
  RecordColor readoutOverColor;
};

// Positions and rectangles of the controls that belong to no theme. In each rectangle pair
// the first entry serves the dual layout and the second the single layout; for
// mTrackLabelRects the first serves every theme but Deluxe, the second Deluxe.
struct CommonControlRecord
{
  std::int32_t mUpdateIconControlIdx = 0;
  std::int32_t mInfoMenuControlIdx = 0;
  std::int32_t mPresetMenuControlIdx = 0;
  RecordRect mPresetBoundsRects[2] = {};
  RecordRect mPresetNameRects[2] = {};
  RecordRect mPresetNameTextRects[2] = {};
  RecordRect mPresetPrevRects[2] = {};
  RecordRect mPresetNextRects[2] = {};
  std::int32_t mTrackLabelControlIdx = 0;
  RecordRect mTrackLabelRects[2] = {};
  std::int32_t mConfigPageControlIdx = 0;
  std::int32_t mMeterModeConfigControlIdx = 0;
  std::int32_t mLedModeConfigControlIdx = 0;
  std::int32_t mLedLevelControlIdx = 0;
  std::int32_t mHoldTimeControlIdx = 0;
  std::int32_t mDawSyncControlIdx = 0;
};
