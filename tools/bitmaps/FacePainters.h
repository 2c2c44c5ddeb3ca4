#pragma once

#include "tools/bitmaps/PaintJob.h"

// The meter faces and the needles, all laid out by tools/bitmaps/DialGeometry.h.

void PaintVuFace(const PaintJob& job);      // dB dial of the VU-shaped scale (modes Peak to VU)
void PaintBbcPpmFace(const PaintJob& job);  // marks 1 to 7 of the BBC programme-peak scale
void PaintEbuPpmFace(const PaintJob& job);  // dB dial of the EBU programme-peak scale
void PaintVuPercentOverlay(const PaintJob& job);
void PaintNeedle(const PaintJob& job);
void PaintGhostNeedle(const PaintJob& job);

// Where the VU overlay sits in the editor; it is drawn in face coordinates moved by this.
inline constexpr int kVuOverlayX = 73;
inline constexpr int kVuOverlayY = 112;
