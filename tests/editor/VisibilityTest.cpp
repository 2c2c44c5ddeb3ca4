// Which theme controls each state shows, which reference-level box the configuration page
// shows for each meter mode, and which rectangle each layout and theme takes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/VisibilityRules.h"

namespace
{

using SlotSet = std::set<EThemeSlot>;

// Asks IsThemeSlotShown about every slot index from 0 to kNumThemeSlots - 1 and keeps those
// answered true, so each case is checked as one whole set.
SlotSet ShownFor(const VisibilityState& s)
{
  SlotSet shown;
  for (int slot = 0; slot < kNumThemeSlots; ++slot)
    if (IsThemeSlotShown(static_cast<EThemeSlot>(slot), s))
      shown.insert(static_cast<EThemeSlot>(slot));
  return shown;
}

// Shown in every state with a valid layout.
const SlotSet kAlways = {kSlotOverloadLedA,   kSlotMeterModeLabelA, kSlotMeterModeMenuA, kSlotNeedleA,
                         kSlotFrameA,         kSlotFrameOverlay,    kSlotMaxResetA,      kSlotMeterResetA,
                         kSlotPreGainKnobA,   kSlotThemeMenu,       kSlotButtonSwitch,   kSlotReadoutSwitch,
                         kSlotLayoutSwitch,   kSlotRedNeedleSwitch, kSlotGainMatchButton, kSlotCommandArea};
// Slots the dual layout adds in every state on top of kAlways; the single-layout cases leave these
// out, so any of them shown there counts as extra.
const SlotSet kDualAlways = {kSlotTopBarDual, kSlotGainLinkSwitch, kSlotOverloadLedB, kSlotMeterModeLabelB,
                             kSlotMeterModeMenuB, kSlotNeedleB, kSlotFrameB, kSlotMaxResetB, kSlotMeterResetB,
                             kSlotPreGainKnobB};

// Merges the given sets; a slot that is in more than one of them appears once.
SlotSet Union(std::initializer_list<SlotSet> sets)
{
  SlotSet all;
  for (const SlotSet& s : sets)
    all.insert(s.begin(), s.end());
  return all;
}

// One case: a label for SCOPED_TRACE, a VisibilityState in the field order StateOf uses in the
// editor test (layout, meter mode, buttons, readouts, red needle mode), and the exact set
// expected.
struct StateCase
{
  const char* name;
  VisibilityState state;
  SlotSet shown;
};

// Layout 1 is dual and 0 single; 2 and -1 show nothing, not even kAlways. Mode 5 brings the VU
// scales, modes 6 and 7 swap the ordinary background for their own, and red needle mode 1 already
// shows a red needle.
const StateCase kStateCases[] = {
  {"dual VU, everything on",
   {1, 5, 1, 1, 2},
   Union({kAlways, kDualAlways,
          {kSlotBackgroundA, kSlotBackgroundB, kSlotVuScaleA, kSlotVuScaleB, kSlotCurrentCaptionA, kSlotMaxCaptionA,
           kSlotCurrentReadoutA, kSlotMaxReadoutA, kSlotCurrentCaptionB, kSlotMaxCaptionB, kSlotCurrentReadoutB,
           kSlotMaxReadoutB, kSlotRedNeedleA, kSlotRedNeedleB, kSlotProcessingMode1Menu}})},
  {"single VU, everything on",
   {0, 5, 1, 1, 2},
   Union({kAlways,
          {kSlotTopBarSingle, kSlotBackgroundA, kSlotVuScaleA, kSlotCurrentCaptionA, kSlotMaxCaptionA,
           kSlotCurrentReadoutA, kSlotMaxReadoutA, kSlotRedNeedleA, kSlotProcessingModeMenu}})},
  {"dual Peak, readouts, red needles and buttons off",
   {1, 0, 0, 0, 0},
   Union({kAlways, kDualAlways, {kSlotBackgroundA, kSlotBackgroundB}})},
  {"single RMS, red needle Max, buttons off",
   {0, 1, 0, 0, 1},
   Union({kAlways, {kSlotTopBarSingle, kSlotBackgroundA, kSlotRedNeedleA}})},
  {"dual BBC: its own background replaces the ordinary one",
   {1, 6, 0, 0, 0},
   Union({kAlways, kDualAlways, {kSlotPpmBackgroundA, kSlotPpmBackgroundB}})},
  {"single EBU PPM",
   {0, 7, 0, 0, 0},
   Union({kAlways, {kSlotTopBarSingle, kSlotEbuPpmBackgroundA}})},
  {"a layout that is neither single nor dual shows nothing", {2, 5, 1, 1, 2}, {}},
  {"a negative layout shows nothing", {-1, 5, 1, 1, 2}, {}},
};

// Lists slot numbers separated by spaces for the failure messages; an empty set gives an empty
// string.
std::string Names(const SlotSet& slots)
{
  std::string s;
  for (EThemeSlot slot : slots)
    s += std::to_string(slot) + " ";
  return s;
}

// Checks both directions, so a failure tells slots the rules leave out apart from slots they show
// too many.
TEST(Visibility, ThemeControlsShownForEachState)
{
  for (const StateCase& c : kStateCases)
  {
    SCOPED_TRACE(c.name);
    const SlotSet shown = ShownFor(c.state);
    SlotSet missing, extra;
    for (EThemeSlot s : c.shown)
      if (!shown.count(s)) missing.insert(s);
    for (EThemeSlot s : shown)
      if (!c.shown.count(s)) extra.insert(s);
    EXPECT_TRUE(missing.empty()) << "not shown: " << Names(missing);
    EXPECT_TRUE(extra.empty()) << "shown: " << Names(extra);
  }
}

TEST(Visibility, EveryOrdinaryModeShowsTheOrdinaryBackgroundAndOnlyVUItsScale)
{
  // Modes 0 to 5 all keep the ordinary background, and only mode 5 also shows the VU scale.
  for (int mode = 0; mode <= 5; ++mode)
  {
    const VisibilityState s{1, mode, 1, 1, 2};
    EXPECT_TRUE(IsThemeSlotShown(kSlotBackgroundA, s)) << mode;
    EXPECT_TRUE(IsThemeSlotShown(kSlotBackgroundB, s)) << mode;
    EXPECT_FALSE(IsThemeSlotShown(kSlotPpmBackgroundA, s)) << mode;
    EXPECT_FALSE(IsThemeSlotShown(kSlotEbuPpmBackgroundA, s)) << mode;
    EXPECT_EQ(IsThemeSlotShown(kSlotVuScaleA, s), mode == 5) << mode;
  }
}

TEST(Visibility, ConfigPageShowsTheReferenceBoxOfTheMode)
{
  // Boxes in parameter order: Peak, EBU, RMS, VU, PPM, EBU PPM.
  const int expected[] = {0, 2, 2, 1, 1, 3, 4, 5};
  // Eight modes share six boxes: modes 1 and 2 both map to box 2, modes 3 and 4 to box 1, and
  // anything outside 0..7 gives -1.
  for (int mode = 0; mode < 8; ++mode)
    EXPECT_EQ(RefLevelBoxForMode(mode), expected[mode]) << mode;
  EXPECT_EQ(RefLevelBoxForMode(8), -1);
  EXPECT_EQ(RefLevelBoxForMode(-1), -1);
}

TEST(Visibility, RectangleEntriesForLayoutAndTheme)
{
  // Pairs hold the dual layout's rectangle first.
  EXPECT_EQ(LayoutRectEntry(1), 0);
  // The single layout takes entry 1 and any other layout -1; the track label uses entry 0 for
  // themes 0 to 3 and entry 1 for theme 4.
  EXPECT_EQ(LayoutRectEntry(0), 1);
  EXPECT_EQ(LayoutRectEntry(2), -1);
  for (int theme = 0; theme < 4; ++theme)
    EXPECT_EQ(TrackLabelRectEntry(theme), 0) << theme;
  EXPECT_EQ(TrackLabelRectEntry(4), 1);
}

} // namespace
