// The redraw of what is dirty: the areas that changed, the controls that cover them, one
// present per frame.

#include <algorithm>

#include "framework/graphics/DirtyAreas.h"
#include "framework/graphics/DrawingContext.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"

namespace
{
// A frame's areas are merged down to this many rectangles: each is one clip box and one
// put of pixels to the window, and a few more pixels cost less than many small requests.
constexpr size_t kMaxFrameAreas = 96;
// Empty space (square points) a join of two of a control's areas may add.
constexpr float kJoinSlackPoints = 16.f * 16.f;

bool Covers(const IRECT& outer, const IRECT& inner)
{
  return outer.Area() > 0.f && outer.L <= inner.L && outer.T <= inner.T && outer.R >= inner.R && outer.B >= inner.B;
}

// For rectangles known to hold pixels (a frame's areas, a control's painted areas and their
// box): the overlap alone, in the loops that pair every painted control with every area.
bool Overlap(const IRECT& a, const IRECT& b) { return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B; }

bool AnyOverlaps(const std::vector<IRECT>& areas, const IRECT& r)
{
  return std::any_of(areas.begin(), areas.end(), [&r](const IRECT& a) { return Overlap(a, r); });
}
} // namespace

template <typename F>
void IGraphics::ForEachInDrawOrder(F&& f) const
{
  for (const auto& c : mControls) f(*c);
  if (mCornerResizer) f(*mCornerResizer);
  if (mTextEntryControl) f(*mTextEntryControl);
  if (mPopupMenuControl) f(*mPopupMenuControl);
  if (mMessageBoxControl) f(*mMessageBoxControl);
}

std::vector<IControl*> IGraphics::DrawOrder() const
{
  std::vector<IControl*> order;
  ForEachInDrawOrder([&order](IControl& c) { order.push_back(&c); });
  return order;
}

void IGraphics::MeasurePaintedAreas(IControl& control)
{
  mMeasuredAreas.clear();
  mMeasuredOpaque = IRECT();
  if (!control.IsHidden())
  {
    mMeasuring = true;
    control.Draw(*this);
    mMeasuring = false;
  }
  const IRECT window(0.f, 0.f, static_cast<float>(WindowWidthPx()), static_cast<float>(WindowHeightPx()));
  for (IRECT& a : mMeasuredAreas) a = a.Intersect(window);
  // A needle's strips follow it along its length: joined where that adds little empty space,
  // the frame's merge and the tests of what each control touches see a few rectangles per
  // control instead of dozens, and each clip and composite of a frame walks fewer boxes. A
  // rectangle less saves more than drawing 16 x 16 points more costs (measured with the
  // graphics benchmark's instruction counts at scale 1 and 2).
  const float s = GetTotalScale();
  JoinNeighbourAreas(mMeasuredAreas, kJoinSlackPoints * s * s);
  IRECT bounds;
  for (const IRECT& a : mMeasuredAreas) bounds = bounds.Union(a);
  // The swap hands the control's old list back as the next measurement's space.
  control.mPaintedAreas.swap(mMeasuredAreas);
  control.mPaintedBounds = bounds;
  control.mOpaqueArea = mMeasuredOpaque.Intersect(window);
}

void IGraphics::ForgetPaintedAreas(IControl& control)
{
  control.mPaintedAreas.clear();
  control.mPaintedBounds = IRECT();
  control.mOpaqueArea = IRECT();
}

void IGraphics::InvalidateArea(const IRECT& bounds)
{
  const IRECT window(0.f, 0.f, static_cast<float>(WindowWidthPx()), static_cast<float>(WindowHeightPx()));
  const IRECT area = bounds.GetScaledPixelAligned(GetTotalScale()).GetPadded(1.f).Intersect(window);
  if (!area.Empty()) mInvalidAreas.push_back(area);
}

void IGraphics::MeasureDirty(IControl& control)
{
  mFrameAreas.insert(mFrameAreas.end(), control.mPaintedAreas.begin(), control.mPaintedAreas.end());
  MeasurePaintedAreas(control);
  mFrameAreas.insert(mFrameAreas.end(), control.mPaintedAreas.begin(), control.mPaintedAreas.end());
  control.ClearDirty();
}

void IGraphics::CollectPaintedControls()
{
  mFrameOrder.clear();
  ForEachInDrawOrder([this](IControl& c) {
    if (!c.mPaintedAreas.empty()) mFrameOrder.push_back(&c);
  });
}

bool IGraphics::Draw()
{
  mFrameAreas.swap(mInvalidAreas);
  mInvalidAreas.clear();
  // Most of an editor's controls are hidden (other themes and layouts) or do not change: a
  // frame measures the controls that became dirty and paints from the list of those that
  // have painted something, and walks over every control only when that list may no longer
  // hold. Controls made dirty while others are measured wait for the next frame.
  if (mControlsChanged)
  {
    mControlsChanged = false;
    mDirtyControls.clear();
    ForEachInDrawOrder([this](IControl& c) {
      if (c.mDirty) MeasureDirty(c);
    });
    CollectPaintedControls();
  }
  else
  {
    mMeasureQueue.swap(mDirtyControls);
    bool paintedChanged = false;
    for (IControl* c : mMeasureQueue)
    {
      // Cleared by someone else since, or listed twice.
      if (!c->mDirty) continue;
      const bool painted = !c->mPaintedAreas.empty();
      MeasureDirty(*c);
      paintedChanged = paintedChanged || painted == c->mPaintedAreas.empty();
    }
    mMeasureQueue.clear();
    if (paintedChanged) CollectPaintedControls();
  }
  MergeDirtyAreas(mFrameAreas, kMaxFrameAreas);
  if (mFrameAreas.empty() || !mCtx->cr) return false;
  PaintFrame();
  return true;
}

void IGraphics::PaintFrame()
{
  // Where a control hides an area fully, nothing under it needs drawing, not even the clear.
  // Few controls hide anything (the faces, the panel): only they are tried for each area.
  const int nControls = static_cast<int>(mFrameOrder.size());
  IRECT frameBox;
  for (const IRECT& a : mFrameAreas) frameBox = frameBox.Union(a);
  mFrameCovers.clear();
  for (int i = 0; i < nControls; ++i)
  {
    const IControl* c = mFrameOrder[static_cast<size_t>(i)];
    if (!c->IsHidden() && c->mOpaqueArea.Intersects(frameBox)) mFrameCovers.push_back(i);
  }
  mFrameStart.assign(mFrameAreas.size(), -1);
  for (size_t k = 0; k < mFrameAreas.size(); ++k)
  {
    for (auto it = mFrameCovers.rbegin(); it != mFrameCovers.rend(); ++it)
    {
      if (!Covers(mFrameOrder[static_cast<size_t>(*it)]->mOpaqueArea, mFrameAreas[k])) continue;
      mFrameStart[k] = *it;
      break;
    }
  }

  cairo_t* cr = mCtx->cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  mCairoClipPending = true;
  mCtx->BeginFrame(mFrameAreas);
  bool clear = false;
  for (size_t k = 0; k < mFrameAreas.size(); ++k)
  {
    if (mFrameStart[k] >= 0) continue;
    const IRECT& a = mFrameAreas[k];
    cairo_rectangle(cr, a.L, a.T, a.W(), a.H());
    clear = true;
  }
  if (clear)
  {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_fill(cr);
  }
  cairo_scale(cr, GetTotalScale(), GetTotalScale());
  for (int i = 0; i < nControls; ++i)
  {
    IControl* c = mFrameOrder[static_cast<size_t>(i)];
    // Most controls lie away from everything the frame paints: one test answers them.
    if (c->IsHidden() || !Overlap(c->mPaintedBounds, frameBox)) continue;
    bool touched = false;
    for (size_t k = 0; k < mFrameAreas.size() && !touched; ++k)
    {
      const IRECT& a = mFrameAreas[k];
      touched = mFrameStart[k] <= i && Overlap(a, c->mPaintedBounds) && AnyOverlaps(c->mPaintedAreas, a);
    }
    if (touched) c->Draw(*this);
  }
  DrawTooltip();
  mCairoClipPending = false;
  mCtx->EndFrame();
  cairo_restore(cr);
  cairo_surface_flush(mCtx->backBuffer);
  PresentAreas(mFrameAreas);
}

void IGraphics::ClipCairoToFrame()
{
  if (!mCairoClipPending) return;
  mCairoClipPending = false;
  // The clip belongs to the frame's level of cairo's state, which the drawing operations
  // save and restore around their own changes: they ask for it before their first save.
  cairo_t* cr = mCtx->cr;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  for (const IRECT& a : mFrameAreas) cairo_rectangle(cr, a.L, a.T, a.W(), a.H());
  cairo_clip(cr);
  cairo_set_matrix(cr, &m);
}

void IGraphics::PaintPathInFrame(const IRECT& deviceBox, bool stroke)
{
  cairo_t* cr = mCtx->cr;
  auto reaches = [&deviceBox](const pixman_box32_t& b) {
    return b.x1 < deviceBox.R && deviceBox.L < b.x2 && b.y1 < deviceBox.B && deviceBox.T < b.y2;
  };
  const std::vector<pixman_box32_t>& boxes = mCtx->frameBoxes;
  if (boxes.size() <= 1)
  {
    stroke ? cairo_stroke(cr) : cairo_fill(cr);
    return;
  }
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  for (const pixman_box32_t& b : boxes)
  {
    if (!reaches(b)) continue;
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
    cairo_append_path(cr, path);
    stroke ? cairo_stroke(cr) : cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_path_destroy(path);
}

void IGraphics::DrawTooltip()
{
  if (mShownTooltip.empty()) return;
  const IText style = TooltipStyle();
  FillRect(IColor(255, 255, 255, 225), mTooltipArea);
  DrawRect(COLOR_GRAY, mTooltipArea);
  float top = mTooltipArea.T + 3.f;
  for (const std::string& line : mTooltipLines)
  {
    DrawText(style, line.c_str(), IRECT(mTooltipArea.L + 4.f, top, mTooltipArea.R - 4.f, top + mTooltipLineHeight));
    top += mTooltipLineHeight;
  }
}
