#include "editor/ControlVisibility.h"

#include "controls/IBKnobMultiControlQx.h"
#include "controls/IBPresetMenuNewQx.h"
#include "core/Quarvel2.h"
#include "editor/RecordConversions.h"
#include "editor/VisibilityRules.h"
#include "framework/graphics/IGraphics.h"

namespace
{

void ShowAt(IGraphics& g, bool show, int position)
{
  if (IControl* control = ControlAt(g, position))
    control->Hide(!show);
}

bool ValidTheme(int theme)
{
  return theme >= 0 && theme < kNumThemes;
}

VisibilityState VisibilityOf(const Quarvel2& plug)
{
  VisibilityState s;
  s.layout = plug.mLayout.load(std::memory_order_relaxed);
  s.meterMode = plug.mMeterMode.load(std::memory_order_relaxed);
  s.buttonOffOn = plug.mButtonOffOn.load(std::memory_order_relaxed);
  s.readoutOffOn = plug.mReadoutOffOn.load(std::memory_order_relaxed);
  s.redNeedleMode = plug.mRedNeedleMode.load(std::memory_order_relaxed);
  return s;
}

void ShowConfigPage(Quarvel2& plug, IGraphics& g)
{
  const CommonControlRecord& common = plug.mCommonControlIdx;
  const ThemeControlRecord& white = plug.mThemeControlIdx[0];
  const int pagePositions[] = {common.mConfigPageControlIdx,      common.mMeterModeConfigControlIdx,
                               common.mLedModeConfigControlIdx,   common.mLedLevelControlIdx,
                               common.mHoldTimeControlIdx,        common.mDawSyncControlIdx,
                               white.delayBoxIdx};
  for (int position : pagePositions)
    ShowAt(g, false, position);
  for (int position : white.refLevelBoxIdx)
    ShowAt(g, false, position);

  if (plug.mShowConfigPage.load(std::memory_order_relaxed) == 0)
    return;
  ShowAt(g, true, common.mConfigPageControlIdx);
  const int box = RefLevelBoxForMode(plug.mMeterMode.load(std::memory_order_relaxed));
  if (box >= 0)
    ShowAt(g, true, white.refLevelBoxIdx[box]);
  ShowAt(g, true, white.delayBoxIdx);
  ShowAt(g, true, common.mMeterModeConfigControlIdx);
  ShowAt(g, true, common.mLedModeConfigControlIdx);
  ShowAt(g, true, common.mLedLevelControlIdx);
  ShowAt(g, true, common.mHoldTimeControlIdx);
  ShowAt(g, true, common.mDawSyncControlIdx);
}

} // namespace

IControl* ControlAt(IGraphics& g, int position)
{
  return position >= 0 && position < g.NControls() ? g.GetControl(position) : nullptr;
}

void ApplyGuiStateToEditor(Quarvel2& plug, IGraphics& g)
{
  if (g.NControls() == 0)
    return;
  g.EnableTooltips(plug.mTooltips.load(std::memory_order_relaxed) > 0);
  for (int t = 0; t < kNumThemes; ++t)
    HideThemeControls(plug, g, t);
  const int theme = plug.mTheme.load(std::memory_order_relaxed);
  PlaceLayoutControls(plug, g, theme);
  ShowThemeControls(plug, g, theme);
}

void HideThemeControls(Quarvel2& plug, IGraphics& g, int theme)
{
  if (ValidTheme(theme))
    for (int position : plug.mThemeControlIdx[theme].controlIdx)
      ShowAt(g, false, position);
  const CommonControlRecord& common = plug.mCommonControlIdx;
  ShowAt(g, false, common.mTrackLabelControlIdx);
  ShowAt(g, false, common.mPresetMenuControlIdx);
  ShowAt(g, false, common.mInfoMenuControlIdx);
}

void PlaceLayoutControls(Quarvel2& plug, IGraphics& g, int theme)
{
  const CommonControlRecord& common = plug.mCommonControlIdx;
  const int entry = LayoutRectEntry(plug.mLayout.load(std::memory_order_relaxed));
  if (entry >= 0)
  {
    if (auto* selector = dynamic_cast<IBPresetMenuNewQx<1>*>(ControlAt(g, common.mPresetMenuControlIdx)))
    {
      selector->SetTargetAndDrawRECTs(ToIRECT(common.mPresetBoundsRects[entry]));
      selector->SetPartRECTs(ToIRECT(common.mPresetNameRects[entry]), ToIRECT(common.mPresetNameTextRects[entry]),
                             ToIRECT(common.mPresetPrevRects[entry]), ToIRECT(common.mPresetNextRects[entry]));
    }
  }
  if (IControl* label = ControlAt(g, common.mTrackLabelControlIdx))
    label->SetTargetAndDrawRECTs(ToIRECT(common.mTrackLabelRects[TrackLabelRectEntry(theme)]));
  // The page's frames follow the layout's values: the first leaves the handle's corner out.
  IControl* page = ControlAt(g, common.mConfigPageControlIdx);
  const double pageFrame = entry == 0 ? 1.0 : 0.0;
  if (page && page->GetValue() != pageFrame)
  {
    page->SetValue(pageFrame);
    page->SetDirty(false);
  }
}

void ShowThemeControls(Quarvel2& plug, IGraphics& g, int theme)
{
  const VisibilityState state = VisibilityOf(plug);
  if (LayoutRectEntry(state.layout) >= 0 && ValidTheme(theme))
  {
    const ThemeControlRecord& record = plug.mThemeControlIdx[theme];
    for (int slot = 0; slot < kNumThemeSlots; ++slot)
      if (IsThemeSlotShown(static_cast<EThemeSlot>(slot), state))
        ShowAt(g, true, record.controlIdx[slot]);
    const CommonControlRecord& common = plug.mCommonControlIdx;
    ShowAt(g, true, common.mTrackLabelControlIdx);
    ShowAt(g, true, common.mInfoMenuControlIdx);
    ShowAt(g, true, common.mPresetMenuControlIdx);
  }
  ShowConfigPage(plug, g);
}

bool ControlModifierAt(IGraphics& g, int position)
{
  const auto* knob = dynamic_cast<const IBKnobMultiControlQx*>(ControlAt(g, position));
  return knob && knob->GetGestureMod().C;
}
