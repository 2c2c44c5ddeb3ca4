#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// A control that steps through a number of states on each press; mMouseDown is its pressed
// state, from the press to the release.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                     int numStates = 2);

  // Any button: the value grows by 1 / (N - 1) (by 1 for fewer than two states) and wraps to 0
  // above 1; the pressed state starts; the value is delivered.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  // The pressed state ends; redrawn.
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;

  int GetNumStates() const { return mNumStates; }

protected:
  int mNumStates;
  bool mMouseDown = false;
};

// A switch drawn from a bitmap with one frame per state.
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y).
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  IBSwitchControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void Draw(IGraphics& g) override { DrawBitmap(g); }
  // The bitmap is loaded again for the new scale.
  void OnRescale() override { ReloadBitmapForScale(); }
};
