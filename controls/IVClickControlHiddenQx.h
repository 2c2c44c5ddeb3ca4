#pragma once

#include "framework/graphics/IControl.h"

// An invisible area whose press (any button) sends a command index to the plug-in; a negative
// index sends nothing. Unbound.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IVClickControlHiddenQx : public IControl
{
public:
  IVClickControlHiddenQx(const IRECT& bounds, int commandIdx);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float, float, const IMouseMod&) override {}
  void Draw(IGraphics&) override {}

protected:
  int mCommandIndex;
};
