#pragma once

// Conversions between rectangular (x, y) and polar (magnitude, phase in radians) pairs.
// Both convert count/2 whole pairs from source[sourceStart ..] to destination[destinationStart ..];
// an odd count leaves the last element (and everything past the range) alone, and a count of 0 or
// less or a null array changes nothing. Source and destination may overlap: the pairs are walked
// last to first when the source lies below the destination, so each pair is read before an earlier
// one overwrites it. Pure; any thread; no allocation.
void RectToPolar(const double* source, int sourceStart, double* destination, int destinationStart, int count);
void PolarToRect(const double* source, int sourceStart, double* destination, int destinationStart, int count);
