#pragma once

#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

// The pictures of the glyphs texts are drawn with, each made once by cairo, and texts put
// from them straight on the back buffer with pixman: what cairo does for a text, without its
// state, pattern and clip work on every text. The same pixels as cairo's own drawing of the
// same glyphs: each glyph is put at cairo's rounding of its device position, over the pixels
// there, through the back buffer's clip, with the source colour cairo would make.
// Lifecycle: owned by a drawing context, with the fonts it keeps glyphs of referenced (a
// font's address is their key). Main thread only.
class GlyphTiles
{
public:
  GlyphTiles();
  ~GlyphTiles();
  GlyphTiles(const GlyphTiles&) = delete;
  GlyphTiles& operator=(const GlyphTiles&) = delete;

  // Puts glyphs (user space of a context scaled by scale, no other transformation; font made
  // for that scale) in the colour (cairo's unpremultiplied components) over the pixels of
  // dest within clip (device pixels), and gives the device box of what it put (empty for
  // none); false when it cannot put them as cairo would (glyphs that overlap or lie near or
  // beyond the top left, a glyph it cannot picture, no memory), and then dest is unchanged.
  bool Compose(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count, double scale, double red,
               double green, double blue, double alpha, pixman_image_t* dest, pixman_region32_t* clip,
               pixman_box32_t& drawn);

private:
  struct Tile
  {
    unsigned long index;
    int originX; // the glyph's position within the picture
    int originY;
    int width; // 0: a glyph without pixels
    int height;
  };
  struct FontTiles
  {
    cairo_scaled_font_t* font = nullptr;
    bool usable = false; // outline glyphs in grey levels, whose pictures are alpha only
    std::vector<Tile> tiles;
    unsigned lastUse = 0;
  };

  // A colour as a source for pixman.
  struct Source
  {
    double color[4] = {-1.0, -1.0, -1.0, -1.0};
    pixman_image_t* image = nullptr;
    uint32_t pixel = 0; // what cairo paints the colour as
  };

  FontTiles* FontFor(cairo_scaled_font_t* font);
  // The tile of index and its glyph in the cache, made when not there; false when it cannot be.
  // Only while the cache is frozen.
  bool TileFor(FontTiles& f, unsigned long index, Tile& tile, const void*& glyph);
  bool MakeTile(const FontTiles& f, unsigned long index, Tile& tile, const void*& glyph);
  const Source* SourceFor(double red, double green, double blue, double alpha);
  // dest's pixels without its clip; null when pixman cannot make it.
  pixman_image_t* TargetFor(pixman_image_t* dest);

  pixman_glyph_cache_t* mCache = nullptr;
  std::vector<FontTiles> mFonts;
  unsigned mUses = 0;
  std::vector<pixman_glyph_t> mPlaced;
  std::vector<pixman_box32_t> mBoxes;
  std::vector<unsigned char> mPixels; // a glyph's picture while it is made
  std::vector<uint32_t> mTrimmed;     // and within its box
  // The last colours (a readout turns to its warning colour and back).
  static constexpr int kSources = 4;
  Source mSources[kSources];
  int mNextSource = 0;
  cairo_surface_t* mColorPixel = nullptr;
  // The last destination's pixels, clipped only where a text reaches past the clip's edge:
  // most texts lie within one of its rectangles, and pixman would clip every glyph through
  // all of them.
  pixman_image_t* mTarget = nullptr;
  pixman_region32_t mReduced;
};
