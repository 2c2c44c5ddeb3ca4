#include "framework/graphics/BilinearTurn.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

namespace
{
// Fixed-point conversions as the image back end makes them: round to nearest, ties to even.
int32_t Fixed16(double d) { return static_cast<int32_t>(std::nearbyint(d * 65536.0)); }
int32_t Fixed8(double d) { return static_cast<int32_t>(std::nearbyint(d * 256.0)); }

// The back end's tolerance for "no scaling": one 24.8 fixed-point step.
constexpr double kScaleEpsilon = 1.0 / 256.0;
// The largest translation the pixel library takes.
constexpr double kMaxInt = 32767.0;

bool HasUnityScale(const cairo_matrix_t& m)
{
  const double det = m.xx * m.yy - m.yx * m.xy;
  if (std::fabs(det * det - 1.0) >= kScaleEpsilon) return false;
  return (std::fabs(m.xy) < kScaleEpsilon && std::fabs(m.yx) < kScaleEpsilon) ||
         (std::fabs(m.xx) < kScaleEpsilon && std::fabs(m.yy) < kScaleEpsilon);
}

// One source pixel to one device pixel, to within the back end's fixed point: no filtering.
bool IsPixelExact(const cairo_matrix_t& m)
{
  return HasUnityScale(m) && (Fixed8(m.x0) & 0xff) == 0 && (Fixed8(m.y0) & 0xff) == 0;
}

// A whole-pixel translation becomes an identity transform with integer offsets.
bool IsWholePixelTranslation(const cairo_matrix_t& m, bool nearest, int& offsetX, int& offsetY)
{
  if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0) return false;
  if (m.x0 == 0.0 && m.y0 == 0.0) return true;
  double tx = m.x0 + offsetX;
  double ty = m.y0 + offsetY;
  if (nearest)
  {
    tx = std::ceil(tx - 0.5);
    ty = std::ceil(ty - 0.5);
  }
  else if (tx != std::floor(tx) || ty != std::floor(ty))
  {
    return false;
  }
  if (std::fabs(tx) > kMaxInt || std::fabs(ty) > kMaxInt) return false;
  offsetX = static_cast<int>(std::floor(tx + 0.5));
  offsetY = static_cast<int>(std::floor(ty + 0.5));
  return true;
}

struct Vector
{
  int64_t v[3];
};

// The transform of a 16.16 point, rounding the fractional products once, as the pixel
// library does.
Vector Transform(const int32_t (&m)[3][3], const Vector& in)
{
  Vector out{};
  for (int i = 0; i < 3; ++i)
  {
    int64_t whole = 0;
    int64_t frac = 0;
    for (int j = 0; j < 3; ++j)
    {
      whole += static_cast<int64_t>(m[i][j]) * (in.v[j] >> 16);
      frac += static_cast<int64_t>(m[i][j]) * (in.v[j] & 0xffff);
    }
    out.v[i] = whole + ((frac + 0x8000) >> 16);
  }
  return out;
}

// The pixel library's transform for matrix, corrected so that it agrees with the exact one
// at the composite's centre (its rounded coefficients drift away from it).
void ToFixedTransform(const cairo_matrix_t& matrix, double centreX, double centreY, int32_t (&t)[3][3])
{
  t[0][0] = Fixed16(matrix.xx);
  t[0][1] = Fixed16(matrix.xy);
  t[0][2] = Fixed16(matrix.x0);
  t[1][0] = Fixed16(matrix.yx);
  t[1][1] = Fixed16(matrix.yy);
  t[1][2] = Fixed16(matrix.y0);
  t[2][0] = 0;
  t[2][1] = 0;
  t[2][2] = 1 << 16;
  if (HasUnityScale(matrix)) return;
  cairo_matrix_t inverse = matrix;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;
  for (int iteration = 0; iteration < 5; ++iteration)
  {
    const Vector v = Transform(t, {{Fixed16(centreX), Fixed16(centreY), 1 << 16}});
    if (v.v[0] != static_cast<int32_t>(v.v[0]) || v.v[1] != static_cast<int32_t>(v.v[1]) ||
        v.v[2] != static_cast<int32_t>(v.v[2]))
      return;
    double x = static_cast<double>(v.v[0]) / 65536.0;
    double y = static_cast<double>(v.v[1]) / 65536.0;
    cairo_matrix_transform_point(&inverse, &x, &y);
    x -= centreX;
    y -= centreY;
    cairo_matrix_transform_distance(&matrix, &x, &y);
    const int32_t dx = Fixed16(x);
    const int32_t dy = Fixed16(y);
    t[0][2] -= dx;
    t[1][2] -= dy;
    if (dx == 0 && dy == 0) return;
  }
}

// Four neighbours, two rows of two pixels (left in the low half), weighted by 7-bit
// fractions, each channel truncated. The library's weights are twice these in each
// direction, which scales every sum by 4: the same quotient. Each column is weighed down
// first; its sums stay below 2^15, so that both steps fit 16-bit multiplies and the total is
// the same whole number as the library's.
struct Weights
{
  // For each fraction f, (128 - f, f) in every pair of 16-bit lanes.
  alignas(16) int32_t pairs[128][4];
};

constexpr Weights MakeWeights()
{
  Weights w{};
  for (int f = 0; f < 128; ++f)
    for (int32_t& lane : w.pairs[f]) lane = (f << 16) | (128 - f);
  return w;
}

constexpr Weights kWeights = MakeWeights();

inline uint32_t Interpolate(__m128i top, __m128i bottom, int fx, int fy)
{
  const __m128i zero = _mm_setzero_si128();
  // Each channel of the top pixel beside the same channel of the bottom one.
  const __m128i pairs = _mm_unpacklo_epi8(top, bottom);
  const __m128i wy = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.pairs[fy]));
  const __m128i left = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), wy);
  const __m128i right = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), wy);
  const __m128i columns = _mm_or_si128(left, _mm_slli_epi32(right, 16));
  const __m128i wx = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.pairs[fx]));
  __m128i sum = _mm_srli_epi32(_mm_madd_epi16(columns, wx), 14);
  sum = _mm_packs_epi32(sum, sum);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

class Source
{
public:
  explicit Source(const SourcePixels& s)
    : mData(s.data), mWidth(s.width), mHeight(s.height), mStride(s.stride), mAlpha(s.opaque ? 0xff000000u : 0u),
      mAlphaPair(_mm_set1_epi32(static_cast<int>(mAlpha))), mReachFirst(s.reachFirst), mReachLast(s.reachLast),
      mBordered(s.reachFirst ? s.bordered : nullptr)
  {
  }
  // Bilinear sample at a 16.16 point (pixel centres at half-integers); transparent outside
  // the picture.
  uint32_t Sample(int64_t vx, int64_t vy) const
  {
    const int64_t sx = vx - 0x8000;
    const int64_t sy = vy - 0x8000;
    const int ix = static_cast<int>(sx >> 16);
    const int iy = static_cast<int>(sy >> 16);
    if (mReachFirst)
    {
      // All four pixels known to be zero: what the weighing below would return.
      const unsigned row = static_cast<unsigned>(iy + 1);
      if (row > static_cast<unsigned>(mHeight) || ix < mReachFirst[row] || ix > mReachLast[row]) return 0;
    }
    const int fx = static_cast<int>((sx >> 9) & 0x7f);
    const int fy = static_cast<int>((sy >> 9) & 0x7f);
    if (mBordered)
    {
      // In reach: -1 <= ix < width and -1 <= iy < height, inside the border; and seldom
      // all zero, so weighed without looking.
      const ptrdiff_t rowPixels = static_cast<ptrdiff_t>(mWidth) + 2;
      const uint32_t* p = mBordered + static_cast<ptrdiff_t>(iy + 1) * rowPixels + (ix + 1);
      return Interpolate(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + rowPixels)), fx, fy);
    }
    __m128i top;
    __m128i bottom;
    if (static_cast<unsigned>(ix) < static_cast<unsigned>(mWidth - 1) &&
        static_cast<unsigned>(iy) < static_cast<unsigned>(mHeight - 1))
    {
      const uint8_t* p = mData + static_cast<ptrdiff_t>(iy) * mStride + static_cast<ptrdiff_t>(ix) * 4;
      top = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), mAlphaPair);
      bottom = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + mStride)), mAlphaPair);
    }
    else
    {
      if (ix >= mWidth || ix < -1 || iy >= mHeight || iy < -1) return 0;
      top = Pair(ix, iy);
      bottom = Pair(ix, iy + 1);
    }
    // Nothing to weigh where the needle is not: most of a turned strip.
    const __m128i any = _mm_or_si128(top, bottom);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff) return 0;
    return Interpolate(top, bottom, fx, fy);
  }
  uint32_t Nearest(int64_t vx, int64_t vy) const
  {
    return At(static_cast<int>((vx - 1) >> 16), static_cast<int>((vy - 1) >> 16));
  }

private:
  uint32_t At(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    uint32_t p;
    std::memcpy(&p, mData + static_cast<ptrdiff_t>(y) * mStride + static_cast<ptrdiff_t>(x) * 4, 4);
    return p | mAlpha;
  }
  __m128i Pair(int x, int y) const
  {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(At(x, y))),
                              _mm_cvtsi32_si128(static_cast<int>(At(x + 1, y))));
  }

  const uint8_t* mData;
  int mWidth;
  int mHeight;
  int mStride;
  uint32_t mAlpha;
  __m128i mAlphaPair;
  const int* mReachFirst;
  const int* mReachLast;
  const uint32_t* mBordered;
};
} // namespace

TurnSampling SamplingFor(const cairo_matrix_t& deviceToSource, double centreX, double centreY)
{
  TurnSampling s;
  s.nearest = IsPixelExact(deviceToSource);
  if (IsWholePixelTranslation(deviceToSource, s.nearest, s.offsetX, s.offsetY)) return s;

  cairo_matrix_t m = deviceToSource;
  cairo_matrix_translate(&m, s.offsetX, s.offsetY);
  if (m.x0 != 0.0 || m.y0 != 0.0)
  {
    // Of the translations that keep the transform the same up to whole pixels, the one with
    // the smallest coordinates, the rest going into the offsets (which the library keeps
    // to 16 bits).
    double tx = m.x0;
    double ty = m.y0;
    double norm = std::fmax(std::fabs(tx), std::fabs(ty));
    for (int i = -1; i < 2; i += 2)
    {
      for (int j = -1; j < 2; j += 2)
      {
        double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
        if (std::fabs(den) < DBL_EPSILON) continue;
        double x = m.y0 * m.xy - m.x0 * (m.yy + j);
        double y = m.x0 * m.yx - m.y0 * (m.xx + i);
        den = 1 / den;
        x *= den;
        y *= den;
        const double newNorm = std::fmax(std::fabs(x), std::fabs(y));
        if (norm > newNorm)
        {
          norm = newNorm;
          tx = x;
          ty = y;
        }
      }
    }
    tx = std::floor(tx);
    ty = std::floor(ty);
    s.offsetX = static_cast<int>(-tx);
    s.offsetY = static_cast<int>(-ty);
    cairo_matrix_translate(&m, tx, ty);
  }
  else
  {
    s.offsetX = 0;
    s.offsetY = 0;
  }
  int32_t t[3][3];
  ToFixedTransform(m, centreX, centreY, t);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) s.m[i][j] = t[i][j];
  return s;
}

void TurnInto(const TurnSampling& sampling, const SourcePixels& source, uint8_t* dest, int destStride, int x0, int y0,
              int x1, int y1)
{
  const int32_t (&m)[2][3] = sampling.m;
  const int32_t t[3][3] = {{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {0, 0, 1 << 16}};
  const Source src(source);
  const int64_t ux = m[0][0];
  const int64_t uy = m[1][0];
  // Pixel centres; each step to the right adds the first column exactly, each step down the
  // second (a whole step leaves the fractional products, and their rounding, as they were).
  const Vector first = Transform(t, {{(static_cast<int64_t>(x0 + sampling.offsetX) << 16) + 0x8000,
                                      (static_cast<int64_t>(y0 + sampling.offsetY) << 16) + 0x8000, 1 << 16}});
  for (int y = y0; y < y1; ++y)
  {
    int64_t vx = first.v[0] + static_cast<int64_t>(m[0][1]) * (y - y0);
    int64_t vy = first.v[1] + static_cast<int64_t>(m[1][1]) * (y - y0);
    uint8_t* out = dest + static_cast<ptrdiff_t>(y) * destStride + static_cast<ptrdiff_t>(x0) * 4;
    if (sampling.nearest)
    {
      for (int x = x0; x < x1; ++x, vx += ux, vy += uy, out += 4)
      {
        const uint32_t p = src.Nearest(vx, vy);
        std::memcpy(out, &p, 4);
      }
    }
    else
    {
      for (int x = x0; x < x1; ++x, vx += ux, vy += uy, out += 4)
      {
        const uint32_t p = src.Sample(vx, vy);
        std::memcpy(out, &p, 4);
      }
    }
  }
}

void SampleReach(const SourcePixels& source, std::vector<int>& first, std::vector<int>& last,
                 std::vector<uint32_t>& bordered)
{
  const int w = source.width;
  const int h = source.height;
  const size_t rowPixels = static_cast<size_t>(w) + 2;
  bordered.assign(rowPixels * (static_cast<size_t>(h) + 2), 0u);
  // Columns of each row whose pixel is not zero (as the sampling reads it): [lo, hi], empty
  // when hi < lo.
  std::vector<int> lo(static_cast<size_t>(h), w);
  std::vector<int> hi(static_cast<size_t>(h), -1);
  const uint32_t alpha = source.opaque ? 0xff000000u : 0u;
  for (int y = 0; y < h; ++y)
  {
    const uint8_t* row = source.data + static_cast<ptrdiff_t>(y) * source.stride;
    for (int x = 0; x < w; ++x)
    {
      uint32_t p;
      std::memcpy(&p, row + static_cast<ptrdiff_t>(x) * 4, 4);
      if ((p | alpha) == 0) continue;
      bordered[(static_cast<size_t>(y) + 1) * rowPixels + static_cast<size_t>(x) + 1] = p | alpha;
      lo[static_cast<size_t>(y)] = std::min(lo[static_cast<size_t>(y)], x);
      hi[static_cast<size_t>(y)] = x;
    }
  }
  // A sample with top row y and left column x reads rows y, y + 1 and columns x, x + 1.
  first.assign(static_cast<size_t>(h) + 1, 0);
  last.assign(static_cast<size_t>(h) + 1, -1);
  for (int y = -1; y < h; ++y)
  {
    int l = w;
    int r = -1;
    for (const int row : {y, y + 1})
    {
      if (row < 0 || row >= h) continue;
      l = std::min(l, lo[static_cast<size_t>(row)]);
      r = std::max(r, hi[static_cast<size_t>(row)]);
    }
    first[static_cast<size_t>(y + 1)] = l - 1;
    last[static_cast<size_t>(y + 1)] = r;
  }
}
