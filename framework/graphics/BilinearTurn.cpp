#include "framework/graphics/BilinearTurn.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <bit>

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

// The sample of the four pixels at quad (interleaved as in TurnSource) at the 16.16 fractions
// of sx, sy.
inline uint32_t Interpolate(const uint32_t* quad, int64_t sx, int64_t sy)
{
  const __m128i zero = _mm_setzero_si128();
  const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quad));
  const __m128i wy = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.pairs[(sy >> 9) & 0x7f]));
  const __m128i left = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), wy);
  const __m128i right = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), wy);
  const __m128i columns = _mm_or_si128(left, _mm_slli_epi32(right, 16));
  const __m128i wx = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.pairs[(sx >> 9) & 0x7f]));
  __m128i sum = _mm_srli_epi32(_mm_madd_epi16(columns, wx), 14);
  sum = _mm_packs_epi32(sum, sum);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// The top left pixel of a quad: its even bytes.
inline uint32_t TopLeft(const uint32_t* quad)
{
  const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quad));
  const __m128i evenBytes = _mm_and_si128(pairs, _mm_set1_epi16(0xff));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(evenBytes, evenBytes)));
}

// Columns [lo, hi] of a row of w pixels hold every pixel that is not zero; hi < lo when none.
void NonZeroExtent(const uint8_t* row, int w, int& lo, int& hi)
{
  auto pixel = [row](int x) {
    uint32_t p;
    std::memcpy(&p, row + static_cast<ptrdiff_t>(x) * 4, 4);
    return p;
  };
  auto quadIsZero = [row](int x) {
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<ptrdiff_t>(x) * 4));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(q, _mm_setzero_si128())) == 0xffff;
  };
  // Four pixels a step over the transparent rows and margins that make up most of a needle.
  int x = 0;
  while (x + 4 <= w && quadIsZero(x)) x += 4;
  while (x < w && pixel(x) == 0) ++x;
  lo = x;
  hi = -1;
  if (x == w) return;
  int end = w;
  while (end - 4 > x && quadIsZero(end - 4)) end -= 4;
  while (pixel(end - 1) == 0) --end;
  hi = end - 1;
}

// Columns that either holds; none of an empty one (first > last) counts.
TurnSource::Columns Union(const TurnSource::Columns& a, const TurnSource::Columns& b)
{
  if (a.last < a.first) return b;
  if (b.last < b.first) return a;
  return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

// The device pixels of a rectangle and their sample points.
struct Rows
{
  int64_t x; // the first pixel's point, 16.16 in the prepared pixels
  int64_t y;
  int64_t acrossX; // a step right
  int64_t acrossY;
  int64_t downX; // a step down
  int64_t downY;
  int width;
  int height;
  uint8_t* dest; // the first pixel
  int stride;
};

void Put(uint8_t* out, uint32_t p) { std::memcpy(out, &p, 4); }

// The nearest pixel at each point.
void NearestRows(const Rows& rows, const TurnSource& source)
{
  const uint32_t* quads = source.quads.data();
  const int64_t rowQuads = static_cast<int64_t>(source.width) + 1;
  // Each pixel is the top left one of a quad, but for the border's last column and row.
  const uint64_t columns = static_cast<uint64_t>(rowQuads);
  const uint64_t lines = static_cast<uint64_t>(source.height) + 1;
  int64_t rowX = rows.x;
  int64_t rowY = rows.y;
  uint8_t* row = rows.dest;
  for (int y = 0; y < rows.height; ++y, rowX += rows.downX, rowY += rows.downY, row += rows.stride)
  {
    int64_t vx = rowX;
    int64_t vy = rowY;
    for (int x = 0; x < rows.width; ++x, vx += rows.acrossX, vy += rows.acrossY)
    {
      const int64_t ix = vx >> 16;
      const int64_t iy = vy >> 16;
      const bool inside = static_cast<uint64_t>(ix) < columns && static_cast<uint64_t>(iy) < lines;
      Put(row + static_cast<ptrdiff_t>(x) * 4, inside ? TopLeft(quads + (iy * rowQuads + ix) * 4) : 0u);
    }
  }
}

// The bilinear sample at each point (the top left pixel's), where no sample of the rows
// reaches outside columns [colMin, colMax] (none when colMin > colMax); the columns grow
// along a row when rightwards, else they shrink or stay. inRows: every sample's top row is
// an entry of reach.
template <bool rightwards, bool inRows>
void WeighRows(const Rows& rows, const TurnSource& source, int64_t colMin, int64_t colMax)
{
  const uint32_t* quads = source.quads.data();
  const TurnSource::Reach* reach = source.reach.data();
  const uint64_t lastReach = static_cast<uint64_t>(source.height);
  // On the near side of the columns a sample has not come into reach yet; past the far side
  // it never will again: no test of its reach.
  const int64_t leftEdge = colMin * 65536;
  const int64_t rightEdge = (colMax + 1) * 65536 - 1;
  auto before = [&](int64_t sx) { return rightwards ? sx < leftEdge : sx > rightEdge; };
  auto past = [&](int64_t sx) { return rightwards ? sx > rightEdge : sx < leftEdge; };
  // Whether a row starts or ends on either side shows in its last sample: along a row the
  // samples only move on.
  const int64_t lastX = static_cast<int64_t>(rows.width - 1) * rows.acrossX;
  int64_t rowX = rows.x;
  int64_t rowY = rows.y;
  uint8_t* row = rows.dest;
  for (int y = 0; y < rows.height; ++y, rowX += rows.downX, rowY += rows.downY, row += rows.stride)
  {
    uint8_t* out = row;
    uint8_t* const end = row + static_cast<ptrdiff_t>(rows.width) * 4;
    auto clearToEnd = [&out, end] {
      for (; out != end; out += 4) Put(out, 0u);
    };
    int64_t sx = rowX;
    if (before(sx + lastX))
    {
      clearToEnd();
      continue;
    }
    for (; before(sx); out += 4, sx += rows.acrossX) Put(out, 0u);
    int64_t sy = rowY + (out - row) / 4 * rows.acrossY;
    auto weigh = [&] {
      const int64_t ix = sx >> 16;
      const int64_t iy = sy >> 16;
      // In reach, the four pixels lie inside the border and are seldom all zero: weighed
      // without looking. Within the columns and rows of reach every sample lies inside the
      // border, and one out of reach weighs four zero pixels: where few are, the test costs
      // more than it saves.
      const bool inReach =
        inRows ||
        (static_cast<uint64_t>(iy) <= lastReach && static_cast<uint64_t>(ix - reach[iy].first) <= reach[iy].span);
      Put(out, inReach ? Interpolate(quads + (reach[iy].row + ix) * 4, sx, sy) : 0u);
      out += 4;
      sx += rows.acrossX;
      sy += rows.acrossY;
    };
    if (past(rowX + lastX))
      while (!past(sx)) weigh();
    else
      while (out != end) weigh();
    clearToEnd();
  }
}
// The quads of prepared (its place and size set) from source.
void CopyQuads(const SourcePixels& source, TurnSource& prepared)
{
  const uint32_t alpha = source.opaque ? 0xff000000u : 0u;
  const size_t rowPixels = static_cast<size_t>(prepared.width) + 2;
  std::vector<uint32_t> bordered(rowPixels * (static_cast<size_t>(prepared.height) + 2), 0u);
  for (int y = prepared.top; y < prepared.top + prepared.height; ++y)
  {
    const uint8_t* from =
      source.data + static_cast<ptrdiff_t>(y) * source.stride + static_cast<ptrdiff_t>(prepared.left) * 4;
    uint32_t* to = &bordered[(static_cast<size_t>(y - prepared.top) + 1) * rowPixels + 1];
    std::memcpy(to, from, static_cast<size_t>(prepared.width) * 4);
    if (alpha)
      for (int x = 0; x < prepared.width; ++x) to[x] |= alpha;
  }
  const size_t rowQuads = rowPixels - 1;
  prepared.quads.resize(rowQuads * (static_cast<size_t>(prepared.height) + 1) * 4);
  uint32_t* quad = prepared.quads.data();
  for (size_t y = 0; y <= static_cast<size_t>(prepared.height); ++y)
  {
    for (size_t x = 0; x < rowQuads; ++x, quad += 4)
    {
      const uint32_t* top = &bordered[y * rowPixels + x];
      const __m128i topPair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
      const __m128i bottomPair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + rowPixels));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(quad), _mm_unpacklo_epi8(topPair, bottomPair));
    }
  }
}

// The columns of prepared from its reach.
void FillColumns(TurnSource& prepared)
{
  const size_t n = prepared.reach.size();
  prepared.columns.resize(n * static_cast<size_t>(std::bit_width(n)));
  for (size_t y = 0; y < n; ++y)
  {
    const TurnSource::Reach& r = prepared.reach[y];
    prepared.columns[y] = r.first == TurnSource::kNoReach
                            ? TurnSource::Columns{1, 0}
                            : TurnSource::Columns{r.first, r.first + static_cast<int64_t>(r.span)};
  }
  for (size_t k = 1, half = 1; 2 * half <= n; ++k, half *= 2)
  {
    for (size_t y = 0; y + 2 * half <= n; ++y)
    {
      const TurnSource::Columns& a = prepared.columns[(k - 1) * n + y];
      const TurnSource::Columns& b = prepared.columns[(k - 1) * n + y + half];
      prepared.columns[k * n + y] = Union(a, b);
    }
  }
}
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

void TurnInto(const TurnSampling& sampling, const TurnSource& source, uint8_t* dest, int destStride, int x0, int y0,
              int x1, int y1)
{
  const int32_t (&m)[2][3] = sampling.m;
  const int32_t t[3][3] = {{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {0, 0, 1 << 16}};
  const int64_t ux = m[0][0];
  const int64_t uy = m[1][0];
  // Pixel centres; each step to the right adds the first column exactly, each step down the
  // second (a whole step leaves the fractional products, and their rounding, as they were).
  const Vector first = Transform(t, {{(static_cast<int64_t>(x0 + sampling.offsetX) << 16) + 0x8000,
                                      (static_cast<int64_t>(y0 + sampling.offsetY) << 16) + 0x8000, 1 << 16}});
  // Source coordinates to those of the prepared pixels, whose first column and row are the
  // border before left and top.
  const int64_t borderX = static_cast<int64_t>(source.left - 1) << 16;
  const int64_t borderY = static_cast<int64_t>(source.top - 1) << 16;
  Rows rows{0, 0, ux, uy, m[0][1], m[1][1], x1 - x0, y1 - y0,
            dest + static_cast<ptrdiff_t>(y0) * destStride + static_cast<ptrdiff_t>(x0) * 4, destStride};
  if (rows.width <= 0 || rows.height <= 0) return;
  if (sampling.nearest)
  {
    // The pixel that holds the point, nudged off the boundaries downwards as the library does.
    rows.x = first.v[0] - 1 - borderX;
    rows.y = first.v[1] - 1 - borderY;
    NearestRows(rows, source);
    return;
  }
  // The sample's top left pixel is half a pixel up and left of its point.
  rows.x = first.v[0] - 0x8000 - borderX;
  rows.y = first.v[1] - 0x8000 - borderY;
  // The rows of reach that the samples can meet lie between those of the rectangle's corners;
  // their columns, between the least first and the greatest last column of those rows.
  const int64_t right = rows.width - 1;
  const int64_t down = rows.height - 1;
  const int64_t cornerY[4] = {rows.y, rows.y + right * uy, rows.y + down * rows.downY,
                              rows.y + right * uy + down * rows.downY};
  const int64_t lowest = *std::min_element(cornerY, cornerY + 4) >> 16;
  const int64_t highest = *std::max_element(cornerY, cornerY + 4) >> 16;
  const int64_t lastReach = source.height;
  TurnSource::Columns columns{1, 0};
  if (lowest <= lastReach && highest >= 0)
    columns = source.ColumnsOf(std::max<int64_t>(lowest, 0), std::min(highest, lastReach));
  // No columns: every sample is before or past them.
  if (columns.last < columns.first) columns = {1, 0};
  const bool inRows = lowest >= 0 && highest <= lastReach;
  if (ux >= 0 && inRows)
    WeighRows<true, true>(rows, source, columns.first, columns.last);
  else if (ux >= 0)
    WeighRows<true, false>(rows, source, columns.first, columns.last);
  else if (inRows)
    WeighRows<false, true>(rows, source, columns.first, columns.last);
  else
    WeighRows<false, false>(rows, source, columns.first, columns.last);
}

void PrepareTurnSource(const SourcePixels& source, TurnSource& prepared)
{
  const int w = source.width;
  const int h = source.height;
  // Columns of each row that hold pixels that are not zero (as the sampling reads them):
  // [lo, hi], empty when hi < lo. Every pixel of an opaque source counts.
  std::vector<int> lo(static_cast<size_t>(std::max(h, 0)), 0);
  std::vector<int> hi(static_cast<size_t>(std::max(h, 0)), w - 1);
  int left = w;
  int right = -1;
  int top = h;
  int bottom = -1;
  for (int y = 0; y < h; ++y)
  {
    if (!source.opaque)
      NonZeroExtent(source.data + static_cast<ptrdiff_t>(y) * source.stride, w, lo[static_cast<size_t>(y)],
                    hi[static_cast<size_t>(y)]);
    if (hi[static_cast<size_t>(y)] < lo[static_cast<size_t>(y)]) continue;
    left = std::min(left, lo[static_cast<size_t>(y)]);
    right = std::max(right, hi[static_cast<size_t>(y)]);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < left)
  {
    left = 0;
    right = -1;
    top = 0;
    bottom = -1;
  }
  prepared.left = left;
  prepared.top = top;
  prepared.width = right + 1 - left;
  prepared.height = bottom + 1 - top;
  CopyQuads(source, prepared);
  const size_t rowQuads = static_cast<size_t>(prepared.width) + 1;
  // Entry y: a sample reads rows y and y + 1 of the prepared pixels (row 0 and the last are
  // the border), and columns x and x + 1.
  prepared.reach.resize(static_cast<size_t>(prepared.height) + 1);
  for (int y = 0; y <= prepared.height; ++y)
  {
    TurnSource::Reach& entry = prepared.reach[static_cast<size_t>(y)];
    entry = {TurnSource::kNoReach, 0, static_cast<int64_t>(y) * static_cast<int64_t>(rowQuads)};
    int l = prepared.width + 1;
    int r = -1;
    for (const int sourceRow : {top + y - 1, top + y})
    {
      if (sourceRow < top || sourceRow > bottom) continue;
      if (hi[static_cast<size_t>(sourceRow)] < lo[static_cast<size_t>(sourceRow)]) continue;
      l = std::min(l, lo[static_cast<size_t>(sourceRow)] - left + 1);
      r = std::max(r, hi[static_cast<size_t>(sourceRow)] - left + 1);
    }
    if (r >= l)
    {
      entry.first = l - 1;
      entry.span = static_cast<uint64_t>(r - (l - 1));
    }
  }
  FillColumns(prepared);
}

TurnSource::Columns TurnSource::ColumnsOf(int64_t y0, int64_t y1) const
{
  const uint64_t count = static_cast<uint64_t>(y1 - y0 + 1);
  const int k = std::bit_width(count) - 1;
  const size_t n = reach.size();
  return Union(columns[static_cast<size_t>(k) * n + static_cast<size_t>(y0)],
               columns[static_cast<size_t>(k) * n + static_cast<size_t>(y1 + 1 - (int64_t{1} << k))]);
}
