/*
 * Turns pointer drags and wheel notches into a knob's normalized value: a press records the
 * current value, each drag adds the movement scaled by the drag bounds and gearing and clamps the
 * sum to 0..1, and the release redraws; IBKnobControl only adds bitmap drawing to this.
 */
#include "framework/graphics/IKnobControls.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
  : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IKnobControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  mMouseDragValue = GetValue(0);
  if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
  IControl::OnMouseDown(x, y, mod);
}

void IKnobControlBase::OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false, true);
  mMouseDown = false;
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float /*x*/, float /*y*/, float dX, float dY, const IMouseMod& mod)
{
  // Shift multiplies the gearing by ten, so the same movement moves the value a tenth as far.
  const double gearing = mod.S ? mGearing * 10.0 : mGearing;
  const IRECT b = GetKnobDragBounds();
  double d = 0.0;
  // T - B is negative, so upward motion (negative dY) raises the value. Example: bounds 100 high,
  // gearing 4, a 50 point move up gives 0.5 / 4 = 0.125. Zero-size bounds give no change.
  if (mDirection == EDirection::Vertical)
    d = b.H() != 0.f ? static_cast<double>(dY) / static_cast<double>(b.T - b.B) : 0.0;
  else
    d = b.W() != 0.f ? static_cast<double>(dX) / static_cast<double>(b.R - b.L) : 0.0;
  mMouseDragValue = std::clamp(mMouseDragValue + d / gearing, 0.0, 1.0);
  SetValue(mMouseDragValue, 0);
  SetDirty(true);
}

void IKnobControlBase::OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& mod, float delta)
{
  const double step = mod.S ? 0.001 : 0.01;
  // Two notches without Shift add 0.02.
  SetValue(GetValue(0) + step * static_cast<double>(delta), 0);
  SetDirty(true);
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction, double gearing)
  : IBKnobControl(BitmapFrameRECT(x, y, bitmap), bitmap, paramIdx, direction, gearing)
{
}

IBKnobControl::IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
  : IKnobControlBase(bounds, paramIdx, direction, gearing), IBitmapBase(bitmap)
{
  AttachIControl(this);
}
