#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// Drag direction of a knob. Derived controls may give further values meanings of their own.
enum class EDirection : int
{
  Vertical = 0,
  Horizontal = 1
};

// A control whose value follows pointer drags and the wheel. While a button is held
// (mMouseDown), mMouseDragValue accumulates the unclamped drag so that small movements add up.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical,
                   double gearing = 4.0);

  // Starts the drag from the current value; hides the pointer when mHideCursorOnDrag; the
  // right button prompts for the value.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  // Ends the drag; the pointer reappears where it was hidden.
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  // Travel over the whole drag bounds changes the value by 1 / gearing (a tenth of that with
  // Shift); up or right raises it.
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  // 0.01 per notch, 0.001 with Shift.
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  // The area whose size sets the drag gearing.
  virtual IRECT GetKnobDragBounds() const { return mRECT; }

protected:
  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
  bool mHideCursorOnDrag = true;
};

// A knob drawn from a bitmap with one frame per position.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y).
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);
  IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);

  void Draw(IGraphics& g) override { DrawBitmap(g); }
  // The bitmap is loaded again for the new scale.
  void OnRescale() override { ReloadBitmapForScale(); }
};
