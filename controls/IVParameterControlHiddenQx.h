#pragma once

#include "framework/graphics/IControl.h"

// Keeps a parameter bound to a control of the editor without showing anything: its empty
// rectangle is never hit, so it takes no input, and it follows the parameter's value like any
// bound control.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IVParameterControlHiddenQx : public IControl
{
public:
  explicit IVParameterControlHiddenQx(int paramIdx) : IControl(IRECT(), paramIdx) {}

  void Draw(IGraphics&) override {}
};
