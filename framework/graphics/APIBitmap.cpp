#include "framework/graphics/APIBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE
#include <stb_image.h>

std::unique_ptr<APIBitmap> APIBitmap::LoadPNG(const std::string& path, int scale)
{
  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!rgba) return nullptr;
  std::unique_ptr<APIBitmap> result = FromRGBA(rgba, w, h, scale);
  stbi_image_free(rgba);
  return result;
}

bool APIBitmap::ReadPNGSize(const std::string& path, int& width, int& height)
{
  int channels = 0;
  return stbi_info(path.c_str(), &width, &height, &channels) == 1 && width > 0 && height > 0;
}

namespace
{
// Height of a content strip in points: about a needle's width, so that a turned needle's
// strips stay close to its line.
constexpr int kStripPoints = 8;
} // namespace

std::unique_ptr<APIBitmap> APIBitmap::FromRGBA(const unsigned char* rgba, int width, int height, int scale)
{
  if (!rgba || width <= 0 || height <= 0) return nullptr;

  bool opaque = true;
  int minX = width, minY = height, maxX = -1, maxY = -1;
  // Visible columns of each row: [rowMin, rowMax], empty when rowMax < rowMin.
  std::vector<int> rowMin(static_cast<size_t>(height), width);
  std::vector<int> rowMax(static_cast<size_t>(height), -1);
  for (int y = 0; y < height; ++y)
  {
    const unsigned char* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x)
    {
      const unsigned char a = row[x * 4 + 3];
      if (a != 255) opaque = false;
      if (a != 0)
      {
        rowMin[static_cast<size_t>(y)] = std::min(rowMin[static_cast<size_t>(y)], x);
        rowMax[static_cast<size_t>(y)] = std::max(rowMax[static_cast<size_t>(y)], x);
      }
    }
    if (rowMax[static_cast<size_t>(y)] >= 0)
    {
      minX = std::min(minX, rowMin[static_cast<size_t>(y)]);
      maxX = std::max(maxX, rowMax[static_cast<size_t>(y)]);
      minY = std::min(minY, y);
      maxY = y;
    }
  }
  std::vector<IRECT> strips;
  const int stripRows = kStripPoints * std::max(scale, 1);
  for (int y0 = std::max(minY, 0); maxX >= 0 && y0 <= maxY; y0 += stripRows)
  {
    const int y1 = std::min(y0 + stripRows, maxY + 1);
    int lo = width, hi = -1;
    for (int y = y0; y < y1; ++y)
    {
      lo = std::min(lo, rowMin[static_cast<size_t>(y)]);
      hi = std::max(hi, rowMax[static_cast<size_t>(y)]);
    }
    if (hi >= lo)
      strips.emplace_back(static_cast<float>(lo), static_cast<float>(y0), static_cast<float>(hi + 1), static_cast<float>(y1));
  }

  const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
  {
    const unsigned char* src = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (int x = 0; x < width; ++x)
    {
      const uint32_t a = src[x * 4 + 3];
      // cairo wants premultiplied colour; round to nearest.
      const uint32_t r = (src[x * 4 + 0] * a + 127) / 255;
      const uint32_t g = (src[x * 4 + 1] * a + 127) / 255;
      const uint32_t b = (src[x * 4 + 2] * a + 127) / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);

  const IRECT content = maxX < 0 ? IRECT() : IRECT(static_cast<float>(minX), static_cast<float>(minY),
                                                   static_cast<float>(maxX + 1), static_cast<float>(maxY + 1));
  return std::unique_ptr<APIBitmap>(new APIBitmap(surface, width, height, scale, content, std::move(strips), opaque));
}

APIBitmap::APIBitmap(cairo_surface_t* surface, int width, int height, int scale, const IRECT& content,
                     std::vector<IRECT> strips, bool opaque)
  : mSurface(surface), mWidth(width), mHeight(height), mScale(scale), mContentBox(content), mContentStrips(std::move(strips)),
    mOpaque(opaque)
{
  if (!opaque) mVisibleRuns = FindVisibleRuns(GetPixels());
}

APIBitmap::~APIBitmap() { cairo_surface_destroy(mSurface); }

PixelRows APIBitmap::GetPixels() const
{
  return {cairo_image_surface_get_data(mSurface), cairo_image_surface_get_stride(mSurface), mWidth, mHeight};
}
