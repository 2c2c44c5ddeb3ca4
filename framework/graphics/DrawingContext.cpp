#include "framework/graphics/DrawingContext.h"

#include "framework/graphics/APIBitmap.h"
#include "framework/graphics/IGraphicsStructs.h"

DrawingContext::DrawingContext()
{
  scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  scratch = cairo_create(scratchSurface);
  fontOptions = cairo_font_options_create();
  // Unhinted metrics keep text layout the same at every scale.
  cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
}

DrawingContext::~DrawingContext()
{
  DestroyBackBuffer();
  for (auto& [id, face] : fonts) cairo_font_face_destroy(face);
  cairo_font_options_destroy(fontOptions);
  cairo_destroy(scratch);
  cairo_surface_destroy(scratchSurface);
}

bool DrawingContext::CreateBackBuffer(int widthPx, int heightPx)
{
  DestroyBackBuffer();
  if (widthPx <= 0 || heightPx <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* context = cairo_create(surface);
  if (cairo_status(context) != CAIRO_STATUS_SUCCESS)
  {
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_set_font_options(context, fontOptions);
  backBuffer = surface;
  cr = context;
  return true;
}

void DrawingContext::DestroyBackBuffer()
{
  if (cr) cairo_destroy(cr);
  if (backBuffer) cairo_surface_destroy(backBuffer);
  cr = nullptr;
  backBuffer = nullptr;
}

cairo_font_face_t* DrawingContext::GetFontFace(const std::string& fontID) const
{
  // An id that was not loaded falls back to the default font, then to any loaded font.
  auto it = fonts.find(fontID);
  if (it == fonts.end()) it = fonts.find(DEFAULT_FONT);
  if (it == fonts.end()) it = fonts.begin();
  return it != fonts.end() ? it->second : nullptr;
}
