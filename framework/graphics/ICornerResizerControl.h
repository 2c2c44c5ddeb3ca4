#pragma once

#include "framework/graphics/IControl.h"

// The handle in the editor's bottom-right corner: a press starts the graphics object's resize
// gesture (size or scale by the editor's resizer mode). Installed with AttachCornerResizer,
// apart from the control list.
class ICornerResizerControl : public IControl
{
public:
  // A square of the given size in the bottom-right corner of graphicsBounds.
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color = COLOR_GRAY,
                        const IColor& mouseOverColor = COLOR_WHITE);

  // Any button starts the resize gesture.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  // Back to the size and scale the editor had when the resizer was installed.
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  // Hover flag and the diagonal resize pointer.
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  // Moves back into the corner of the editor's new size.
  void OnRescale() override;
  // A triangle in the corner; the hover colour while hovered or dragging.
  void Draw(IGraphics& g) override;

  // Called by AttachCornerResizer: the size and scale a double click returns to.
  void SetInitialSize(int width, int height, float scale);

protected:
  float mSize;
  IColor mColor;
  IColor mMouseOverColor;
  int mInitialWidth = 0;
  int mInitialHeight = 0;
  float mInitialScale = 1.f;
};
