#pragma once

#include "framework/graphics/IControl.h"

// An invisible momentary button over part of a picture, bound to a parameter: any press
// delivers 1, the release delivers 0.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IBPushControlHiddenQx : public IControl
{
public:
  IBPushControlHiddenQx(const IRECT& bounds, int paramIdx);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void Draw(IGraphics&) override {}
};
