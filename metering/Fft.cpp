#include "metering/Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace
{
bool IsPowerOfTwo(int n)
{
  return n > 0 && (n & (n - 1)) == 0;
}

// Twiddle factor w advanced by w := w + w*(stepRe + i*stepIm), stepRe = -2 sin^2(theta/2), stepIm = sin(theta):
// one sine per stage instead of one per butterfly, and the small stepRe keeps the rounding error from
// growing as it would with a plain multiplication by e^(i*theta).
struct Twiddle
{
  explicit Twiddle(double theta)
  {
    const double s = std::sin(0.5 * theta);
    stepRe = -2.0 * s * s;
    stepIm = std::sin(theta);
  }
  void Advance()
  {
    const double oldRe = re;
    re += re * stepRe - im * stepIm;
    im += im * stepRe + oldRe * stepIm;
  }
  double re = 1.0;
  double im = 0.0;
  double stepRe;
  double stepIm;
};

void BitReverseOrder(double* data, int n)
{
  for (int i = 0, j = 0; i < n - 1; ++i)
  {
    if (i < j)
    {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
    int bit = n >> 1;
    while (j & bit)
    {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
}

// Pairs the bins k and half - k (k = 1 .. half/2) of a half-length complex spectrum A and replaces
// them by out[k] = H1 + w*H2 and out[half - k] = conj(H1 - w*H2), with
//   H1 = (A[k] + conj A[half - k])/2,   H2 = -i*direction*(A[k] - conj A[half - k])/2,
//   w  = e^(i*direction*pi*k/half).
// Forward (direction +1), A is the transform of the even samples plus i times the odd ones, H1 and H2
// are the transforms of the even and the odd samples, and out is the spectrum of the real sequence.
// Inverse (direction -1), the same algebra solved the other way turns that spectrum back into A.
void SplitSpectrum(double* data, int half, double direction)
{
  Twiddle w(direction * std::numbers::pi / half);
  w.Advance(); // starts at e^(i*theta) for k = 1
  for (int k = 1; k <= half / 2; ++k, w.Advance())
  {
    const int lo = 2 * k;
    const int hi = 2 * (half - k);
    const double h1Re = 0.5 * (data[lo] + data[hi]);
    const double h1Im = 0.5 * (data[lo + 1] - data[hi + 1]);
    const double dRe = 0.5 * (data[lo] - data[hi]);
    const double dIm = 0.5 * (data[lo + 1] + data[hi + 1]);
    const double h2Re = direction * dIm;
    const double h2Im = -direction * dRe;
    const double tRe = w.re * h2Re - w.im * h2Im;
    const double tIm = w.re * h2Im + w.im * h2Re;
    data[lo] = h1Re + tRe;
    data[lo + 1] = h1Im + tIm;
    data[hi] = h1Re - tRe;
    data[hi + 1] = tIm - h1Im;
  }
}
} // namespace

bool ComplexFFT(double* data, int n, int sign)
{
  if (!data || !IsPowerOfTwo(n))
    return false;
  const double direction = sign > 0 ? 1.0 : -1.0;

  BitReverseOrder(data, n);
  for (int m = 1; m < n; m <<= 1)
  {
    Twiddle w(direction * std::numbers::pi / m);
    for (int k = 0; k < m; ++k, w.Advance())
    {
      for (int a = k; a < n; a += 2 * m)
      {
        const int b = a + m;
        const double tRe = w.re * data[2 * b] - w.im * data[2 * b + 1];
        const double tIm = w.re * data[2 * b + 1] + w.im * data[2 * b];
        data[2 * b] = data[2 * a] - tRe;
        data[2 * b + 1] = data[2 * a + 1] - tIm;
        data[2 * a] += tRe;
        data[2 * a + 1] += tIm;
      }
    }
  }

  if (direction < 0.0)
  {
    const double scale = 1.0 / n;
    for (int i = 0; i < 2 * n; ++i)
      data[i] *= scale;
  }
  return true;
}

bool RealFFT(double* data, int n, int sign)
{
  if (!data || n < 4 || !IsPowerOfTwo(n))
    return false;
  const int half = n / 2;

  if (sign > 0)
  {
    ComplexFFT(data, half, 1);
    // Bin 0 of the packed transform holds the even and the odd sums; the first and the last bin of
    // the real spectrum are their sum and their difference.
    const double evenSum = data[0];
    const double oddSum = data[1];
    data[0] = evenSum + oddSum;
    data[1] = 0.0;
    data[n] = evenSum - oddSum;
    data[n + 1] = 0.0;
    SplitSpectrum(data, half, 1.0);
  }
  else
  {
    const double first = data[0];
    const double last = data[n];
    data[0] = 0.5 * (first + last);
    data[1] = 0.5 * (first - last);
    data[n] = 0.0;
    data[n + 1] = 0.0;
    SplitSpectrum(data, half, -1.0);
    ComplexFFT(data, half, -1);
  }
  return true;
}
