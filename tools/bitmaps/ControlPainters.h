#pragma once

#include "tools/bitmaps/PaintJob.h"

// The controls of a theme panel: overload LED, switches, knob and buttons.

void PaintPeakLed(const PaintJob& job);          // frame 1 dark, the last one fully lit
void PaintProcessingMode(const PaintJob& job);   // Stereo, Left, Right, Mid, Side
void PaintProcessingMode1(const PaintJob& job);  // Left/Right, Mid/Side
void PaintOnOffSwitch(const PaintJob& job);      // lever down (off), up (on)
void PaintRedNeedleSwitch(const PaintJob& job);  // lever down (off), middle (max), up (current)
void PaintPreGainKnob(const PaintJob& job);      // pointer from -135 to +135 degrees
void PaintGainLinkButton(const PaintJob& job);   // unlit, lit
void PaintGainMatchButton(const PaintJob& job);  // up, pressed
