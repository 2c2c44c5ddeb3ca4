/*
 * Draws and drives a triangular handle in the editor's bottom-right corner. A press sets the
 * graphics object's resizing flag. A double click resizes back to the size and scale stored by
 * SetInitialSize. Hovering swaps the pointer and the fill colour, and OnRescale keeps the square
 * pinned to the corner after each resize.
 */
#include "framework/graphics/ICornerResizerControl.h"

#include "framework/graphics/IGraphics.h"

// Example: bounds 0,0,400,300 with size 20 give the square 380,280 to 400,300.
ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                                             const IColor& mouseOverColor)
  : IControl(IRECT(graphicsBounds.R - size, graphicsBounds.B - size, graphicsBounds.R, graphicsBounds.B)),
    mSize(size), mColor(color), mMouseOverColor(mouseOverColor)
{
}

void ICornerResizerControl::OnMouseDown(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  if (GetUI()) GetUI()->SetResizingInProcess(true);
}

void ICornerResizerControl::OnMouseDblClick(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  if (GetUI()) GetUI()->Resize(mInitialWidth, mInitialHeight, mInitialScale);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  if (GetUI() && !mMouseIsOver) GetUI()->SetMouseCursor(ECursor::SIZENWSE);
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  if (GetUI() && mMouseIsOver) GetUI()->SetMouseCursor(ECursor::ARROW);
  IControl::OnMouseOut();
}

void ICornerResizerControl::OnRescale()
{
  if (!GetUI()) return;
  const IRECT b = GetUI()->GetBounds();
  SetTargetAndDrawRECTs(IRECT(b.R - mSize, b.B - mSize, b.R, b.B));
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  const bool active = mMouseIsOver || g.IsResizingInProcess();
  const IColor& color = active ? mMouseOverColor : mColor;
  // The triangle's right angle sits at the bottom-right corner, with its long side running from
  // top-right to bottom-left.
  g.FillTriangle(color, mRECT.R, mRECT.T, mRECT.R, mRECT.B, mRECT.L, mRECT.B, &mBlend);
}

void ICornerResizerControl::SetInitialSize(int width, int height, float scale)
{
  mInitialWidth = width;
  mInitialHeight = height;
  mInitialScale = scale;
}
