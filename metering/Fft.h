#pragma once

// In-place radix-2 transforms on arrays of doubles. Pure; any thread; no allocation.
//
// Sign convention: sign > 0 is the forward transform X[k] = sum x[j] e^(+2 pi i jk/n), unscaled;
// sign < 0 (and 0) is the inverse, X[k] = sum x[j] e^(-2 pi i jk/n) / n, so that forward then inverse
// gives the input back. Both return false and leave the data untouched when the length does not suit
// them or data is null.

// n complex values held as 2n interleaved doubles (real, imaginary); n a power of two (1 included).
bool ComplexFFT(double* data, int n, int sign);

// n real values; n a power of two, at least 4; data holds n + 2 doubles.
// Forward leaves the bins k = 0 .. n/2 as (real, imaginary) at data[2k], data[2k + 1]; the imaginary
// parts of the first and the last bin are 0. Inverse reads that layout and leaves the n real values
// in data[0 .. n-1], with data[n] and data[n + 1] set to 0.
bool RealFFT(double* data, int n, int sign);
