#pragma once

#include <vector>

// Piecewise-linear map from a level in dB (relative to the meter mode's reference level) to
// a needle position between 0 and 1. Built once on the main thread at construction; the
// lookup is pure and allocation-free.

struct ScalePoint
{
  double level;    // dB relative to the reference level
  double position; // needle position 0 to 1
};

struct NeedleScaleTable
{
  std::vector<ScalePoint> points; // in the order added; the lookup expects ascending levels
  double minLevel = 0.0;
  double maxLevel = 0.0;
};

// The dial of the modes Peak, RMS, RMS+3dB, both loudness modes and VU.
inline constexpr ScalePoint kVUScalePoints[] = {
  {-100.0, 0.0}, {-20.0, 0.06}, {-10.0, 0.19}, {-7.0, 0.3}, {-6.0, 0.37},
  {-5.0, 0.43},  {-4.0, 0.49},  {-3.0, 0.55},  {-2.0, 0.61}, {-1.0, 0.67},
  {0.0, 0.725},  {1.0, 0.8},    {2.0, 0.875},  {3.0, 0.945}, {4.0, 1.0},
};

// The dial of both programme-peak modes.
inline constexpr ScalePoint kPPMScalePoints[] = {
  {-48.0, 0.0},  {-12.0, 0.055}, {-10.0, 0.13}, {-8.0, 0.205}, {-6.0, 0.275},
  {-4.0, 0.35},  {-2.0, 0.425},  {0.0, 0.5},    {2.0, 0.575},  {4.0, 0.65},
  {6.0, 0.725},  {8.0, 0.795},   {10.0, 0.87},  {12.0, 0.945}, {14.0, 1.0},
};

// Appends one point and widens the level range.
void AddScalePoint(NeedleScaleTable& table, double level, double position);

// Frees the points; the level range keeps its values until the next point is added.
void ClearScalePoints(NeedleScaleTable& table);

// The needle position for a level, clamped to the table's range; 0 for an empty table.
double NeedlePositionForLevel(const NeedleScaleTable& table, double level);
