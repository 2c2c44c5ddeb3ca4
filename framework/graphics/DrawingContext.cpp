/*
 * Holds the cairo and pixman state of a graphics object: a 1 x 1 scratch context for measuring
 * text, a cache of scaled fonts, the back buffer seen three ways over the same bytes (cairo
 * surface, pixman image, PixelRows), a cache of turned bitmaps and the current frame's clip.
 * BeginFrame turns the frame's areas into disjoint boxes and a pixman region. Within a frame,
 * ComposePicture and ComposeImage write straight into backPixels through ComposeOver, clipped to
 * those boxes. Each call flushes cairo before writing and marks the written rectangle dirty after,
 * so cairo and the direct writes never miss each other's pixels. EndFrame drops the clip.
 */
#include "framework/graphics/DrawingContext.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/APIBitmap.h"
#include "framework/graphics/BilinearTurn.h"
#include "framework/types/IGraphicsStructs.h"

DrawingContext::DrawingContext()
{
  scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  scratch = cairo_create(scratchSurface);
  fontOptions = cairo_font_options_create();
  // Unhinted metrics keep text layout the same at every scale.
  cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
  // Starts empty so that the destructor's and BeginFrame's pixman_region32_fini always find a
  // valid region.
  pixman_region32_init(&frameRegion);
}

namespace
{
// Turned pictures held at once: the needles of an editor.
constexpr size_t kMaxTurnedPictures = 8;

// Device pixels of a picture (box's top left at 0, 0) to the source's pixels, composed step
// by step in the order and with the inverses that a cairo context accumulates for the same
// translations, scalings and rotation, so that the sampling equals cairo's to the last bit.
cairo_matrix_t TurnMatrix(int sourceScale, float centreX, float centreY, double angle, float scale, const IRECT& box,
                          cairo_surface_t* source)
{
  // cairo_matrix_multiply(r, a, b) applies a and then b, so each step acts after the ones before.
  // For example, with scale 1, sourceScale 2, angle 0, centre (100, 50) and box at (90, 40), box
  // pixel (10, 10) becomes device (100, 50), then point (0, 0) relative to the centre, then source
  // (0, 0), and finally half the source's size.
  cairo_matrix_t inverse;
  cairo_matrix_init_identity(&inverse);
  auto then = [&inverse](const cairo_matrix_t& step) { cairo_matrix_multiply(&inverse, &inverse, &step); };
  cairo_matrix_t step;
  // Adds box's top left: a pixel of the picture becomes a pixel of the device.
  cairo_matrix_init_translate(&step, -static_cast<double>(-box.L), -static_cast<double>(-box.T));
  then(step);
  cairo_matrix_init_scale(&step, 1 / static_cast<double>(scale), 1 / static_cast<double>(scale));
  then(step);
  cairo_matrix_init_translate(&step, -static_cast<double>(centreX), -static_cast<double>(centreY));
  then(step);
  cairo_matrix_init_rotate(&step, -angle);
  then(step);
  const double shrink = 1.0 / sourceScale;
  // Multiplies by sourceScale: points become the source's pixels.
  cairo_matrix_init_scale(&step, 1 / shrink, 1 / shrink);
  then(step);
  cairo_matrix_t toSource;
  cairo_matrix_init_translate(&toSource, 0.5 * cairo_image_surface_get_width(source),
                              0.5 * cairo_image_surface_get_height(source));
  cairo_matrix_t result;
  cairo_matrix_multiply(&result, &inverse, &toSource);
  return result;
}
} // namespace

DrawingContext::~DrawingContext()
{
  for (TurnedPicture& t : turned)
  {
    cairo_surface_destroy(t.source);
    if (t.image) pixman_image_unref(t.image);
    cairo_surface_destroy(t.pixels);
  }
  // Must come before the region's fini: DestroyBackBuffer calls EndFrame, which reinitialises
  // frameRegion.
  DestroyBackBuffer();
  // Scaled fonts go before the faces they were made from.
  for (const ScaledFont& f : scaledFonts) cairo_scaled_font_destroy(f.font);
  pixman_region32_fini(&frameRegion);
  for (auto& [id, face] : fonts) cairo_font_face_destroy(face);
  cairo_font_options_destroy(fontOptions);
  cairo_destroy(scratch);
  cairo_surface_destroy(scratchSurface);
}

bool DrawingContext::CreateBackBuffer(int widthPx, int heightPx, unsigned char* data, int stride)
{
  // The previous buffer goes first, so a failed call leaves no back buffer at all.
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
  // Not cleared, so pixels the caller passed in stay as they are.
  backImage = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, widthPx, heightPx,
                                                reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                                cairo_image_surface_get_stride(surface));
  backPixels = {cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), widthPx, heightPx};
  return true;
}

void DrawingContext::DestroyBackBuffer()
{
  // Ends any frame, so that nothing is composed into pixels that are about to go.
  EndFrame();
  // Released before the surface, whose bytes it points into.
  if (backImage) pixman_image_unref(backImage);
  backImage = nullptr;
  backPixels = PixelRows();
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

cairo_scaled_font_t* DrawingContext::GetScaledFont(cairo_font_face_t* face, double size, double scale)
{
  // Sizes and scales are compared exactly. A hit does not move its entry, so eviction follows the
  // order fonts were made in, not the order they were used.
  for (const ScaledFont& f : scaledFonts)
    if (f.face == face && f.size == size && f.scale == scale) return f.font;
  // Text fitted to a width tries many sizes: the oldest are let go.
  constexpr size_t kMaxScaledFonts = 32;
  if (scaledFonts.size() >= kMaxScaledFonts)
  {
    cairo_scaled_font_destroy(scaledFonts.front().font);
    scaledFonts.erase(scaledFonts.begin());
  }
  // The very font cairo makes for a context of that scale on an image surface, with its
  // options.
  cairo_save(scratch);
  cairo_set_font_options(scratch, fontOptions);
  cairo_scale(scratch, scale, scale);
  cairo_set_font_face(scratch, face);
  cairo_set_font_size(scratch, size);
  // The context owns the font it returns; the reference keeps it alive in the cache after the
  // restore.
  cairo_scaled_font_t* font = cairo_scaled_font_reference(cairo_get_scaled_font(scratch));
  cairo_restore(scratch);
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
  {
    // A failed font is not cached, so the next call tries again.
    cairo_scaled_font_destroy(font);
    return nullptr;
  }
  scaledFonts.push_back({face, size, scale, font});
  return font;
}

const DrawingContext::TurnedPicture* DrawingContext::GetTurnedPicture(cairo_surface_t* source, int sourceScale,
                                                                       float centreX, float centreY, double angle,
                                                                       float scale, const IRECT& box,
                                                                       const std::vector<IRECT>& areas)
{
  // Counts calls; lastUse records it, so the smallest lastUse marks the picture used longest ago.
  ++turnedUses;
  for (TurnedPicture& t : turned)
  {
    // areas are not compared: a hit returns the picture made for the areas passed when it was
    // made.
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
  // Adding an entry may move the vector, so a pointer returned by an earlier call may not survive
  // this one.
  if (!slot && turned.size() < kMaxTurnedPictures) slot = &turned.emplace_back();
  if (!slot)
    for (TurnedPicture& t : turned)
      if (!slot || t.lastUse < slot->lastUse) slot = &t;

  const int w = static_cast<int>(box.W());
  const int h = static_cast<int>(box.H());
  if (w <= 0 || h <= 0) return nullptr;
  if (slot->source != source)
  {
    if (slot->source) cairo_surface_destroy(slot->source);
    slot->source = cairo_surface_reference(source);
    // Once per bitmap and place: a needle keeps its place while it turns.
    cairo_surface_flush(source);
    PrepareTurnSource({cairo_image_surface_get_data(source), cairo_image_surface_get_width(source),
                       cairo_image_surface_get_height(source), cairo_image_surface_get_stride(source),
                       cairo_image_surface_get_format(source) == CAIRO_FORMAT_RGB24},
                      slot->prepared);
  }
  // The surface is only replaced when it is too small for the box, never when it is larger.
  if (!slot->pixels || cairo_image_surface_get_width(slot->pixels) < w || cairo_image_surface_get_height(slot->pixels) < h)
  {
    // Large enough for the picture at any angle (the circle about the bitmap's centre that
    // holds its visible pixels, and the filter's reach): a needle's box changes shape as it
    // turns, and a new surface every few angles would cost more than the turning.
    const TurnSource& shown = slot->prepared;
    const double halfW = 0.5 * cairo_image_surface_get_width(source);
    const double halfH = 0.5 * cairo_image_surface_get_height(source);
    const double reachX = std::max(std::fabs(shown.left - halfW), std::fabs(shown.left + shown.width - halfW));
    const double reachY = std::max(std::fabs(shown.top - halfH), std::fabs(shown.top + shown.height - halfH));
    // The reach is measured in source pixels; dividing by sourceScale gives points and multiplying
    // by scale gives device pixels. For example, visible columns 10 to 90 of a 100-wide source
    // give reachX 40; with reachY also 40 the diagonal is 2 × 56.57 = 113.1, and at scale 1 and
    // sourceScale 2 that is 56.6, so side is 57 + 4 = 61.
    const double diagonal = 2.0 * std::hypot(reachX, reachY) * scale / sourceScale;
    const int side = static_cast<int>(std::ceil(diagonal)) + 4;
    const int allocW = std::max(w, side);
    const int allocH = std::max(h, side);
    if (slot->image) pixman_image_unref(slot->image);
    if (slot->pixels) cairo_surface_destroy(slot->pixels);
    slot->pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, allocW, allocH);
    // Left null when cairo could not make the surface; ComposePicture then refuses this picture.
    slot->image = cairo_surface_status(slot->pixels) != CAIRO_STATUS_SUCCESS
                    ? nullptr
                    : pixman_image_create_bits_no_clear(
                        PIXMAN_a8r8g8b8, allocW, allocH,
                        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(slot->pixels)),
                        cairo_image_surface_get_stride(slot->pixels));
  }
  slot->centreX = centreX;
  slot->centreY = centreY;
  slot->angle = angle;
  slot->scale = scale;
  slot->box = box;
  slot->areas = areas;
  slot->lastUse = turnedUses;

  bool ok = cairo_surface_status(slot->pixels) == CAIRO_STATUS_SUCCESS;
  if (ok)
  {
    const TurnSampling sampling = SamplingFor(TurnMatrix(sourceScale, centreX, centreY, angle, scale, box, source),
                                              0.5 * w, 0.5 * h);
    // Flushed before writing into its bytes directly; mark_dirty afterwards makes cairo reread
    // them.
    cairo_surface_flush(slot->pixels);
    unsigned char* data = cairo_image_surface_get_data(slot->pixels);
    const int stride = cairo_image_surface_get_stride(slot->pixels);
    // Each pixel once, however much the areas overlap.
    slot->regionOfAreas.Of(areas, slot->region);
    for (const pixman_box32_t& b : slot->region)
      TurnInto(sampling, slot->prepared, data, stride, b.x1 - static_cast<int>(box.L), b.y1 - static_cast<int>(box.T),
               b.x2 - static_cast<int>(box.L), b.y2 - static_cast<int>(box.T));
    cairo_surface_mark_dirty(slot->pixels);
  }
  if (ok) return slot;
  // Unusable: forgotten, so that the next call makes it anew.
  slot->angle = std::nan("");
  return nullptr;
}

void DrawingContext::BeginFrame(const std::vector<IRECT>& areas)
{
  // Overlapping areas become disjoint boxes, so each pixel is composed once.
  frameUnion.Of(areas, frameBoxes);
  pixman_region32_fini(&frameRegion);
  // inFrame stays false when pixman cannot build the region or when there is no back buffer, so
  // both Compose methods then refuse.
  inFrame = pixman_region32_init_rects(&frameRegion, frameBoxes.data(), static_cast<int>(frameBoxes.size())) &&
            backImage;
}

void DrawingContext::EndFrame()
{
  // Outside a frame nothing is done, so repeated calls are harmless.
  if (!inFrame) return;
  pixman_region32_fini(&frameRegion);
  // Left as a valid empty region for the next fini.
  pixman_region32_init(&frameRegion);
  frameBoxes.clear();
  inFrame = false;
}

bool DrawingContext::ComposePicture(const TurnedPicture& picture)
{
  if (!inFrame || !picture.image) return false;
  // No runs and not opaque: every pixel of the picture goes through OVER.
  const ComposeSource source{{reinterpret_cast<unsigned char*>(pixman_image_get_data(picture.image)),
                              pixman_image_get_stride(picture.image), pixman_image_get_width(picture.image),
                              pixman_image_get_height(picture.image)}};
  const int offsetX = static_cast<int>(picture.box.L);
  const int offsetY = static_cast<int>(picture.box.T);
  cairo_surface_flush(backBuffer);
  // Each of the picture's disjoint boxes is composed once; ComposeOver further clips it to the
  // frame's boxes and to both pictures.
  for (const pixman_box32_t& b : picture.region)
    ComposeOver(source, b.x1 - offsetX, b.y1 - offsetY, backPixels, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, frameBoxes);
  // The whole box is marked, a superset of the pixels written, so cairo drops any cached view of
  // them.
  cairo_surface_mark_dirty_rectangle(backBuffer, offsetX, offsetY, static_cast<int>(picture.box.W()),
                                     static_cast<int>(picture.box.H()));
  return true;
}

bool DrawingContext::ComposeImage(const APIBitmap& bitmap, int srcX, int srcY, int x, int y, int w, int h)
{
  if (!inFrame) return false;
  // An opaque bitmap is copied with its alpha forced to full; any other skips its all-zero pixels
  // through its visible runs.
  const ComposeSource source{bitmap.GetPixels(), bitmap.IsOpaque() ? nullptr : &bitmap.GetVisibleRuns(),
                             bitmap.IsOpaque()};
  cairo_surface_flush(backBuffer);
  ComposeOver(source, srcX, srcY, backPixels, x, y, w, h, frameBoxes);
  cairo_surface_mark_dirty_rectangle(backBuffer, x, y, w, h);
  return true;
}
