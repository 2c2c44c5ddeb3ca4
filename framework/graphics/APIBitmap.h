#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Compositor.h"
#include "framework/types/IGraphicsStructs.h"

// Decoded pixel data of one bitmap file at one scale, held as a cairo image surface in
// premultiplied ARGB (or RGB when every pixel is opaque, so that cairo copies it instead of
// blending). Internal to the graphics layer.
class APIBitmap
{
public:
  // Decodes a PNG file; null when the file is missing or not an image.
  static std::unique_ptr<APIBitmap> LoadPNG(const std::string& path, int scale);
  // Reads the pixel size from a PNG file's header without decoding it; false when the file is
  // missing or not a PNG image.
  static bool ReadPNGSize(const std::string& path, int& width, int& height);
  // Wraps pixels given as straight (not premultiplied) RGBA bytes, row after row.
  static std::unique_ptr<APIBitmap> FromRGBA(const unsigned char* rgba, int width, int height, int scale);

  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  cairo_surface_t* GetSurface() const { return mSurface; }
  // The same pixels for compositing without cairo.
  PixelRows GetPixels() const;
  // Where each row holds pixels that are not fully transparent; no runs for an opaque picture.
  const VisibleRuns& GetVisibleRuns() const { return mVisibleRuns; }
  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; }
  // The smallest pixel rectangle outside which every pixel is fully transparent; drawing
  // is limited to it (a needle is a thin line in a large transparent picture).
  const IRECT& GetContentBox() const { return mContentBox; }
  // The content box cut into bands of rows, each as narrow as its visible pixels, top to
  // bottom: a turned needle covers the union of these turned, far less than its turned box.
  const std::vector<IRECT>& GetContentStrips() const { return mContentStrips; }
  // Every pixel is fully opaque: the picture hides whatever lies under it.
  bool IsOpaque() const { return mOpaque; }

private:
  APIBitmap(cairo_surface_t* surface, int width, int height, int scale, const IRECT& content,
            std::vector<IRECT> strips, bool opaque);

  cairo_surface_t* mSurface;
  VisibleRuns mVisibleRuns;
  int mWidth;
  int mHeight;
  int mScale;
  IRECT mContentBox;
  std::vector<IRECT> mContentStrips;
  bool mOpaque;
};
