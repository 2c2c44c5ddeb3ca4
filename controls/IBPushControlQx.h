#pragma once

#include "framework/graphics/ISwitchControls.h"

// A momentary bitmap button bound to a parameter: any press delivers 1 and shows the last
// frame, the release delivers 0. Drags, double clicks and the wheel do nothing, so a quick
// second press never resets the parameter to its default.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IBPushControlQx : public IBSwitchControl
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y).
  IBPushControlQx(int x, int y, const IBitmap& bitmap, int paramIdx);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float, float, float, float, const IMouseMod&) override {}
  void OnMouseDblClick(float, float, const IMouseMod&) override {}
  void OnMouseWheel(float, float, const IMouseMod&, float) override {}
};
