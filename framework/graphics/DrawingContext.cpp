#include "framework/graphics/DrawingContext.h"

#include <cmath>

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

namespace
{
// Turned pictures held at once: the needles of an editor.
constexpr size_t kMaxTurnedPictures = 8;
} // namespace

DrawingContext::~DrawingContext()
{
  for (TurnedPicture& t : turned)
  {
    cairo_surface_destroy(t.source);
    cairo_surface_destroy(t.pixels);
  }
  DestroyBackBuffer();
  for (auto& [id, face] : fonts) cairo_font_face_destroy(face);
  cairo_font_options_destroy(fontOptions);
  cairo_destroy(scratch);
  cairo_surface_destroy(scratchSurface);
}

bool DrawingContext::CreateBackBuffer(int widthPx, int heightPx, unsigned char* data, int stride)
{
  DestroyBackBuffer();
  if (widthPx <= 0 || heightPx <= 0) return false;
  cairo_surface_t* surface = data ? cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, widthPx, heightPx, stride)
                                  : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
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

const DrawingContext::TurnedPicture* DrawingContext::GetTurnedPicture(cairo_surface_t* source, int sourceScale,
                                                                       float centreX, float centreY, double angle,
                                                                       float scale, const IRECT& box,
                                                                       const std::vector<IRECT>& areas)
{
  ++turnedUses;
  for (TurnedPicture& t : turned)
  {
    if (t.source == source && t.centreX == centreX && t.centreY == centreY && t.angle == angle && t.scale == scale &&
        t.box == box)
    {
      t.lastUse = turnedUses;
      return &t;
    }
  }
  // A new picture takes the place of one of this bitmap at this place (the needle's last
  // angle), else of the one used longest ago.
  TurnedPicture* slot = nullptr;
  for (TurnedPicture& t : turned)
    if (t.source == source && t.centreX == centreX && t.centreY == centreY) slot = &t;
  if (!slot && turned.size() < kMaxTurnedPictures) slot = &turned.emplace_back();
  if (!slot)
    for (TurnedPicture& t : turned)
      if (!slot || t.lastUse < slot->lastUse) slot = &t;

  const int w = static_cast<int>(box.W());
  const int h = static_cast<int>(box.H());
  if (w <= 0 || h <= 0) return nullptr;
  if (!slot->pixels || cairo_image_surface_get_width(slot->pixels) < w || cairo_image_surface_get_height(slot->pixels) < h)
  {
    if (slot->pixels) cairo_surface_destroy(slot->pixels);
    slot->pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  if (slot->source != source)
  {
    if (slot->source) cairo_surface_destroy(slot->source);
    slot->source = cairo_surface_reference(source);
  }
  slot->centreX = centreX;
  slot->centreY = centreY;
  slot->angle = angle;
  slot->scale = scale;
  slot->box = box;
  slot->areas = areas;
  slot->lastUse = turnedUses;

  cairo_t* cr = cairo_create(slot->pixels);
  for (const IRECT& a : areas) cairo_rectangle(cr, a.L - box.L, a.T - box.T, a.W(), a.H());
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_translate(cr, -box.L, -box.T);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, centreX, centreY);
  cairo_rotate(cr, angle);
  cairo_scale(cr, 1.0 / sourceScale, 1.0 / sourceScale);
  cairo_set_source_surface(cr, source, -0.5 * cairo_image_surface_get_width(source),
                           -0.5 * cairo_image_surface_get_height(source));
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(slot->pixels);
  if (ok) return slot;
  // Unusable: forgotten, so that the next call makes it anew.
  slot->angle = std::nan("");
  return nullptr;
}
