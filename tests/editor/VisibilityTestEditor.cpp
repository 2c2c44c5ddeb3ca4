// ApplyGuiState on a headless editor: the hidden flags of two theme panels, the top-bar
// controls and the configuration page, the track label's place and the tooltip switch; and
// the commands that read the track label and the draw scale from the editor.
#include <gtest/gtest.h>

#include "controls/IVEditableTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/ControlVisibility.h"
#include "editor/PlugEditorActions.h"
#include "editor/VisibilityRules.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPanelControl.h"
#include "framework/platform/IGraphicsHeadless.h"

namespace
{

// Theme index of the second panel; kPanelStart gives it the positions right after theme 0's.
constexpr int kDeluxe = 4;
// A position past every attached control. Themes 1 to 3 and the update icon point there, so they
// reach no control in this editor.
constexpr int kOutside = 1000;
// Theme 0's panel at 0..46, Deluxe's at 47..93, then the common controls.
constexpr int kPanelStart[kNumThemes] = {0, kOutside, kOutside, kOutside, kNumThemeSlots};
// Positions of the controls after both panels, in attach order. The reference boxes run from
// kPosRefBox0 for kNumRefLevelBoxes entries, and kNumPositions counts every control attached.
enum CommonPosition
{
  kPosTrackLabel = 2 * kNumThemeSlots,
  kPosInfoMenu,
  kPosPresetMenu,
  kPosConfigPage,
  kPosMeterModeConfig,
  kPosLedMode,
  kPosLedLevel,
  kPosHoldTime,
  kPosDawSync,
  kPosDelayBox,
  kPosRefBox0,
  kNumPositions = kPosRefBox0 + kNumRefLevelBoxes
};

// Entry 0 is expected for theme 0 in the dual layout and entry 1 for Deluxe in the single layout,
// as LayoutRectEntry and TrackLabelRectEntry give.
const RecordRect kLabelRects[2] = {{337, 282, 437, 297}, {337, 291, 437, 306}};

// A Quarvel2 on headless graphics whose control indices are filled in by hand, so ApplyGuiState
// acts on plain controls at known positions.
struct VisibilityEditor
{
  Quarvel2 plug;
  IGraphics* g = nullptr;

  VisibilityEditor()
  {
    plug.mMakeGraphicsFunc = [this] { return new IGraphicsHeadless(plug, 944, 308, 60, 1.f); };
    plug.mLayoutFunc = [](IGraphics* pGraphics) {
      // Attaches kNumPositions controls so that each control's index equals its position. Only the
      // track label is an editable text control, because the command test casts it to that type
      // and reads its text.
      for (int i = 0; i < kNumPositions; ++i)
        if (i == kPosTrackLabel)
          pGraphics->AttachControl(new IVEditableTextControlQx(IRECT(0, 0, 5, 5), "", IText(10.f, COLOR_BLACK),
                                                               COLOR_WHITE, false, kCmdTrackLabelEdited));
        else
          pGraphics->AttachControl(new IPanelControl(IRECT(0, 0, 5, 5), COLOR_BLACK));
    };
    // Theme 0 gets positions from 0 onward, Deluxe from kNumThemeSlots onward, and the other
    // themes get kOutside for every slot.
    for (int t = 0; t < kNumThemes; ++t)
      for (int slot = 0; slot < kNumThemeSlots; ++slot)
        plug.mThemeControlIdx[t].controlIdx[slot] = kPanelStart[t] == kOutside ? kOutside : kPanelStart[t] + slot;
    // The delay box and the reference boxes are registered only in theme 0's record.
    ThemeControlRecord& white = plug.mThemeControlIdx[0];
    white.delayBoxIdx = kPosDelayBox;
    for (int i = 0; i < kNumRefLevelBoxes; ++i)
      white.refLevelBoxIdx[i] = kPosRefBox0 + i;
    CommonControlRecord& common = plug.mCommonControlIdx;
    common.mUpdateIconControlIdx = kOutside;
    common.mTrackLabelControlIdx = kPosTrackLabel;
    common.mInfoMenuControlIdx = kPosInfoMenu;
    common.mPresetMenuControlIdx = kPosPresetMenu;
    common.mConfigPageControlIdx = kPosConfigPage;
    common.mMeterModeConfigControlIdx = kPosMeterModeConfig;
    common.mLedModeConfigControlIdx = kPosLedMode;
    common.mLedLevelControlIdx = kPosLedLevel;
    common.mHoldTimeControlIdx = kPosHoldTime;
    common.mDawSyncControlIdx = kPosDawSync;
    common.mTrackLabelRects[0] = kLabelRects[0];
    common.mTrackLabelRects[1] = kLabelRects[1];
    InstallEditorActions(plug);
    plug.OpenWindow(nullptr);
    g = plug.GetUI();
    // Marks the controls as built; the tooltip test clears this to check that ApplyGuiState then
    // leaves the panels as they were.
    plug.mControlsBuilt = true;
  }
  ~VisibilityEditor() { plug.CloseWindow(); }

  // Positions equal control indices, so this reads the hidden flag of the control at that
  // position.
  bool Shown(int position) const { return !g->GetControl(position)->IsHidden(); }
};

VisibilityState StateOf(const Quarvel2& p)
{
  return VisibilityState{p.mLayout, p.mMeterMode, p.mButtonOffOn, p.mReadoutOffOn, p.mRedNeedleMode};
}

// Every role of both panels against the rules: the current theme's as they say, the other hidden.
void ExpectPanels(const VisibilityEditor& e)
{
  const VisibilityState state = StateOf(e.plug);
  const int current = e.plug.mTheme;
  // Only theme 0 and Deluxe have panels; checking both catches an old panel left visible after a
  // theme switch.
  for (int t : {0, kDeluxe})
    for (int slot = 0; slot < kNumThemeSlots; ++slot)
      EXPECT_EQ(e.Shown(kPanelStart[t] + slot), t == current && IsThemeSlotShown(static_cast<EThemeSlot>(slot), state))
        << "theme " << t << " role " << slot;
}

TEST(VisibilityEditor, SwitchingThemeHidesTheOldPanelAndMovesTheTrackLabel)
{
  VisibilityEditor e;
  ASSERT_NE(e.g, nullptr);
  e.plug.mLayout = 1;
  e.plug.mMeterMode = kMeterVU;
  e.plug.mTheme = 0;
  e.plug.ApplyGuiState();
  ExpectPanels(e);
  EXPECT_EQ(e.g->GetControl(kPosTrackLabel)->GetRECT(), IRECT(337, 282, 437, 297));

  // Theme, layout and readouts change together; the label must move to the other rectangle while
  // the top-bar controls stay shown.
  e.plug.mTheme = kDeluxe;
  e.plug.mLayout = 0;
  e.plug.mReadoutOffOn = 0;
  e.plug.ApplyGuiState();
  ExpectPanels(e);
  EXPECT_EQ(e.g->GetControl(kPosTrackLabel)->GetRECT(), IRECT(337, 291, 437, 306));
  for (int position : {kPosTrackLabel, kPosInfoMenu, kPosPresetMenu})
    EXPECT_TRUE(e.Shown(position)) << position;
}

TEST(VisibilityEditor, UnknownLayoutHidesPanelAndTopBarButNotTheConfigPage)
{
  VisibilityEditor e;
  // Layout 2 hides every panel slot and takes the track label and both menus with it, while
  // mShowConfigPage still shows the page.
  e.plug.mLayout = 2;
  e.plug.mShowConfigPage = 1;
  e.plug.ApplyGuiState();
  ExpectPanels(e);
  for (int position : {kPosTrackLabel, kPosInfoMenu, kPosPresetMenu})
    EXPECT_FALSE(e.Shown(position)) << position;
  EXPECT_TRUE(e.Shown(kPosConfigPage));
}

TEST(VisibilityEditor, ConfigPageShowsExactlyTheReferenceBoxOfTheMode)
{
  VisibilityEditor e;
  e.plug.mShowConfigPage = 1;
  const int pageControls[] = {kPosConfigPage, kPosMeterModeConfig, kPosLedMode, kPosLedLevel, kPosHoldTime,
                              kPosDawSync, kPosDelayBox};
  // Every mode from 0 to 7 shows all page controls and exactly the one reference box that
  // RefLevelBoxForMode names.
  for (int mode = 0; mode < 8; ++mode)
  {
    e.plug.mMeterMode = mode;
    e.plug.ApplyGuiState();
    for (int position : pageControls)
      EXPECT_TRUE(e.Shown(position)) << "mode " << mode << " position " << position;
    for (int box = 0; box < kNumRefLevelBoxes; ++box)
      EXPECT_EQ(e.Shown(kPosRefBox0 + box), box == RefLevelBoxForMode(mode)) << "mode " << mode << " box " << box;
  }
  // With the page off, every position from kPosConfigPage on is hidden, the delay box and the
  // reference boxes included.
  e.plug.mShowConfigPage = 0;
  e.plug.ApplyGuiState();
  for (int position = kPosConfigPage; position < kNumPositions; ++position)
    EXPECT_FALSE(e.Shown(position)) << position;
}

TEST(VisibilityEditor, TooltipsFollowTheirSwitchAndNothingHappensBeforeTheBuild)
{
  VisibilityEditor e;
  e.plug.mTooltips = 0;
  e.plug.ApplyGuiState();
  EXPECT_FALSE(e.g->TooltipsEnabled());
  e.plug.mTooltips = 1;
  e.plug.ApplyGuiState();
  EXPECT_TRUE(e.g->TooltipsEnabled());

  // With mControlsBuilt false the switch to Deluxe is not applied: theme 0's needle stays shown
  // from the last call and Deluxe's stays hidden.
  e.plug.mControlsBuilt = false;
  e.plug.mTheme = kDeluxe;
  e.plug.ApplyGuiState();
  EXPECT_FALSE(e.Shown(kPanelStart[kDeluxe] + kSlotNeedleA));
  EXPECT_TRUE(e.Shown(kPanelStart[0] + kSlotNeedleA));
}

TEST(VisibilityEditor, CommandsTakeTheTrackLabelAndTheDrawScaleFromTheEditor)
{
  VisibilityEditor e;
  auto& label = static_cast<IVEditableTextControlQx&>(*e.g->GetControl(kPosTrackLabel));
  // The empty string is included so that clearing the label is carried over too.
  for (const char* text : {"Bass", "", "Lead vocal"})
  {
    label.SetStr(text);
    e.plug.OnParamChange(kCmdTrackLabelEdited, kUI, -1);
    EXPECT_EQ(e.plug.GetTrackLabel(), text);
  }

  e.g->Resize(944, 308, 1.5f, false);
  // Cleared after Resize so that the last check sees only what the command itself sets.
  e.plug.mResizePending = false;
  e.plug.OnParamChange(kCmdTakeDrawScale, kUI, -1);
  EXPECT_EQ(e.plug.mGuiScale, 1.5);
  EXPECT_EQ(e.plug.GetParam(kGuiScale)->Value(), 1.5);
  EXPECT_FALSE(e.plug.mResizePending) << "the editor already has that scale";
}

} // namespace
