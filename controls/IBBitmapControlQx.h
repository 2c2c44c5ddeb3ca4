#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// A passive picture: the frame of its bitmap that shows the value the editor code gives it
// (LEDs, fixed pictures). It takes every mouse event and does nothing with it, so that
// neither a right-click prompt nor a double-click reset reaches it or a control below it.
// Unbound; keeps the bitmap it was built with when the screen scale changes.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IBBitmapControlQx : public IControl, public IBitmapBase
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y).
  IBBitmapControlQx(int x, int y, const IBitmap& bitmap);

  void OnMouseDown(float, float, const IMouseMod&) override {}
  void OnMouseUp(float, float, const IMouseMod&) override {}
  void OnMouseDrag(float, float, float, float, const IMouseMod&) override {}
  void OnMouseDblClick(float, float, const IMouseMod&) override {}
  void OnMouseWheel(float, float, const IMouseMod&, float) override {}

  void Draw(IGraphics& g) override { DrawBitmap(g); }
};
