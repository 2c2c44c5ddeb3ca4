#pragma once

#include "tools/bitmaps/PaintJob.h"

// Bitmaps every theme shares: the top bar's icons, the configuration page and its menus, the
// layout switch, the theme selector and the corner resizer.

void PaintLayoutSwitch(const PaintJob& job);  // one meter (single), two meters (dual)
void PaintThemeSelector(const PaintJob& job); // one frame per theme
void PaintValueBox(const PaintJob& job);
void PaintMenuIcon(const PaintJob& job);      // normal, hovered
void PaintPrevArrow(const PaintJob& job);     // normal, pressed
void PaintNextArrow(const PaintJob& job);
void PaintUpdateIcon(const PaintJob& job);    // nothing pending, update available
void PaintSetupButton(const PaintJob& job);   // page hidden, page shown
void PaintConfigPage(const PaintJob& job);    // single layout (the handle's corner left out), dual
void PaintMeterModeMenu(const PaintJob& job);
void PaintLedModeMenu(const PaintJob& job);
void PaintDawSyncMenu(const PaintJob& job);
void PaintResizeHandle(const PaintJob& job);  // normal, hovered or dragging

// The resize handle's square in the editor's bottom-right corner, in points. The configuration
// page leaves it out in the single layout, where the page reaches that corner, and no control
// reaches into it.
constexpr int kResizeHandleSize = 12;

// The configuration page's menus, short enough that the lowest keeps clear of the page's frame.
constexpr int kPageMenuHeight = 20;

// A meter mode's name as the "Meter Mode" menus list it; the dial and the configuration page
// both show this one name.
const char* MeterModeName(int mode);
