/*
 * Replaces the base switch's stepping with momentary handling: the press sets value 1 and the
 * release sets 0, each passed on at once.
 */
#include "controls/IBPushControlQx.h"

IBPushControlQx::IBPushControlQx(int x, int y, const IBitmap& bitmap, int paramIdx)
  : IBSwitchControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx)
{
}

void IBPushControlQx::OnMouseDown(float, float, const IMouseMod&)
{
  mMouseDown = true;
  SetValue(1.0, 0);
  SetDirty(true);
}

void IBPushControlQx::OnMouseUp(float, float, const IMouseMod&)
{
  mMouseDown = false;
  SetValue(0.0, 0);
  SetDirty(true);
}
