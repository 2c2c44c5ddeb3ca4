/*
 * Makes each editor's graphics an X11 window of given size and rate.
 */
#include "framework/graphics/IGraphics.h"
#include "framework/platform/IGraphicsX11.h"

IGraphics* MakeGraphics(IEditorDelegate& dlg, int w, int h, int fps, float scale)
{
  return new IGraphicsX11(dlg, w, h, fps, scale);
}
