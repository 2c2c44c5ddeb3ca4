/*
 * Draws the update icon from its value and turns any press into the control command; a press only
 * reads the value and never sets it.
 */
#include "controls/IBUpdateControlQx.h"

#include "controls/ControlCommand.h"
#include "framework/graphics/IGraphics.h"

namespace
{
constexpr const char* kCheckTooltip = "Click to check for updates";
constexpr const char* kAvailableTooltip = "Update available";
} // namespace

IBUpdateControlQx::IBUpdateControlQx(int x, int y, const IBitmap& bitmap, int commandIdx)
  : IControl(BitmapFrameRECT(static_cast<float>(x), static_cast<float>(y), bitmap)), IBitmapBase(bitmap),
    mCommandIndex(commandIdx)
{
  // Ties the bitmap base to this control.
  AttachIControl(this);
  SetTooltip(kCheckTooltip);
  SetValue(0.0, 0);
}

void IBUpdateControlQx::OnMouseDown(float, float, const IMouseMod&) { SendControlCommand(*this, mCommandIndex); }

void IBUpdateControlQx::Draw(IGraphics& g)
{
  // Any value above 0 counts as available, so 0.5 shows frame 2 just as 1 does.
  const bool available = GetValue(0) > 0.0;
  g.DrawBitmap(mBitmap, GetFrameRECT(), available ? 2 : 1, &mBlend);
  SetTooltip(available ? kAvailableTooltip : kCheckTooltip);
}
