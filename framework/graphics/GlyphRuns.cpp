#include "framework/graphics/GlyphRuns.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace
{
// Every text a frame measures and draws, with the sizes fitting tries: a few readouts, their
// fitted sizes, the scale's font beside the measuring one.
constexpr size_t kMaxRuns = 32;
} // namespace

GlyphRuns::~GlyphRuns()
{
  for (Run& r : mRuns) cairo_scaled_font_destroy(r.font);
}

GlyphRuns::Run* GlyphRuns::Get(cairo_scaled_font_t* font, const char* utf8)
{
  ++mUses;
  const std::string_view text(utf8);
  const size_t hash = std::hash<std::string_view>{}(text);
  for (Run& r : mRuns)
  {
    if (r.font == font && r.textHash == hash && r.text == text)
    {
      r.lastUse = mUses;
      return &r;
    }
  }
  // Glyphs are never more than the bytes of the text.
  const size_t length = text.size();
  mShaped.resize(std::max<size_t>(length, 1));
  cairo_glyph_t* shaped = mShaped.data();
  int count = static_cast<int>(mShaped.size());
  // From the origin, as cairo_text_extents shapes a text.
  if (cairo_scaled_font_text_to_glyphs(font, 0.0, 0.0, utf8, static_cast<int>(length), &shaped, &count, nullptr,
                                       nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return nullptr;

  Run* slot = nullptr;
  if (mRuns.size() < kMaxRuns)
    slot = &mRuns.emplace_back();
  else
    for (Run& r : mRuns)
      if (!slot || r.lastUse < slot->lastUse) slot = &r;
  cairo_scaled_font_reference(font);
  if (slot->font) cairo_scaled_font_destroy(slot->font);
  slot->font = font;
  slot->text.assign(text);
  slot->textHash = hash;
  slot->lastUse = mUses;
  cairo_scaled_font_glyph_extents(font, shaped, count, &slot->extents);
  slot->glyphs.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) slot->glyphs[static_cast<size_t>(i)] = {shaped[i].index, 0.0, 0.0};
  slot->advanced = false;
  if (shaped != mShaped.data()) cairo_glyph_free(shaped);
  return slot;
}

void GlyphRuns::Place(Run& run, double x, double y, std::vector<cairo_glyph_t>& placed)
{
  if (!run.advanced)
  {
    for (Glyph& g : run.glyphs)
    {
      // A glyph alone at the origin: its extents' advance is its own advance, exactly.
      cairo_glyph_t alone{g.index, 0.0, 0.0};
      cairo_text_extents_t e;
      cairo_scaled_font_glyph_extents(run.font, &alone, 1, &e);
      g.advanceX = e.x_advance;
      g.advanceY = e.y_advance;
    }
    run.advanced = true;
  }
  // Each position is the last one plus an advance, summed in the order cairo sums them.
  placed.resize(run.glyphs.size());
  for (size_t i = 0; i < run.glyphs.size(); ++i)
  {
    placed[i] = {run.glyphs[i].index, x, y};
    x += run.glyphs[i].advanceX;
    y += run.glyphs[i].advanceY;
  }
}
