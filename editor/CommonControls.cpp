#include "editor/CommonControls.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/IBBitmapControlQx.h"
#include "controls/IBInfoMenuQx.h"
#include "controls/IBParameterControlQx.h"
#include "controls/IBPopupMenuQx.h"
#include "controls/IBPresetMenuNewQx.h"
#include "controls/IBSwitchControlQx.h"
#include "controls/IBUpdateControlQx.h"
#include "controls/IVEditableTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IGraphics.h"

namespace
{
constexpr int kDual = 0;
constexpr int kSingle = 1;
constexpr int kInfoMenuTag = 2;
constexpr int kPresetMenuTag = 3;

// Entry kDual serves the 944-point dual layout, kSingle the 472-point single layout.
constexpr float kPresetLeft[2] = {377.f, 235.f};
constexpr float kPresetRight[2] = {606.f, 464.f};
constexpr float kPresetNameRight[2] = {553.f, 411.f};
constexpr float kPresetPrevX[2] = {558.f, 418.f};
constexpr float kPresetNextX[2] = {582.f, 442.f};
constexpr float kPresetTop = 9.f;
constexpr float kPresetBottom = 25.f;
constexpr float kPresetArrowY = 6.f;
// Preset names this long or longer are drawn with their middle cut out.
constexpr int kPresetNameMaxChars = 22;
constexpr int kTrackLabelMaxChars = 16;
constexpr int kChangelogMaxChars = 1024;
// A drag over four box heights sweeps the whole range.
constexpr double kValueBoxGearing = 4.0;
constexpr int kDragVertical = 0;

const IColor kTextEntryBG(255, 255, 255, 255);
const IColor kTextEntryFG(255, 0, 0, 0);

IText BoldText(float size, const IColor& color, EAlign align)
{
  return IText(size, color, "Verdana Bold", align, EVAlign::Middle, 0.f, kTextEntryBG, kTextEntryFG);
}

// Attaches a control and gives its position in the control list.
int Attach(IGraphics& g, IControl* control, int tag = kNoTag)
{
  g.AttachControl(control, tag, "");
  return g.NControls() - 1;
}

RecordRect FrameAt(float x, float y, const IBitmap& bitmap)
{
  return RecordRect{x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())};
}

void RecordPresetRects(CommonControlRecord& record, const IBitmap& prev, const IBitmap& next)
{
  for (const int entry : {kDual, kSingle})
  {
    const RecordRect name{kPresetLeft[entry], kPresetTop, kPresetNameRight[entry], kPresetBottom};
    record.mPresetBoundsRects[entry] = RecordRect{kPresetLeft[entry], kPresetTop, kPresetRight[entry], kPresetBottom};
    record.mPresetNameRects[entry] = name;
    record.mPresetNameTextRects[entry] = name;
    record.mPresetPrevRects[entry] = FrameAt(kPresetPrevX[entry], kPresetArrowY, prev);
    record.mPresetNextRects[entry] = FrameAt(kPresetNextX[entry], kPresetArrowY, next);
  }
}

std::string ChangelogLink(const Quarvel2& plug)
{
  char link[kChangelogMaxChars];
  std::snprintf(link, sizeof(link), "%s/products/%s#Changelog", plug.GetConfig().vendorURL, "quarvel2");
  return link;
}

void BuildTopBar(Quarvel2& plug, IGraphics& g)
{
  CommonControlRecord& record = plug.mCommonControlIdx;
  const IBitmap menu = g.LoadBitmap("menu01.png", 2);
  const IBitmap prev = g.LoadBitmap("prev01.png", 2);
  const IBitmap next = g.LoadBitmap("next01.png", 2);
  RecordPresetRects(record, prev, next);

  const IText presetText = BoldText(16.f, IColor(255, 129, 129, 129), EAlign::Center);
  auto* selector = new IBPresetMenuNewQx<1>(
    plug, ToIRECT(record.mPresetBoundsRects[kDual]), ToIRECT(record.mPresetNameRects[kDual]),
    static_cast<int>(kPresetPrevX[kDual]), static_cast<int>(kPresetArrowY),
    ToIRECT(record.mPresetNameTextRects[kDual]), presetText, prev, static_cast<int>(kPresetNextX[kDual]),
    static_cast<int>(kPresetArrowY), next, std::array<std::string, 1>{"Top"}, kCmdLoadPresetFile,
    kCmdSavePresetFile, kCmdSaveDefaultPreset, kCmdPresetMenuOpened, -1, -1, plug.mPresetBank,
    plug.GetProductFolder(), "qvs", kPresetNameMaxChars, false, true, false);
  record.mPresetMenuControlIdx = Attach(g, selector, kPresetMenuTag);
  selector->SetTooltip("Preset menu");

  std::vector<IParam*> extraParams;
  for (const std::unique_ptr<IParam>& param : plug.mExtraParams) extraParams.push_back(param.get());
  auto* info = new IBInfoMenuQx(plug, 16, 8, menu, kCmdAbout, kCmdVersionCheck, plug.GetProductFolder(),
                                ChangelogLink(plug), kToggleTooltips, kOnlineUpdateCheck, -1, -1, kCmdScaleReset,
                                kCmdScaleMinimum, {}, {}, {}, extraParams, plug.mExtraParamBase);
  record.mInfoMenuControlIdx = Attach(g, info, kInfoMenuTag);
  info->SetTooltip("Plugin info and options");

  record.mTrackLabelRects[0] = RecordRect{337.f, 282.f, 437.f, 297.f};
  // The Deluxe field lies lower, as tall as the others, and ends with its slot on the panel two
  // points above the editor's bottom edge: nine points lower, not ten, so that it keeps its
  // 15 points for letters that read at a glance.
  record.mTrackLabelRects[1] = RecordRect{337.f, 291.f, 437.f, 306.f};
  auto* label = new IVEditableTextControlQx(ToIRECT(record.mTrackLabelRects[0]), plug.mTrackLabel.c_str(),
                                            BoldText(15.f, IColor(255, 172, 172, 172), EAlign::Center),
                                            IColor(0, 0, 0, 0), false, kCmdTrackLabelEdited);
  label->SetIgnoreMouse(false);
  record.mTrackLabelControlIdx = Attach(g, label);
  label->SetTextEntryLength(kTrackLabelMaxChars);
  label->SetTooltip("Track label");

  const IBitmap updateIcon = g.LoadBitmap("iconupdateavailable.png", 2);
  record.mUpdateIconControlIdx = Attach(g, new IBUpdateControlQx(2, 6, updateIcon, kCmdVersionCheck));

  const IBitmap setup = g.LoadBitmap("setup_button.png", 2);
  Attach(g, new IBSwitchControlQx(210, 10, setup, kShowConfigPage));
}

int AttachValueBox(IGraphics& g, int y, int paramIdx, const IBitmap& bitmap)
{
  const IText text = BoldText(16.f, IColor(255, 172, 172, 172), EAlign::Far);
  return Attach(g, new IBParameterControlQx(243, y, paramIdx, bitmap, text, kValueBoxGearing, kDragVertical, false,
                                            false));
}

int AttachMenu(IGraphics& g, int y, int paramIdx, const IBitmap& bitmap, bool wheelEnabled)
{
  return Attach(g, new IBPopupMenuQx(245, y, paramIdx, bitmap, wheelEnabled, nullptr, false, false));
}

void BuildConfigPage(Quarvel2& plug, IGraphics& g)
{
  CommonControlRecord& record = plug.mCommonControlIdx;
  // The page's boxes are looked up in the first theme's record whatever theme is shown.
  ThemeControlRecord& pageBoxes = plug.mThemeControlIdx[0];

  // Two pictures of the page: the single layout's leaves out the resize handle's corner, which
  // is the page's own there; the dual layout's is whole (PlaceLayoutControls picks one).
  record.mConfigPageControlIdx = Attach(g, new IBBitmapControlQx(0, 36, g.LoadBitmap("cfgpage.png", 2)));
  record.mMeterModeConfigControlIdx =
    AttachMenu(g, 91, kMeterMode, g.LoadBitmap("metermodeconfig.png", kNumMeterModes), true);

  const IBitmap value = g.LoadBitmap("value.png", 1);
  const RecordRect boxRect = FrameAt(243.f, 124.f, value);
  const int refLevelParams[kNumRefLevelBoxes] = {kRefLevelPeak, kRefLevelEBU, kRefLevelRMS,
                                                 kRefLevelVU,   kRefLevelPPM, kRefLevelEBUPPM};
  for (int i = 0; i < kNumRefLevelBoxes; ++i) pageBoxes.refLevelBoxIdx[i] = AttachValueBox(g, 124, refLevelParams[i], value);
  pageBoxes.refLevelBoxRects[0] = pageBoxes.refLevelBoxRects[1] = boxRect;
  pageBoxes.delayBoxIdx = AttachValueBox(g, 156, kDelay, value);
  pageBoxes.delayBoxRects[0] = pageBoxes.delayBoxRects[1] = FrameAt(243.f, 156.f, value);

  record.mLedModeConfigControlIdx = AttachMenu(g, 187, kOLLedMode, g.LoadBitmap("LEDpeakmodeconfig.png", 2), false);
  record.mLedLevelControlIdx = AttachValueBox(g, 219, kOLLedLevel, value);
  record.mHoldTimeControlIdx = AttachValueBox(g, 251, kNeedleHoldTime, value);
  record.mDawSyncControlIdx = AttachMenu(g, 283, kDawSync, g.LoadBitmap("dawsyncmode.png", 2), false);
}
} // namespace

void BuildCommonControls(Quarvel2& plug, IGraphics* pGraphics, int)
{
  BuildTopBar(plug, *pGraphics);
  BuildConfigPage(plug, *pGraphics);
}
