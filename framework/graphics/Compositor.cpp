#include "framework/graphics/Compositor.h"

#include <algorithm>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// Transparent gaps narrower than this stay inside a run: composing them costs less than
// starting another run.
constexpr int kRunJoinGap = 16;

constexpr uint32_t kAlpha = 0xff000000u;

uint32_t* RowOf(const PixelRows& p, int y)
{
  return reinterpret_cast<uint32_t*>(p.data + static_cast<std::ptrdiff_t>(y) * p.stride);
}

// pixman's rounded product of two 8-bit fractions of 255: t = a b + 128, (t + t / 256) / 256.
uint32_t Multiply255(uint32_t a, uint32_t b)
{
  const uint32_t t = a * b + 0x80u;
  return ((t >> 8) + t) >> 8;
}

uint32_t OverPixel(uint32_t d, uint32_t s)
{
  const uint32_t inverse = 255u - (s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const uint32_t sum = ((s >> shift) & 0xffu) + Multiply255((d >> shift) & 0xffu, inverse);
    out |= std::min(sum, 255u) << shift;
  }
  return out;
}

#ifdef __SSE2__
// Two pixels widened to 16-bit channels, each multiplied by its own 255 - alpha of s.
__m128i MultiplyByInverseAlpha(__m128i d16, __m128i s16)
{
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i inverse = _mm_xor_si128(alpha, _mm_set1_epi16(0x00ff));
  const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(d16, inverse), _mm_set1_epi16(0x0080));
  // (t * 257) / 65536 is (t + t / 256) / 256 for every t below 65536.
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

__m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four pixels s OVER d: d itself where s is all zero, s where s is all opaque.
__m128i Over4(__m128i dst, __m128i src)
{
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlpha));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xffff) return dst;
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaMask), alphaMask)) == 0xffff) return src;
  const __m128i lo = MultiplyByInverseAlpha(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(src, zero));
  const __m128i hi = MultiplyByInverseAlpha(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(src, zero));
  return _mm_adds_epu8(src, _mm_packus_epi16(lo, hi));
}
#endif

// SSE2 is the x86-64 baseline: four pixels a step. A row's last pixels are the last four,
// worked out before the steps that may overlap them change them, so that only rows shorter
// than four go one pixel at a time.
void OverRow(uint32_t* d, const uint32_t* s, int n)
{
  int i = 0;
#ifdef __SSE2__
  if (n >= 4)
  {
    const __m128i last = Over4(Load4(d + n - 4), Load4(s + n - 4));
    for (; i + 4 < n; i += 4) Store4(d + i, Over4(Load4(d + i), Load4(s + i)));
    Store4(d + n - 4, last);
    return;
  }
#endif
  for (; i < n; ++i) d[i] = OverPixel(d[i], s[i]);
}

// An opaque picture hides what is under it; its alpha byte is not trusted.
void CopyOpaqueRow(uint32_t* d, const uint32_t* s, int n)
{
  int i = 0;
#ifdef __SSE2__
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlpha));
  if (n >= 4)
  {
    for (; i + 4 < n; i += 4) Store4(d + i, _mm_or_si128(Load4(s + i), alphaMask));
    Store4(d + n - 4, _mm_or_si128(Load4(s + n - 4), alphaMask));
    return;
  }
#endif
  for (; i < n; ++i) d[i] = s[i] | kAlpha;
}

// Source (sx, sy) onto target (tx, ty), w x h, every pixel within both pictures.
void ComposeBox(const ComposeSource& source, int sx, int sy, const PixelRows& target, int tx, int ty, int w, int h)
{
  const unsigned char* s = source.pixels.data + static_cast<std::ptrdiff_t>(sy) * source.pixels.stride + sx * 4;
  unsigned char* d = target.data + static_cast<std::ptrdiff_t>(ty) * target.stride + tx * 4;
  auto next = [&] {
    s += source.pixels.stride;
    d += target.stride;
  };
  auto sourceRow = [&] { return reinterpret_cast<const uint32_t*>(s); };
  auto targetRow = [&] { return reinterpret_cast<uint32_t*>(d); };
  if (source.opaque)
  {
    for (int row = 0; row < h; ++row, next()) CopyOpaqueRow(targetRow(), sourceRow(), w);
    return;
  }
  if (!source.runs)
  {
    for (int row = 0; row < h; ++row, next()) OverRow(targetRow(), sourceRow(), w);
    return;
  }
  const VisibleRuns::Run* runs = source.runs->runs.data();
  const size_t* rowStart = source.runs->rowStart.data() + sy;
  for (int row = 0; row < h; ++row, next())
  {
    const size_t last = rowStart[row + 1];
    for (size_t k = rowStart[row]; k < last && runs[k].begin < sx + w; ++k)
    {
      const int begin = std::max(runs[k].begin, sx);
      const int end = std::min(runs[k].end, sx + w);
      if (end > begin) OverRow(targetRow() + (begin - sx), sourceRow() + (begin - sx), end - begin);
    }
  }
}
} // namespace

VisibleRuns FindVisibleRuns(const PixelRows& pixels)
{
  VisibleRuns v;
  v.rowStart.reserve(static_cast<size_t>(pixels.height) + 1);
  for (int y = 0; y < pixels.height; ++y)
  {
    v.rowStart.push_back(v.runs.size());
    const size_t rowFirst = v.runs.size();
    const uint32_t* row = RowOf(pixels, y);
    for (int x = 0; x < pixels.width; ++x)
    {
      if (row[x] == 0) continue;
      if (v.runs.size() > rowFirst && x - v.runs.back().end < kRunJoinGap)
        v.runs.back().end = x + 1;
      else
        v.runs.push_back({x, x + 1});
    }
  }
  v.rowStart.push_back(v.runs.size());
  return v;
}

void ComposeOver(const ComposeSource& source, int srcX, int srcY, const PixelRows& target, int x, int y, int w, int h,
                 const std::vector<pixman_box32_t>& clip)
{
  // Within target and within source (nothing lies outside a picture).
  const int x1 = std::max({x, 0, x - srcX});
  const int y1 = std::max({y, 0, y - srcY});
  const int x2 = std::min({x + w, target.width, x - srcX + source.pixels.width});
  const int y2 = std::min({y + h, target.height, y - srcY + source.pixels.height});
  if (x2 <= x1 || y2 <= y1) return;
  // Bands follow one another down: their bottoms only grow.
  const auto first = std::partition_point(clip.begin(), clip.end(), [y1](const pixman_box32_t& b) { return b.y2 <= y1; });
  for (auto it = first; it != clip.end() && it->y1 < y2; ++it)
  {
    const pixman_box32_t& b = *it;
    const int cx1 = std::max(x1, static_cast<int>(b.x1));
    const int cy1 = std::max(y1, static_cast<int>(b.y1));
    const int cx2 = std::min(x2, static_cast<int>(b.x2));
    const int cy2 = std::min(y2, static_cast<int>(b.y2));
    if (cx2 <= cx1 || cy2 <= cy1) continue;
    ComposeBox(source, cx1 - x + srcX, cy1 - y + srcY, target, cx1, cy1, cx2 - cx1, cy2 - cy1);
  }
}
