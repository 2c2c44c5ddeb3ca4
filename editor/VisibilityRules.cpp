#include "editor/VisibilityRules.h"

#include "metering/MeterState.h"

namespace
{

constexpr int kThemeDeluxe = 4;

} // namespace

bool IsThemeSlotShown(EThemeSlot slot, const VisibilityState& s)
{
  const bool dual = s.layout == kMeterLayoutDual;
  const bool single = s.layout == kMeterLayoutSingle;
  if (!dual && !single)
    return false;
  const bool ppmBbc = s.meterMode == kMeterPpmBbc;
  const bool ppmEbu = s.meterMode == kMeterPpmEbu;
  const bool ordinaryDial = !ppmBbc && !ppmEbu;
  const bool vu = s.meterMode == kMeterVU;
  const bool readouts = s.readoutOffOn == 1;
  const bool redNeedles = s.redNeedleMode > 0;
  const bool buttons = s.buttonOffOn == 1;

  switch (slot)
  {
  case kSlotTopBarDual: return dual;
  case kSlotTopBarSingle: return single;
  case kSlotBackgroundA: return ordinaryDial;
  case kSlotBackgroundB: return ordinaryDial && dual;
  case kSlotVuScaleA: return vu;
  case kSlotVuScaleB: return vu && dual;
  case kSlotPpmBackgroundA: return ppmBbc;
  case kSlotPpmBackgroundB: return ppmBbc && dual;
  case kSlotEbuPpmBackgroundA: return ppmEbu;
  case kSlotEbuPpmBackgroundB: return ppmEbu && dual;
  case kSlotCurrentCaptionA:
  case kSlotMaxCaptionA:
  case kSlotCurrentReadoutA:
  case kSlotMaxReadoutA: return readouts;
  case kSlotCurrentCaptionB:
  case kSlotMaxCaptionB:
  case kSlotCurrentReadoutB:
  case kSlotMaxReadoutB: return readouts && dual;
  case kSlotRedNeedleA: return redNeedles;
  case kSlotRedNeedleB: return redNeedles && dual;
  case kSlotProcessingModeMenu: return buttons && single;
  case kSlotProcessingMode1Menu: return buttons && dual;
  case kSlotGainLinkSwitch: return dual;
  case kSlotOverloadLedB:
  case kSlotMeterModeLabelB:
  case kSlotMeterModeMenuB:
  case kSlotNeedleB:
  case kSlotFrameB:
  case kSlotMaxResetB:
  case kSlotMeterResetB:
  case kSlotPreGainKnobB: return dual;
  case kSlotOverloadLedA:
  case kSlotMeterModeLabelA:
  case kSlotMeterModeMenuA:
  case kSlotNeedleA:
  case kSlotFrameA:
  case kSlotFrameOverlay:
  case kSlotMaxResetA:
  case kSlotMeterResetA:
  case kSlotPreGainKnobA:
  case kSlotThemeMenu:
  case kSlotButtonSwitch:
  case kSlotReadoutSwitch:
  case kSlotLayoutSwitch:
  case kSlotRedNeedleSwitch:
  case kSlotGainMatchButton:
  case kSlotCommandArea: return true;
  case kNumThemeSlots: break;
  }
  return false;
}

int RefLevelBoxForMode(int meterMode)
{
  // Boxes in parameter order: Peak, EBU, RMS, VU, PPM, EBU PPM.
  switch (meterMode)
  {
  case kMeterPeak: return 0;
  case kMeterRms:
  case kMeterRmsPlus3: return 2;
  case kMeterEbuMomentary:
  case kMeterEbuShortTerm: return 1;
  case kMeterVU: return 3;
  case kMeterPpmBbc: return 4;
  case kMeterPpmEbu: return 5;
  default: return -1;
  }
}

int LayoutRectEntry(int layout)
{
  switch (layout)
  {
  case kMeterLayoutDual: return 0;
  case kMeterLayoutSingle: return 1;
  default: return -1;
  }
}

int TrackLabelRectEntry(int theme)
{
  return theme == kThemeDeluxe ? 1 : 0;
}
