#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// A bitmap button bound to an enumerated parameter: any press opens the parameter's menu of
// display texts (checked at the current entry, titled with its name) inside the editor, and
// the chosen entry is delivered when it differs from the current one. With the wheel enabled
// each notch up selects the previous entry and each notch down the next, stopping at the ends.
// Hidden, it draws nothing and serves as a click area over another picture. The second press
// of a double click counts as another press, so a double click never resets the parameter.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IBPopupMenuQx : public IControl, public IBitmapBase
{
public:
  // Rectangle: one frame of the bitmap with its top-left corner at (x, y). actionFunc runs
  // after every delivered value. hoverFrames: frame 2 while hovered and frame 1 otherwise,
  // instead of the frame for the value.
  IBPopupMenuQx(int x, int y, int paramIdx, const IBitmap& bitmap, bool wheelEnabled, IActionFunction actionFunc,
                bool hidden, bool hoverFrames);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnRescale() override { ReloadBitmapForScale(); }
  void Draw(IGraphics& g) override;

protected:
  bool mWheelEnabled;
  bool mHidden;
  bool mHoverFrames;
  bool mHover = false;
};
