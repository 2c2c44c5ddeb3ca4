#pragma once

#include "framework/graphics/ISwitchControls.h"

// A bitmap switch bound to a parameter, one frame per state: any press steps to the next state
// and wraps from the last to the first (the base's behaviour), delivering the value. It keeps a
// hover flag of its own, and a derived switch may turn on a rounded fill behind the frame while
// hovered, or not draw at all.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IBSwitchControlQx : public IBSwitchControl
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y); as many states as
  // the bitmap has frames.
  IBSwitchControlQx(int x, int y, const IBitmap& bitmap, int paramIdx);

  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void Draw(IGraphics& g) override;

protected:
  bool mDrawEnabled = true;
  bool mHoverFill = false;
  bool mHover = false;
  IColor mHoverFillColor{16, 255, 255, 255};
};
