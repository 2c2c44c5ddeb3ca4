// The drawing operations of IGraphics on cairo.

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/graphics/APIBitmap.h"
#include "framework/graphics/DrawingContext.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/Utf8.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

cairo_operator_t OperatorFor(const IBlend* pBlend)
{
  if (!pBlend) return CAIRO_OPERATOR_OVER;
  switch (pBlend->mMethod)
  {
    case EBlend::Clobber: return CAIRO_OPERATOR_SOURCE;
    case EBlend::Add: return CAIRO_OPERATOR_ADD;
    case EBlend::Default: break;
  }
  return CAIRO_OPERATOR_OVER;
}

double WeightOf(const IBlend* pBlend) { return pBlend ? static_cast<double>(pBlend->mWeight) : 1.0; }

// Drawn over what is there at full weight: what the back end composes without cairo.
bool IsPlainOver(const IBlend* pBlend)
{
  return !pBlend || (pBlend->mMethod == EBlend::Default && pBlend->mWeight >= 1.f);
}

void SetSourceColor(cairo_t* cr, const IColor& color, const IBlend* pBlend)
{
  cairo_set_source_rgba(cr, color.R / 255.0, color.G / 255.0, color.B / 255.0, color.A / 255.0 * WeightOf(pBlend));
}

// A turn by an angle, its cosine and sine worked out once for the boxes of a picture.
struct Turn
{
  // No turn (most text) costs no cosine and sine; cos 0 and sin 0 are exactly 1 and 0.
  explicit Turn(double angleRad)
    : c(angleRad == 0.0 ? 1.0 : std::cos(angleRad)), s(angleRad == 0.0 ? 0.0 : std::sin(angleRad))
  {
  }
  double c;
  double s;
};

// Device-pixel box of a point rectangle turned about a centre. A corner lands at
// x = (cx + dx c) - dy s and y = (cy + dx s) + dy c; each rounded step grows with its term, so
// the extremes over the four corners come from the extremes of each term, the same numbers
// in a quarter of the products.
IRECT RotatedBox(const IRECT& r, float cx, float cy, const Turn& turn, float scale)
{
  const double c = turn.c;
  const double s = turn.s;
  const double dxL = r.L - cx;
  const double dxR = r.R - cx;
  const double dyT = r.T - cy;
  const double dyB = r.B - cy;
  auto ordered = [](double a, double b) { return a < b ? std::pair{a, b} : std::pair{b, a}; };
  const auto [xcLo, xcHi] = ordered(dxL * c, dxR * c);
  const auto [xsLo, xsHi] = ordered(dxL * s, dxR * s);
  const auto [ycLo, ycHi] = ordered(dyT * c, dyB * c);
  const auto [ysLo, ysHi] = ordered(dyT * s, dyB * s);
  const double minX = cx + xcLo - ysHi;
  const double maxX = cx + xcHi - ysLo;
  const double minY = cy + xsLo + ycLo;
  const double maxY = cy + xsHi + ycHi;
  return IRECT(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX),
               static_cast<float>(maxY))
    .GetScaledPixelAligned(scale);
}

// Paints the current source into the current path with the blend's weight.
void FillWithWeight(cairo_t* cr, const IBlend* pBlend)
{
  const double weight = WeightOf(pBlend);
  if (weight >= 1.0)
  {
    cairo_fill(cr);
  }
  else
  {
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, weight);
  }
}

struct TextPlacement
{
  IRECT rect;      // where the text's box lies, in points
  double baseline; // y of the baseline
};

TextPlacement PlaceExtents(const cairo_font_extents_t& fe, const cairo_text_extents_t& te, const IText& text,
                           const IRECT& bounds)
{
  const float w = static_cast<float>(te.x_advance);
  const float h = static_cast<float>(fe.ascent + fe.descent);
  float x = bounds.L;
  if (text.mAlign == EAlign::Center) x = bounds.MW() - 0.5f * w;
  if (text.mAlign == EAlign::Far) x = bounds.R - w;
  float y = bounds.T;
  if (text.mVAlign == EVAlign::Middle) y = bounds.MH() - 0.5f * h;
  if (text.mVAlign == EVAlign::Bottom) y = bounds.B - h;
  return {IRECT(x, y, x + w, y + h), y + fe.ascent};
}

// A text that cairo could not shape takes no width.
TextPlacement PlaceRun(cairo_scaled_font_t* font, const GlyphRuns::Run* run, const IText& text, const IRECT& bounds)
{
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font, &fe);
  return PlaceExtents(fe, run ? run->extents : cairo_text_extents_t{}, text, bounds);
}

TextPlacement PlaceText(cairo_t* cr, cairo_font_face_t* face, const IText& text, const char* str, const IRECT& bounds)
{
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, text.mSize);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, str, &te);
  return PlaceExtents(fe, te, text, bounds);
}
} // namespace

bool IGraphics::ShouldPaint(const IRECT& deviceArea, const IBlend* pBlend) const
{
  if (mMeasuring)
  {
    // One pixel more on each side for antialiased edges.
    if (deviceArea.Area() > 0.f) mMeasuredAreas.push_back(deviceArea.GetPadded(1.f));
    return false;
  }
  if (!mCtx->cr) return false;
  cairo_set_operator(mCtx->cr, OperatorFor(pBlend));
  return true;
}

void IGraphics::NoteOpaque(const IRECT& area, const IBlend* pBlend) const
{
  if (!mMeasuring || WeightOf(pBlend) < 1.0 || OperatorFor(pBlend) == CAIRO_OPERATOR_ADD) return;
  // Only whole pixels: antialiased edges let the pixels under them show through.
  const float s = GetTotalScale();
  const IRECT inner(std::ceil(area.L * s), std::ceil(area.T * s), std::floor(area.R * s), std::floor(area.B * s));
  if (inner.W() > 0.f && inner.H() > 0.f && inner.Area() > mMeasuredOpaque.Area()) mMeasuredOpaque = inner;
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* pBlend)
{
  const APIBitmap* api = bitmap.GetAPIBitmap();
  if (!api) return;
  frame = std::clamp(frame, 1, bitmap.N());
  const float fw = static_cast<float>(bitmap.FW());
  const float fh = static_cast<float>(bitmap.FH());
  const float srcX = bitmap.GetFramesAreHorizontal() ? fw * static_cast<float>(frame - 1) : 0.f;
  const float srcY = bitmap.GetFramesAreHorizontal() ? 0.f : fh * static_cast<float>(frame - 1);
  const float s = static_cast<float>(bitmap.GetScale());

  // Only the part of the frame that holds visible pixels, and only within bounds.
  const IRECT& box = api->GetContentBox();
  const IRECT content(box.L / s - srcX + bounds.L, box.T / s - srcY + bounds.T, box.R / s - srcX + bounds.L,
                      box.B / s - srcY + bounds.T);
  const IRECT dest = IRECT(bounds.L, bounds.T, bounds.L + std::min(fw, bounds.W()), bounds.T + std::min(fh, bounds.H()))
                       .Intersect(content);
  if (dest.Empty()) return;
  if (api->IsOpaque()) NoteOpaque(dest, pBlend);
  if (!ShouldPaint(dest.GetScaledPixelAligned(GetTotalScale()), pBlend)) return;
  if (IsPlainOver(pBlend) && s == GetTotalScale())
  {
    // One bitmap pixel to one device pixel, on whole pixels: a plain copy through the
    // frame's clip, without cairo's path and clip handling.
    const double x = static_cast<double>(dest.L) * s;
    const double y = static_cast<double>(dest.T) * s;
    const double r = static_cast<double>(dest.R) * s;
    const double b = static_cast<double>(dest.B) * s;
    const double tx = static_cast<double>(bounds.L - srcX) * s;
    const double ty = static_cast<double>(bounds.T - srcY) * s;
    auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) < 32767.0; };
    if (whole(x) && whole(y) && whole(r) && whole(b) && whole(tx) && whole(ty) &&
        mCtx->ComposeImage(*api, static_cast<int>(x - tx), static_cast<int>(y - ty), static_cast<int>(x),
                           static_cast<int>(y), static_cast<int>(r - x), static_cast<int>(b - y)))
      return;
  }
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  cairo_save(cr);
  cairo_rectangle(cr, dest.L, dest.T, dest.W(), dest.H());
  cairo_translate(cr, bounds.L - srcX, bounds.T - srcY);
  cairo_scale(cr, 1.0 / s, 1.0 / s);
  cairo_set_source_surface(cr, api->GetSurface(), 0.0, 0.0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  FillWithWeight(cr, pBlend);
  cairo_restore(cr);
}

const IGraphics::TurnedAreas& IGraphics::GetTurnedAreas(const APIBitmap& api, float centreX, float centreY,
                                                       double angle)
{
  // The needles of an editor, each in its place.
  constexpr size_t kMaxTurnedAreas = 8;
  TurnedAreas* entry = nullptr;
  for (TurnedAreas& t : mTurnedAreas)
    if (t.api == &api && t.centreX == centreX && t.centreY == centreY) entry = &t;
  if (!entry && mTurnedAreas.size() < kMaxTurnedAreas) entry = &mTurnedAreas.emplace_back();
  if (!entry)
  {
    entry = &mTurnedAreas[mNextTurnedAreas];
    mNextTurnedAreas = (mNextTurnedAreas + 1) % kMaxTurnedAreas;
  }
  if (entry->api == &api && entry->centreX == centreX && entry->centreY == centreY && entry->angle == angle &&
      entry->scale == GetTotalScale())
    return *entry;
  entry->api = &api;
  entry->centreX = centreX;
  entry->centreY = centreY;
  entry->angle = angle;
  entry->scale = GetTotalScale();

  const float s = static_cast<float>(api.GetScale());
  const float w = static_cast<float>(api.PixelWidth()) / s;
  const float h = static_cast<float>(api.PixelHeight()) / s;
  // The turned strips follow the picture's visible pixels; their common box would hold
  // mostly transparent corners. One pixel more on each side for the filter's reach. No strip
  // reaches beyond the box of the picture's middle line (bottom to top of what it shows)
  // widened by half its width: a needle dirties the pivot to the tip and no more.
  const IRECT& content = api.GetContentBox();
  const float halfWidth = std::max(std::abs(content.L / s - 0.5f * w), std::abs(content.R / s - 0.5f * w));
  const IRECT line(centreX, centreY + content.T / s - 0.5f * h, centreX, centreY + content.B / s - 0.5f * h);
  const Turn turn(angle * kPi / 180.0);
  const IRECT limit =
    RotatedBox(line, centreX, centreY, turn, GetTotalScale()).GetPadded(std::ceil(halfWidth * GetTotalScale()) + 1.f);
  entry->areas.clear();
  entry->box = IRECT();
  for (const IRECT& strip : api.GetContentStrips())
  {
    const IRECT r(strip.L / s - 0.5f * w + centreX, strip.T / s - 0.5f * h + centreY, strip.R / s - 0.5f * w + centreX,
                  strip.B / s - 0.5f * h + centreY);
    const IRECT device = RotatedBox(r, centreX, centreY, turn, GetTotalScale()).GetPadded(1.f).Intersect(limit);
    if (device.Area() <= 0.f) continue;
    entry->areas.push_back(device);
    entry->box = entry->box.Union(device);
  }
  return *entry;
}

void IGraphics::DrawRotatedBitmap(const IBitmap& bitmap, float destCentreX, float destCentreY, double angle,
                                  const IBlend* pBlend)
{
  const APIBitmap* api = bitmap.GetAPIBitmap();
  if (!api) return;
  const TurnedAreas& turned = GetTurnedAreas(*api, destCentreX, destCentreY, angle);
  const std::vector<IRECT>& areas = turned.areas;
  const IRECT& box = turned.box;
  if (areas.empty()) return;
  if (mMeasuring)
  {
    // The picture is put within these areas and nowhere else, and they already reach as far
    // as its filter does: no margin for antialiased edges, unlike a path's bounds.
    mMeasuredAreas.insert(mMeasuredAreas.end(), areas.begin(), areas.end());
    return;
  }
  if (!ShouldPaint(IRECT(), pBlend)) return;
  const DrawingContext::TurnedPicture* picture = mCtx->GetTurnedPicture(
    api->GetSurface(), api->GetScale(), destCentreX, destCentreY, angle * kPi / 180.0, GetTotalScale(), box, areas);
  if (!picture) return;
  if (IsPlainOver(pBlend) && mCtx->ComposePicture(*picture)) return;
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  for (const IRECT& a : areas) cairo_rectangle(cr, a.L, a.T, a.W(), a.H());
  cairo_clip(cr);
  cairo_set_source_surface(cr, picture->pixels, box.L, box.T);
  cairo_paint_with_alpha(cr, WeightOf(pBlend));
  cairo_restore(cr);
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (bounds.W() <= 0.f || bounds.H() <= 0.f) return;
  if (color.A >= 255) NoteOpaque(bounds, pBlend);
  const IRECT deviceBox = bounds.GetScaledPixelAligned(GetTotalScale());
  if (!ShouldPaint(deviceBox, pBlend)) return;
  // Nothing over or added to the pixels changes none (a text control's clear background).
  if (color.A == 0 && OperatorFor(pBlend) != CAIRO_OPERATOR_SOURCE) return;
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  SetSourceColor(cr, color, pBlend);
  cairo_rectangle(cr, bounds.L, bounds.T, bounds.W(), bounds.H());
  PaintPathInFrame(deviceBox, false);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend)
{
  if (bounds.W() <= 0.f || bounds.H() <= 0.f) return;
  const IRECT deviceBox = bounds.GetScaledPixelAligned(GetTotalScale());
  if (!ShouldPaint(deviceBox, pBlend)) return;
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  const double r = std::clamp(static_cast<double>(cornerRadius), 0.0, 0.5 * std::min(bounds.W(), bounds.H()));
  cairo_new_sub_path(cr);
  cairo_arc(cr, bounds.R - r, bounds.T + r, r, -0.5 * kPi, 0.0);
  cairo_arc(cr, bounds.R - r, bounds.B - r, r, 0.0, 0.5 * kPi);
  cairo_arc(cr, bounds.L + r, bounds.B - r, r, 0.5 * kPi, kPi);
  cairo_arc(cr, bounds.L + r, bounds.T + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
  SetSourceColor(cr, color, pBlend);
  PaintPathInFrame(deviceBox, false);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* pBlend)
{
  const IRECT box(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}), std::max({y1, y2, y3}));
  const IRECT deviceBox = box.GetScaledPixelAligned(GetTotalScale());
  if (!ShouldPaint(deviceBox, pBlend)) return;
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_line_to(cr, x3, y3);
  cairo_close_path(cr);
  SetSourceColor(cr, color, pBlend);
  PaintPathInFrame(deviceBox, false);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  const IRECT deviceBox = bounds.GetPadded(0.5f * thickness).GetScaledPixelAligned(GetTotalScale());
  if (!ShouldPaint(deviceBox, pBlend)) return;
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  cairo_set_line_width(cr, thickness);
  cairo_rectangle(cr, bounds.L, bounds.T, bounds.W(), bounds.H());
  SetSourceColor(cr, color, pBlend);
  PaintPathInFrame(deviceBox, true);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                         float thickness)
{
  const IRECT box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const IRECT deviceBox = box.GetPadded(0.5f * thickness).GetScaledPixelAligned(GetTotalScale());
  if (!ShouldPaint(deviceBox, pBlend)) return;
  ClipCairoToFrame();
  cairo_t* cr = mCtx->cr;
  cairo_set_line_width(cr, thickness);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  SetSourceColor(cr, color, pBlend);
  PaintPathInFrame(deviceBox, true);
}

namespace
{
// The text's run in its font at the given device scale; null when there is no such font or
// cairo cannot shape the text.
const GlyphRuns::Run* MeasuredRun(DrawingContext& ctx, const IText& text, const char* str, double scale,
                                  cairo_scaled_font_t*& font)
{
  cairo_font_face_t* face = ctx.GetFontFace(text.mFont);
  font = face ? ctx.GetScaledFont(face, text.mSize, scale) : nullptr;
  if (!font) return nullptr;
  std::string buffer;
  return ctx.glyphRuns.Get(font, ValidUtf8(str, buffer));
}
} // namespace

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
  cairo_scaled_font_t* font = nullptr;
  const GlyphRuns::Run* run = MeasuredRun(*mCtx, text, str, 1.0, font);
  if (!font)
  {
    bounds = IRECT(bounds.L, bounds.T, bounds.L, bounds.T);
    return 0.f;
  }
  const TextPlacement placed = PlaceRun(font, run, text, bounds);
  bounds = placed.rect;
  return placed.rect.W();
}

IRECT IGraphics::MeasureTextInk(const IText& text, const char* str, const IRECT& bounds) const
{
  // In the font drawn at the editor's scale, whose outlines are those of the pixels drawn.
  const double s = GetTotalScale();
  cairo_scaled_font_t* font = nullptr;
  const GlyphRuns::Run* run = MeasuredRun(*mCtx, text, str, s, font);
  if (!run || run->extents.width <= 0.0 || run->extents.height <= 0.0) return IRECT();
  const TextPlacement placed = PlaceRun(font, run, text, bounds);
  // The glyphs are drawn from their places rounded to whole device pixels, from the place as
  // cairo keeps it, in 1/256 of a pixel: a place just under a half pixel may round up.
  auto drawnAt = [s](double v) { return std::floor(std::nearbyint(v * s * 256.0) / 256.0 + 0.5) / s; };
  const cairo_text_extents_t& ink = run->extents;
  const float l = static_cast<float>(drawnAt(placed.rect.L) + ink.x_bearing);
  const float t = static_cast<float>(drawnAt(placed.baseline) + ink.y_bearing);
  return IRECT(l, t, l + static_cast<float>(ink.width), t + static_cast<float>(ink.height));
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend)
{
  cairo_font_face_t* face = mCtx->GetFontFace(text.mFont);
  if (!str || !*str || !face) return;
  const double rad = static_cast<double>(text.mAngle) * kPi / 180.0;
  // The text's extent is worked out only when it is asked for.
  IRECT area;
  if (mMeasuring)
  {
    IRECT r = bounds;
    MeasureText(text, str, r);
    area = RotatedBox(r, r.MW(), r.MH(), Turn(rad), GetTotalScale());
  }
  if (!ShouldPaint(area, pBlend)) return;
  std::string buffer;
  str = ValidUtf8(str, buffer);
  cairo_t* cr = mCtx->cr;
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (rad == 0.0 && ctm.xy == 0.0 && ctm.yx == 0.0 && ctm.xx == ctm.yy)
  {
    // Upright text in an evenly scaled context: the font and glyphs cairo_show_text would
    // make, kept from the text's last measurement or drawing.
    cairo_scaled_font_t* font = mCtx->GetScaledFont(face, text.mSize, ctm.xx);
    GlyphRuns::Run* run = font ? mCtx->glyphRuns.Get(font, str) : nullptr;
    if (!run) return;
    const TextPlacement placed = PlaceRun(font, run, text, bounds);
    // cairo_show_text starts where the path's current point is, which the path keeps in
    // 24.8 fixed point device units: the glyphs start from that point read back.
    double x = 0.0;
    double y = 0.0;
    cairo_move_to(cr, placed.rect.L, placed.baseline);
    cairo_get_current_point(cr, &x, &y);
    cairo_new_path(cr);
    GlyphRuns::Place(*run, x, y, mCtx->placedGlyphs);
    const IColor& c = text.mFGColor;
    const double alpha = c.A / 255.0 * WeightOf(pBlend);
    if (mCtx->inFrame && ctm.x0 == 0.0 && ctm.y0 == 0.0 && OperatorFor(pBlend) == CAIRO_OPERATOR_OVER)
    {
      cairo_surface_flush(mCtx->backBuffer);
      pixman_box32_t drawn;
      if (mCtx->glyphTiles.Compose(font, mCtx->placedGlyphs.data(), static_cast<int>(mCtx->placedGlyphs.size()),
                                   ctm.xx, c.R / 255.0, c.G / 255.0, c.B / 255.0, alpha, mCtx->backImage,
                                   &mCtx->frameRegion, drawn))
      {
        if (drawn.x2 > drawn.x1)
          cairo_surface_mark_dirty_rectangle(mCtx->backBuffer, drawn.x1, drawn.y1, drawn.x2 - drawn.x1,
                                             drawn.y2 - drawn.y1);
        return;
      }
    }
    ClipCairoToFrame();
    cairo_set_scaled_font(cr, font);
    SetSourceColor(cr, text.mFGColor, pBlend);
    cairo_show_glyphs(cr, mCtx->placedGlyphs.data(), static_cast<int>(mCtx->placedGlyphs.size()));
    return;
  }
  ClipCairoToFrame();
  cairo_save(cr);
  const TextPlacement placed = PlaceText(cr, face, text, str, bounds);
  if (rad != 0.0)
  {
    cairo_translate(cr, placed.rect.MW(), placed.rect.MH());
    cairo_rotate(cr, rad);
    cairo_translate(cr, -placed.rect.MW(), -placed.rect.MH());
  }
  SetSourceColor(cr, text.mFGColor, pBlend);
  cairo_move_to(cr, placed.rect.L, placed.baseline);
  cairo_show_text(cr, str);
  cairo_restore(cr);
}
