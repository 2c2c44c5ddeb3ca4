#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

// Texts shaped into glyphs, kept for the next measurement or drawing of the same text in the
// same scaled font: a changed readout is measured to fit its box, measured for the area it
// dirties and drawn, and cairo would shape it anew each time. A run is keyed by the scaled
// font (referenced while the run is kept, so that no freed font's address comes back as a
// key) and the text: another text, face, size or scale is another run.
// Lifecycle: owned by a drawing context. Main thread only.
class GlyphRuns
{
public:
  struct Glyph
  {
    unsigned long index;
    double advanceX; // user space, as cairo lays the next glyph after it
    double advanceY;
  };
  struct Run
  {
    cairo_scaled_font_t* font = nullptr;
    std::string text;
    size_t textHash = 0; // of text, tried before the text itself
    std::vector<Glyph> glyphs;
    bool advanced = false;          // the glyphs' advances are known: the run was placed
    cairo_text_extents_t extents{}; // what cairo_text_extents gives for the text
    unsigned lastUse = 0;
  };

  GlyphRuns() = default;
  ~GlyphRuns();
  GlyphRuns(const GlyphRuns&) = delete;
  GlyphRuns& operator=(const GlyphRuns&) = delete;

  // The run of utf8 (valid UTF-8) in font; null when cairo cannot shape it. Valid until the
  // next call.
  Run* Get(cairo_scaled_font_t* font, const char* utf8);
  // run's glyphs with the first at (x, y) in user space: where cairo_show_text from that
  // current point puts them, to the last bit. The advances are asked of cairo the first time:
  // most runs are only measured (sizes tried while fitting, the measuring font at scale 2).
  static void Place(Run& run, double x, double y, std::vector<cairo_glyph_t>& placed);

private:
  std::vector<Run> mRuns;
  std::vector<cairo_glyph_t> mShaped; // cairo's output, kept so that shaping allocates nothing
  unsigned mUses = 0;
};
