#pragma once

#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"

// A rectangle filled with one colour, taking no mouse input (the editor's background).
class IPanelControl : public IControl
{
public:
  IPanelControl(const IRECT& bounds, const IColor& color) : IControl(bounds), mColor(color) { mIgnoreMouse = true; }

  void Draw(IGraphics& g) override { g.FillRect(mColor, mRECT, &mBlend); }

private:
  IColor mColor;
};
