#include "framework/graphics/ISwitchControls.h"

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc, int numStates)
  : IControl(bounds, paramIdx, std::move(actionFunc)), mNumStates(numStates)
{
}

void ISwitchControlBase::OnMouseDown(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  const double step = mNumStates >= 2 ? 1.0 / static_cast<double>(mNumStates - 1) : 1.0;
  double value = GetValue(0) + step;
  // A little above 1 still counts as the last state, so rounding does not skip it.
  if (value > 1.001) value = 0.0;
  SetValue(value, 0);
  mMouseDown = true;
  SetDirty(true);
}

void ISwitchControlBase::OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  mMouseDown = false;
  SetDirty(false);
}

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IBSwitchControl(BitmapFrameRECT(x, y, bitmap), bitmap, paramIdx)
{
}

IBSwitchControl::IBSwitchControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx)
  : ISwitchControlBase(bounds, paramIdx, nullptr, bitmap.N()), IBitmapBase(bitmap)
{
  AttachIControl(this);
}
