/*
 * Bitmap switch with its own hover tracking; stepping on press stays with the base.
 */
#include "controls/IBSwitchControlQx.h"

#include "framework/graphics/IGraphics.h"

IBSwitchControlQx::IBSwitchControlQx(int x, int y, const IBitmap& bitmap, int paramIdx)
  : IBSwitchControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx)
{
}

void IBSwitchControlQx::OnMouseOver(float, float, const IMouseMod&)
{
  mHover = true;
  // false: a redraw only, no value passed on.
  SetDirty(false);
}

void IBSwitchControlQx::OnMouseOut()
{
  mHover = false;
  SetDirty(false);
}

void IBSwitchControlQx::Draw(IGraphics& g)
{
  if (!mDrawEnabled) return;
  // The fill is drawn first so the bitmap frame covers it, with corner radius 2.
  if (mHoverFill && mHover) g.FillRoundRect(mHoverFillColor, GetFrameRECT(), 2.f, &mBlend);
  DrawBitmap(g);
}
