#pragma once

#include "core/ControlRecords.h"

// Which of a theme panel's controls the current state shows, and where the layout-dependent
// controls go. Pure, so that every combination can be checked without an editor.

// The parameter values the visibility follows.
struct VisibilityState
{
  int layout = 1;        // "GUI Layout": 0 single, 1 dual
  int meterMode = 5;     // "Meter Mode" 0..7
  int buttonOffOn = 1;   // "Button Off/On"
  int readoutOffOn = 1;  // "Readout Off/On"
  int redNeedleMode = 2; // "Red Needle Mode": 0 Off, 1 Max, 2 Current
};

// Whether the theme panel shows the control of a role; false for every role when the layout
// is neither single nor dual.
bool IsThemeSlotShown(EThemeSlot slot, const VisibilityState& state);

// The configuration page's reference-level box (an index into refLevelBoxIdx) of the meter
// mode; -1 for a mode outside 0..7.
int RefLevelBoxForMode(int meterMode);

// The entry of a rectangle pair of CommonControlRecord for the layout; -1 for a layout value
// that leaves the controls where they are.
int LayoutRectEntry(int layout);

// The entry of mTrackLabelRects for the theme.
int TrackLabelRectEntry(int theme);
