#pragma once

#include "tools/bitmaps/PaintJob.h"

// The panel of a theme around and under the meter faces, the top bars and the lettering on
// the faces.

void PaintFrame(const PaintJob& job);        // panel with the glass window, over the needles
void PaintFrameOverlay(const PaintJob& job); // channel A only: switch lettering, track label slot
void PaintTopBarDual(const PaintJob& job);
void PaintTopBarSingle(const PaintJob& job);
void PaintCurrentCaption(const PaintJob& job);
void PaintMaxCaption(const PaintJob& job);
void PaintMeterModeLabel(const PaintJob& job); // one frame per meter mode
