/*
 * Turns a press into value 1 and the release into 0 on value slot 0, drawing nothing.
 */
#include "controls/IBPushControlHiddenQx.h"

IBPushControlHiddenQx::IBPushControlHiddenQx(const IRECT& bounds, int paramIdx) : IControl(bounds, paramIdx) {}

void IBPushControlHiddenQx::OnMouseDown(float, float, const IMouseMod&)
{
  SetValue(1.0, 0);
  SetDirty(true);
}

void IBPushControlHiddenQx::OnMouseUp(float, float, const IMouseMod&)
{
  SetValue(0.0, 0);
  SetDirty(true);
}
