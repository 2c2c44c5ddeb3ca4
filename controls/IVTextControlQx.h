#pragma once

#include "framework/graphics/ITextControl.h"

// A readout: a text on a background colour that takes no mouse input. The display rewrites it
// many times a second, mostly with the same text; only a text that really differs marks it for
// redraw. Unbound, so nothing is delivered.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IVTextControlQx : public ITextControl
{
public:
  // fitToText: the rectangles follow the measured text whenever the text changes.
  IVTextControlQx(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor, bool fitToText);

  void SetStr(const char* str) override;
};
