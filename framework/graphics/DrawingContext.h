#pragma once

#include <cairo.h>
#include <pixman.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/BilinearTurn.h"
#include "framework/graphics/BoxUnion.h"
#include "framework/graphics/Compositor.h"
#include "framework/graphics/GlyphRuns.h"
#include "framework/graphics/GlyphTiles.h"
#include "framework/types/IGraphicsStructs.h"

class APIBitmap;
class BitmapFile;

// The cairo state behind a graphics object. Internal to the graphics layer and its back ends.
struct DrawingContext
{
  DrawingContext();
  ~DrawingContext();
  DrawingContext(const DrawingContext&) = delete;
  DrawingContext& operator=(const DrawingContext&) = delete;

  // Makes the back buffer, in pixels given by the caller when data is not null (rows of
  // stride bytes, kept alive by the caller until DestroyBackBuffer); false (and nothing
  // made) when cairo cannot.
  bool CreateBackBuffer(int widthPx, int heightPx, unsigned char* data = nullptr, int stride = 0);
  void DestroyBackBuffer();
  // The font face for a font id; another loaded face when the id was not loaded; null when
  // no font was loaded (the system's fonts are never searched).
  cairo_font_face_t* GetFontFace(const std::string& fontID) const;
  // The font that a context scaled by scale (1: the measuring context) uses for face at
  // size, kept for the next measurement or drawing of the same text style (a readout is
  // measured several times a frame); null when cairo cannot make it.
  cairo_scaled_font_t* GetScaledFont(cairo_font_face_t* face, double size, double scale);

  // The window's pixels in device units, premultiplied ARGB; null without a drawing context.
  cairo_surface_t* backBuffer = nullptr;
  cairo_t* cr = nullptr;
  // The same pixels for compositing without cairo: for pixman (without a clip; null without
  // a back buffer) and for the compositor (no data without a back buffer).
  pixman_image_t* backImage = nullptr;
  PixelRows backPixels;
  // While a frame is painted: the pixels it may change (device pixels), what cairo's clip
  // holds, as disjoint boxes and as a region for pixman. Outside a frame nothing is
  // composited past cairo.
  void BeginFrame(const std::vector<IRECT>& areas);
  void EndFrame();
  bool inFrame = false;
  std::vector<pixman_box32_t> frameBoxes;
  BoxUnion frameUnion; // makes frameBoxes
  pixman_region32_t frameRegion;

  // A 1 x 1 surface for measuring text when no back buffer exists.
  cairo_surface_t* scratchSurface = nullptr;
  cairo_t* scratch = nullptr;
  cairo_font_options_t* fontOptions = nullptr;
  std::map<std::string, cairo_font_face_t*> fonts;
  struct ScaledFont
  {
    cairo_font_face_t* face; // referenced by font
    double size;
    double scale;
    cairo_scaled_font_t* font;
  };
  std::vector<ScaledFont> scaledFonts;
  GlyphRuns glyphRuns;
  GlyphTiles glyphTiles; // put on the back buffer only within a frame, through its areas
  std::vector<cairo_glyph_t> placedGlyphs; // a run's glyphs where they are drawn
  // Loaded bitmap files by name and pixel scale ("name@2"), null where the file is missing;
  // those drawn hold their pixels until the graphics object goes.
  std::map<std::string, std::shared_ptr<BitmapFile>> bitmaps;

  // A bitmap turned once for a place, angle and scale, in device pixels, and only within the
  // areas that hold its visible pixels. Put on the back buffer without a transformation, a
  // turned picture comes out the same whatever part of it is repainted (pixman turning it
  // anew under each clip would sample its edges differently).
  struct TurnedPicture
  {
    cairo_surface_t* source = nullptr; // the bitmap's surface, referenced while held here
    float centreX = 0.f;
    float centreY = 0.f;
    double angle = 0.0;
    float scale = 0.f;
    IRECT box;                          // where it goes, device pixels
    std::vector<IRECT> areas;           // the parts of box that hold pixels, device pixels
    std::vector<pixman_box32_t> region; // the same parts without overlaps
    cairo_surface_t* pixels = nullptr;  // at least box's size; reused for the next angle
    pixman_image_t* image = nullptr;    // the same pixels
    TurnSource prepared;                // source made ready for turning
    BoxUnion regionOfAreas;             // makes region
    unsigned lastUse = 0;
  };
  // The picture of source (sourceScale pixels a point, turned by angle radians about its
  // centre placed at (centreX, centreY) points, at scale) within areas (device pixels, box
  // their common box); made when not held, null when cairo cannot.
  const TurnedPicture* GetTurnedPicture(cairo_surface_t* source, int sourceScale, float centreX, float centreY,
                                        double angle, float scale, const IRECT& box, const std::vector<IRECT>& areas);
  std::vector<TurnedPicture> turned;
  unsigned turnedUses = 0;
  // Puts picture over what is on the back buffer within its areas and the frame's, each
  // pixel once, as cairo would through a clip to both; false when it cannot (outside a
  // frame), and then nothing is drawn.
  bool ComposePicture(const TurnedPicture& picture);
  // Puts the pixels of bitmap from (srcX, srcY) over the back buffer's rectangle at (x, y),
  // w x h device pixels, within the frame's areas, as cairo would through its clip; false
  // when it cannot (outside a frame), and then nothing is drawn.
  bool ComposeImage(const APIBitmap& bitmap, int srcX, int srcY, int x, int y, int w, int h);
};
