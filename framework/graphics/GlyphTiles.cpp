#include "framework/graphics/GlyphTiles.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Fonts whose glyphs are kept: the editor's text styles at their fitted sizes and scales.
constexpr size_t kMaxFonts = 16;
// Texts longer than this are left to cairo rather than tested glyph by glyph for overlap.
constexpr int kMaxGlyphs = 64;
// Device positions from 1 on round half up in every cairo, whether it rounds by floor(x + 0.5)
// or by lround; nearer the top left, or past the largest pixel, they are left to cairo.
constexpr double kFirstPosition = 1.0;
constexpr double kLastPosition = 1 << 20;
// A glyph's picture is made with this many pixels around its outline's box, more than
// antialiasing and the rounding of its place can add.
constexpr int kMargin = 4;
constexpr int kLargestGlyph = 2048;

void* KeyOf(unsigned long index) { return reinterpret_cast<void*>(static_cast<uintptr_t>(index)); }

// Outline glyphs in grey levels: a colour font's glyphs carry colours that an alpha picture
// loses.
bool HasAlphaGlyphs(cairo_scaled_font_t* font)
{
  if (cairo_scaled_font_get_type(font) != CAIRO_FONT_TYPE_FT) return false;
  FT_Face face = cairo_ft_scaled_font_lock_face(font);
  const bool alpha = face && FT_IS_SCALABLE(face) && !FT_HAS_COLOR(face);
  cairo_ft_scaled_font_unlock_face(font);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_get_font_options(font, options);
  const bool grey = cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_GRAY;
  cairo_font_options_destroy(options);
  return alpha && grey;
}
} // namespace

GlyphTiles::GlyphTiles() : mCache(pixman_glyph_cache_create()) { pixman_region32_init(&mReduced); }

GlyphTiles::~GlyphTiles()
{
  if (mCache) pixman_glyph_cache_destroy(mCache);
  for (FontTiles& f : mFonts) cairo_scaled_font_destroy(f.font);
  for (const Source& source : mSources)
    if (source.image) pixman_image_unref(source.image);
  if (mColorPixel) cairo_surface_destroy(mColorPixel);
  if (mTarget) pixman_image_unref(mTarget);
  pixman_region32_fini(&mReduced);
}

bool GlyphTiles::Compose(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count, double scale, double red,
                         double green, double blue, double alpha, pixman_image_t* dest, pixman_region32_t* clip,
                         pixman_box32_t& drawn)
{
  drawn = {0, 0, 0, 0};
  if (!mCache || count > kMaxGlyphs) return false;
  FontTiles* f = FontFor(font);
  const Source* source = SourceFor(red, green, blue, alpha);
  pixman_image_t* target = TargetFor(dest);
  if (!f || !f->usable || !source || !target) return false;
  pixman_glyph_cache_freeze(mCache);
  mPlaced.clear();
  mBoxes.clear();
  bool ok = true;
  for (int i = 0; i < count && ok; ++i)
  {
    // The device position as cairo transforms a glyph's place by an even scale, rounded to
    // the pixel cairo puts the glyph's origin on.
    const double x = scale * glyphs[i].x;
    const double y = scale * glyphs[i].y;
    Tile tile{};
    const void* glyph = nullptr;
    ok = x >= kFirstPosition && y >= kFirstPosition && x < kLastPosition && y < kLastPosition &&
         TileFor(*f, glyphs[i].index, tile, glyph);
    if (!ok || tile.width == 0) continue;
    const int px = static_cast<int>(std::floor(x + 0.5));
    const int py = static_cast<int>(std::floor(y + 0.5));
    const pixman_box32_t box{px - tile.originX, py - tile.originY, px - tile.originX + tile.width,
                             py - tile.originY + tile.height};
    // Glyphs that share pixels are summed in a mask before they are put; here each would be
    // put over the other.
    for (const pixman_box32_t& b : mBoxes)
      ok = ok && (b.x2 <= box.x1 || box.x2 <= b.x1 || b.y2 <= box.y1 || box.y2 <= b.y1);
    mBoxes.push_back(box);
    mPlaced.push_back({px, py, glyph});
  }
  pixman_box32_t box{0, 0, 0, 0};
  if (!mBoxes.empty())
  {
    box = mBoxes.front();
    for (const pixman_box32_t& b : mBoxes)
      box = {std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2), std::max(box.y2, b.y2)};
  }
  const pixman_region_overlap_t within =
    mPlaced.empty() ? PIXMAN_REGION_OUT : pixman_region32_contains_rectangle(clip, &box);
  if (within == PIXMAN_REGION_PART)
  {
    pixman_region32_fini(&mReduced);
    pixman_region32_init_rect(&mReduced, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                              static_cast<unsigned>(box.y2 - box.y1));
    ok = ok && pixman_region32_intersect(&mReduced, &mReduced, clip) &&
         pixman_image_set_clip_region32(target, &mReduced);
  }
  if (ok && source->pixel != 0 && within != PIXMAN_REGION_OUT)
  {
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, source->image, target, 0, 0, 0, 0, mCache,
                                    static_cast<int>(mPlaced.size()), mPlaced.data());
    drawn = box;
  }
  if (within == PIXMAN_REGION_PART) pixman_image_set_clip_region32(target, nullptr);
  pixman_glyph_cache_thaw(mCache);
  return ok;
}

GlyphTiles::FontTiles* GlyphTiles::FontFor(cairo_scaled_font_t* font)
{
  ++mUses;
  for (FontTiles& f : mFonts)
  {
    if (f.font != font) continue;
    f.lastUse = mUses;
    return &f;
  }
  FontTiles* slot = nullptr;
  if (mFonts.size() < kMaxFonts)
  {
    slot = &mFonts.emplace_back();
  }
  else
  {
    for (FontTiles& f : mFonts)
      if (!slot || f.lastUse < slot->lastUse) slot = &f;
    // Its glyphs go with it: the address of a font let go may come back as another font's.
    for (const Tile& t : slot->tiles)
      if (t.width > 0) pixman_glyph_cache_remove(mCache, slot->font, KeyOf(t.index));
    cairo_scaled_font_destroy(slot->font);
  }
  slot->font = cairo_scaled_font_reference(font);
  slot->usable = HasAlphaGlyphs(font);
  slot->tiles.clear();
  slot->lastUse = mUses;
  return slot;
}

bool GlyphTiles::TileFor(FontTiles& f, unsigned long index, Tile& tile, const void*& glyph)
{
  auto kept = std::find_if(f.tiles.begin(), f.tiles.end(), [index](const Tile& t) { return t.index == index; });
  if (kept != f.tiles.end())
  {
    tile = *kept;
    glyph = tile.width > 0 ? pixman_glyph_cache_lookup(mCache, f.font, KeyOf(index)) : nullptr;
    if (tile.width == 0 || glyph) return true;
    // Let go by the cache when it grew too large: made again.
    f.tiles.erase(kept);
  }
  if (!MakeTile(f, index, tile, glyph)) return false;
  f.tiles.push_back(tile);
  return true;
}

bool GlyphTiles::MakeTile(const FontTiles& f, unsigned long index, Tile& tile, const void*& glyph)
{
  cairo_glyph_t alone{index, 0.0, 0.0};
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(f.font, &alone, 1, &e);
  cairo_matrix_t ctm;
  cairo_scaled_font_get_ctm(f.font, &ctm);
  if (ctm.xy != 0.0 || ctm.yx != 0.0 || ctm.xx != ctm.yy || !(ctm.xx > 0.0)) return false;
  const double s = ctm.xx;
  const int left = static_cast<int>(std::floor(e.x_bearing * s)) - kMargin;
  const int top = static_cast<int>(std::floor(e.y_bearing * s)) - kMargin;
  const int width = static_cast<int>(std::ceil(e.width * s)) + 2 * kMargin + 1;
  const int height = static_cast<int>(std::ceil(e.height * s)) + 2 * kMargin + 1;
  if (width > kLargestGlyph || height > kLargestGlyph) return false;

  // The glyph drawn alone by cairo, its origin on the whole pixel (-left, -top), where it
  // comes out as on any other whole pixel.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
  mPixels.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(mPixels.data(), CAIRO_FORMAT_A8, width, height, stride);
  cairo_surface_set_device_offset(surface, -left, -top);
  cairo_t* cr = cairo_create(surface);
  cairo_set_matrix(cr, &ctm);
  cairo_set_scaled_font(cr, f.font);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_show_glyphs(cr, &alone, 1);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  if (!drawn) return false;

  int x1 = width, y1 = height, x2 = 0, y2 = 0;
  for (int y = 0; y < height; ++y)
  {
    const unsigned char* row = mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x)
    {
      if (!row[x]) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x + 1);
      y1 = std::min(y1, y);
      y2 = std::max(y2, y + 1);
    }
  }
  tile = {index, 0, 0, 0, 0};
  glyph = nullptr;
  if (x2 <= x1) return true;
  // A picture that reaches the edge may have lost pixels beyond it.
  if (x1 == 0 || y1 == 0 || x2 == width || y2 == height) return false;
  tile = {index, -left - x1, -top - y1, x2 - x1, y2 - y1};
  const int trimmedStride = (tile.width + 3) & ~3;
  mTrimmed.assign(static_cast<size_t>(trimmedStride / 4) * static_cast<size_t>(tile.height), 0u);
  for (int y = 0; y < tile.height; ++y)
    std::memcpy(reinterpret_cast<unsigned char*>(mTrimmed.data()) + static_cast<size_t>(y) * trimmedStride,
                mPixels.data() + static_cast<size_t>(y + y1) * static_cast<size_t>(stride) + x1,
                static_cast<size_t>(tile.width));
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, tile.width, tile.height, mTrimmed.data(), trimmedStride);
  if (!image) return false;
  // The cache keeps a copy.
  glyph = pixman_glyph_cache_insert(mCache, f.font, KeyOf(index), tile.originX, tile.originY, image);
  pixman_image_unref(image);
  return glyph != nullptr;
}

pixman_image_t* GlyphTiles::TargetFor(pixman_image_t* dest)
{
  uint32_t* bits = pixman_image_get_data(dest);
  const int width = pixman_image_get_width(dest);
  const int height = pixman_image_get_height(dest);
  const int stride = pixman_image_get_stride(dest);
  if (mTarget && pixman_image_get_data(mTarget) == bits && pixman_image_get_width(mTarget) == width &&
      pixman_image_get_height(mTarget) == height && pixman_image_get_stride(mTarget) == stride &&
      pixman_image_get_format(mTarget) == pixman_image_get_format(dest))
    return mTarget;
  if (mTarget) pixman_image_unref(mTarget);
  mTarget = pixman_image_create_bits_no_clear(pixman_image_get_format(dest), width, height, bits, stride);
  return mTarget;
}

const GlyphTiles::Source* GlyphTiles::SourceFor(double red, double green, double blue, double alpha)
{
  for (const Source& source : mSources)
    if (source.image && source.color[0] == red && source.color[1] == green && source.color[2] == blue &&
        source.color[3] == alpha)
      return &source;
  // The pixel cairo paints the colour as is the one it composes text with: its premultiplied
  // components, rounded its way.
  if (!mColorPixel) mColorPixel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(mColorPixel);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, red, green, blue, alpha);
  cairo_paint(cr);
  const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(mColorPixel);
  if (!painted || cairo_surface_status(mColorPixel) != CAIRO_STATUS_SUCCESS) return nullptr;
  uint32_t pixel = 0;
  std::memcpy(&pixel, cairo_image_surface_get_data(mColorPixel), sizeof pixel);
  auto wide = [](uint32_t c) { return static_cast<uint16_t>((c & 0xFFu) * 0x101u); };
  const pixman_color_t color{wide(pixel >> 16), wide(pixel >> 8), wide(pixel), wide(pixel >> 24)};
  pixman_image_t* image = pixman_image_create_solid_fill(&color);
  if (!image) return nullptr;
  Source& source = mSources[mNextSource];
  mNextSource = (mNextSource + 1) % kSources;
  if (source.image) pixman_image_unref(source.image);
  source = {{red, green, blue, alpha}, image, pixel};
  return &source;
}
