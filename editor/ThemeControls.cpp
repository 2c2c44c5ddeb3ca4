#include "editor/ThemeControls.h"

#include <cstdio>
#include <string>

#include "controls/IBBitmapControlQx.h"
#include "controls/IBBitmapControlRotateQx.h"
#include "controls/IBKnobMultiControlQx.h"
#include "controls/IBPopupMenuQx.h"
#include "controls/IBPushControlHiddenQx.h"
#include "controls/IBPushControlQx.h"
#include "controls/IBSwitchControlQx.h"
#include "controls/IVClickControlHiddenQx.h"
#include "controls/IVTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IGraphics.h"

namespace
{
constexpr int kThemeDeluxe = 4;
// Channel B's meter is channel A's moved this far to the right.
constexpr int kChannelOffset = 472;

// Black text on the light faces, white on Black and Retro; both a little transparent so
// that the face's texture shows through.
RecordColor ReadoutColor(int theme)
{
  const bool darkFace = theme == 2 || theme == 3;
  return darkFace ? RecordColor{178, 255, 255, 255} : RecordColor{178, 0, 0, 0};
}

// A bitmap name with the theme's two digits (01 White to 05 Deluxe) put into the pattern.
std::string ThemeName(const char* pattern, int theme)
{
  char name[64];
  std::snprintf(name, sizeof(name), pattern, theme + 1);
  return name;
}

struct ThemeBitmaps
{
  IBitmap themes, layout, topDual, topSingle, bg, bgPpm, bgEbuPpm, bgVu, peakLed, current, max, meterMode,
    needleGhost, needle, frame, frameAdd, processingMode, processingMode1, buttonOnOff, readoutOnOff, redNeedleMode,
    preGain, linkGain, gainMatch;
};

ThemeBitmaps LoadThemeBitmaps(IGraphics& g, int t)
{
  auto load = [&](const char* pattern, int frames) { return g.LoadBitmap(ThemeName(pattern, t).c_str(), frames); };
  ThemeBitmaps b;
  b.themes = g.LoadBitmap("themes.png", 5);
  b.layout = g.LoadBitmap("layout.png", 2);
  b.topDual = load("tadouble%02d.png", 1);
  b.topSingle = load("tasingle%02d.png", 1);
  b.bg = load("bg%02d.png", 1);
  b.bgPpm = load("bgppm%02d.png", 1);
  b.bgEbuPpm = load("bgppmebu%02d.png", 1);
  b.bgVu = load("bgvu%02d.png", 1);
  b.peakLed = load("peakled%02d.png", 51);
  b.current = load("current%02d.png", 1);
  b.max = load("max%02d.png", 1);
  b.meterMode = load("metermode%02d.png", 8);
  b.needleGhost = load("needleghost%02d.png", 1);
  b.needle = load("needle%02d.png", 1);
  b.frame = load("frame%02d.png", 1);
  b.frameAdd = load("frame%02d_add.png", 1);
  b.processingMode = load("processingmode%02d.png", 5);
  b.processingMode1 = load("processingmode%02d1.png", 2);
  b.buttonOnOff = load("onoff%02d.png", 2);
  b.readoutOnOff = load("onoff%02d.png", 2);
  b.redNeedleMode = load("redneedlemode%02d.png", 3);
  b.preGain = load("pregain%02d.png", 31);
  b.linkGain = load("linkgain%02d.png", 2);
  b.gainMatch = load("gainmatch%02d.png", 2);
  return b;
}
} // namespace

void BuildThemeControls(Quarvel2& plug, IGraphics* pGraphics, int theme)
{
  IGraphics& g = *pGraphics;
  ThemeControlRecord& record = plug.mThemeControlIdx[theme];
  const ThemeBitmaps b = LoadThemeBitmaps(g, theme);

  record.readoutColor = ReadoutColor(theme);
  record.readoutOverColor = RecordColor{255, 186, 40, 37};

  const IText readoutStyle(28.f, ToIColor(record.readoutColor), "Verdana Bold", EAlign::Far, EVAlign::Middle, 0.f,
                           COLOR_WHITE, COLOR_BLACK);
  const IText knobStyle(16.f, COLOR_WHITE, "Verdana Bold", EAlign::Center, EVAlign::Middle, 0.f, COLOR_WHITE,
                        COLOR_BLACK);

  auto attach = [&](EThemeSlot slot, IControl* control) {
    g.AttachControl(control, kNoTag, "");
    record.controlIdx[slot] = g.NControls() - 1;
  };
  auto bitmapPair = [&](EThemeSlot slotA, EThemeSlot slotB, int x, int y, const IBitmap& bitmap) {
    attach(slotA, new IBBitmapControlQx(x, y, bitmap));
    attach(slotB, new IBBitmapControlQx(x + kChannelOffset, y, bitmap));
  };
  auto readout = [&](EThemeSlot slot, float left) {
    attach(slot, new IVTextControlQx(IRECT(left, 226.f, left + 84.f, 256.f), "-144.0", readoutStyle,
                                     IColor(0, 0, 0, 0), false));
  };
  auto knob = [&](EThemeSlot slot, int x, int paramIdx) {
    attach(slot, new IBKnobMultiControlQx(x, 249, paramIdx, b.preGain, knobStyle, 4.0, 0.f, IColor(127, 36, 36, 36), 9,
                                          0, false, true, true, IBKnobMultiControlQx::kTextMiddle, false, true));
  };

  // Back to front: top bar, meter faces, LEDs, captions, readouts, labels, needles, frames,
  // then the controls that take clicks.
  attach(kSlotTopBarDual, new IBBitmapControlQx(0, 0, b.topDual));
  attach(kSlotTopBarSingle, new IBBitmapControlQx(0, 0, b.topSingle));
  bitmapPair(kSlotBackgroundA, kSlotBackgroundB, 0, 36, b.bg);
  bitmapPair(kSlotPpmBackgroundA, kSlotPpmBackgroundB, 0, 36, b.bgPpm);
  bitmapPair(kSlotEbuPpmBackgroundA, kSlotEbuPpmBackgroundB, 0, 36, b.bgEbuPpm);
  bitmapPair(kSlotVuScaleA, kSlotVuScaleB, 73, 112, b.bgVu);
  bitmapPair(kSlotOverloadLedA, kSlotOverloadLedB, 393, 142, b.peakLed);
  bitmapPair(kSlotCurrentCaptionA, kSlotCurrentCaptionB, 27, 201, b.current);
  bitmapPair(kSlotMaxCaptionA, kSlotMaxCaptionB, 343, 201, b.max);
  readout(kSlotCurrentReadoutA, 36.f);
  readout(kSlotCurrentReadoutB, 36.f + kChannelOffset);
  readout(kSlotMaxReadoutA, 352.f);
  readout(kSlotMaxReadoutB, 352.f + kChannelOffset);
  attach(kSlotMeterModeLabelA, new IBSwitchControlQx(179, 166, b.meterMode, kMeterMode));
  attach(kSlotMeterModeLabelB, new IBSwitchControlQx(179 + kChannelOffset, 166, b.meterMode, kMeterMode));
  attach(kSlotRedNeedleA, new IBBitmapControlRotateQx(0, 36, b.needleGhost));
  attach(kSlotRedNeedleB, new IBBitmapControlRotateQx(kChannelOffset, 36, b.needleGhost));
  attach(kSlotNeedleA, new IBBitmapControlRotateQx(0, 36, b.needle));
  attach(kSlotNeedleB, new IBBitmapControlRotateQx(kChannelOffset, 36, b.needle));
  bitmapPair(kSlotFrameA, kSlotFrameB, 0, 36, b.frame);
  attach(kSlotFrameOverlay, new IBBitmapControlQx(0, 36, b.frameAdd));
  attach(kSlotMeterResetA, new IBPushControlHiddenQx(IRECT(30.f, 64.f, 442.f, 262.f), kMeterReset));
  attach(kSlotMeterResetB, new IBPushControlHiddenQx(IRECT(502.f, 64.f, 914.f, 262.f), kMeterReset));
  // Invisible, exactly over the meter-mode labels: a click on a label opens the mode menu.
  attach(kSlotMeterModeMenuA, new IBPopupMenuQx(179, 166, kMeterMode, b.meterMode, false, nullptr, true, false));
  attach(kSlotMeterModeMenuB,
         new IBPopupMenuQx(179 + kChannelOffset, 166, kMeterMode, b.meterMode, false, nullptr, true, false));
  attach(kSlotMaxResetA, new IBPushControlHiddenQx(IRECT(352.f, 226.f, 436.f, 256.f), kMeterReset));
  attach(kSlotMaxResetB, new IBPushControlHiddenQx(IRECT(824.f, 226.f, 908.f, 256.f), kMeterReset));
  knob(kSlotPreGainKnobA, 207, kPreGainLeft);
  knob(kSlotPreGainKnobB, 207 + kChannelOffset, kPreGainRight);
  attach(kSlotProcessingModeMenu,
         new IBPopupMenuQx(377, 66, kProcessingMode, b.processingMode, false, nullptr, false, false));
  attach(kSlotProcessingMode1Menu,
         new IBPopupMenuQx(377, 66, kProcessingMode1, b.processingMode1, false, nullptr, false, false));
  attach(kSlotThemeMenu, new IBPopupMenuQx(58, 36, kTheme, b.themes, false, nullptr, false, false));

  // The Deluxe face has a wider bezel: its switch column sits one point right and its bottom
  // row lower.
  const bool deluxe = theme == kThemeDeluxe;
  const int switchX = deluxe ? 453 : 452;
  const int bottomRowY = deluxe ? 288 : 275;
  attach(kSlotButtonSwitch, new IBSwitchControlQx(switchX, 73, b.buttonOnOff, kButtonOffOn));
  attach(kSlotReadoutSwitch, new IBSwitchControlQx(switchX, 233, b.readoutOnOff, kReadoutOffOn));
  attach(kSlotRedNeedleSwitch, new IBSwitchControlQx(switchX, 153, b.redNeedleMode, kRedNeedleMode));
  // The layout switch stays above the resize handle's corner in every theme, Deluxe too.
  attach(kSlotLayoutSwitch, new IBSwitchControlQx(442, 280, b.layout, kGuiLayout));
  attach(kSlotGainLinkSwitch, new IBSwitchControlQx(277, bottomRowY, b.linkGain, kGainLink));
  attach(kSlotGainMatchButton, new IBPushControlQx(309, bottomRowY, b.gainMatch, kGainMatch));
  attach(kSlotCommandArea, new IVClickControlHiddenQx(IRECT(22.f, 276.f, 198.f, 300.f), kCmdNone));
}
