#pragma once

#include <array>

#include "tools/bitmaps/DialGeometry.h"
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

// The screws of the frame, in the frame's points (the editor places a frame on each meter, at
// (0, 36) and (472, 36)), and how far from its centre a screw's rim reaches. They sit 12 points
// in from the panel's top, bottom and left edges, clear of every control; the right-hand one
// sits at the top, above the bezel's end, because the lower right corner holds the track
// label's slot.
inline constexpr std::array<dial::Point, 3> kFrameScrews{
  {{12.0, 12.0}, {12.0, dial::kFaceHeight - 12.0}, {430.0, 12.0}}};
inline constexpr double kScrewRadius = 3.2;
inline constexpr double kScrewRimWidth = 0.7;
inline constexpr double kScrewReach = kScrewRadius + kScrewRimWidth / 2.0;
