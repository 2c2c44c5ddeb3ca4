#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IKnobControls.h"

// The numeric value box: a bitmap background with the bound parameter's value text printed on
// it. Dragging (gearing mGearing over the box's height or width, ten times finer with Shift),
// the wheel and typing after a double click change the value; a Control-press restores the
// default, and drags are ignored while Control is held.
//
// Lifecycle: made by the editor's layout and owned by the graphics object; main thread only.
class IBParameterControlQx : public IKnobControlBase, public IBitmapBase
{
public:
  // The rectangle is one bitmap frame with its top-left corner at (x, y). direction: 0 drags
  // vertically (up raises the value), any other value horizontally (right raises it).
  // disablePrompt: a double click does nothing. showLabel: the value text is followed by a
  // blank and the parameter's unit label.
  IBParameterControlQx(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text, double gearing,
                       int direction, bool disablePrompt, bool showLabel);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  // Opens the text entry over the box with the value text; the typed text goes through the
  // parameter's parsing (text that is no number changes nothing).
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  void OnRescale() override { ReloadBitmapForScale(); }
  void Draw(IGraphics& g) override;

protected:
  bool mShowLabel;
  // Whole plain units per wheel notch instead of normalised steps; no product box sets it.
  bool mPlainWheelSteps = false;
};
