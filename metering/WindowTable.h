#pragma once

#include <vector>

// Window shapes by number; any number outside 1..13 gives the Hamming window.
enum WindowKind : int
{
  kWindowHamming = 0,
  kWindowBlackman = 1,
  kWindowKaiser4 = 2, // Kaiser-type windows, beta 4, 5, 6, 8
  kWindowKaiser5 = 3,
  kWindowKaiser6 = 4,
  kWindowKaiser8 = 5,
  kWindowRectangular = 6,
  kWindowHann = 7,
  kWindowTriangular = 8,
  kWindowBlackmanHarris4 = 9,
  kWindowFlatTop = 10,
  kWindowHannSquared = 11,
  kWindowSinc = 12,
  kWindowBlackmanHarris7 = 13
};

// A table of n window values over j = 0 .. n-1 (the cosine windows span 2*pi over n-1 steps).
// The Kaiser-type windows use x = (j - floor(n/2))/(n - 1), which runs over -1/2..+1/2 only, so
// their ends stay well above 1/I0(beta). The sinc window is Sinc((j - n/2)/pi/4), peaking at n/2.
// With normalise the values are scaled to sum to 1, unless their sum is 0 or not finite, in which
// case the table is returned as computed. n <= 0 gives an empty table, n == 1 the single value 1.
// Allocates; pure otherwise, any thread.
std::vector<double> MakeWindowTable(int n, int kind, bool normalise);
