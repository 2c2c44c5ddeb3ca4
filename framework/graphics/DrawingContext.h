#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

class APIBitmap;

// The cairo state behind a graphics object. Internal to the graphics layer and its back ends.
struct DrawingContext
{
  DrawingContext();
  ~DrawingContext();
  DrawingContext(const DrawingContext&) = delete;
  DrawingContext& operator=(const DrawingContext&) = delete;

  // Makes the back buffer; false (and nothing made) when cairo cannot.
  bool CreateBackBuffer(int widthPx, int heightPx);
  void DestroyBackBuffer();
  // The font face for a font id; another loaded face when the id was not loaded; null when
  // no font was loaded (the system's fonts are never searched).
  cairo_font_face_t* GetFontFace(const std::string& fontID) const;

  // The window's pixels in device units, premultiplied ARGB; null without a drawing context.
  cairo_surface_t* backBuffer = nullptr;
  cairo_t* cr = nullptr;
  // A 1 x 1 surface for measuring text when no back buffer exists.
  cairo_surface_t* scratchSurface = nullptr;
  cairo_t* scratch = nullptr;
  cairo_font_options_t* fontOptions = nullptr;
  std::map<std::string, cairo_font_face_t*> fonts;
  // Loaded bitmap files by name and pixel scale ("name@2").
  std::map<std::string, std::shared_ptr<const APIBitmap>> bitmaps;
};
