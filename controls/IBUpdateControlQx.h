#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// The update icon: frame 2 of its bitmap with the tooltip "Update available" while its value
// (set by the editor code) is above 0, else frame 1 with "Click to check for updates". Any
// press sends its command index (a negative index sends nothing); a double click sends it once
// and never resets the value. Unbound; keeps the bitmap it was built with.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IBUpdateControlQx : public IControl, public IBitmapBase
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y); value 0.
  IBUpdateControlQx(int x, int y, const IBitmap& bitmap, int commandIdx);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float, float, const IMouseMod&) override {}
  void OnMouseDrag(float, float, float, float, const IMouseMod&) override {}
  void OnMouseDblClick(float, float, const IMouseMod&) override {}
  void OnMouseWheel(float, float, const IMouseMod&, float) override {}
  void OnMouseOver(float, float, const IMouseMod&) override { SetDirty(false); }
  void OnMouseOut() override { SetDirty(false); }
  // The tooltip follows the value here, where every change of the value ends up.
  void Draw(IGraphics& g) override;

protected:
  int mCommandIndex;
};
