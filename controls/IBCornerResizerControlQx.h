#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ICornerResizerControl.h"

// The resize handle in the editor's bottom-right corner, drawn from a two-frame bitmap (frame 2
// while hovered or while a corner drag is in progress). The commands it was given decide
// whether a drag changes the editor's size or its draw scale; the plug-in keeps the scale, so
// instead of resizing the editor itself the handle reports to it: a double click sends the
// reset command of the mode, and every change of the editor's size or scale sends the
// command of the mode in force. Negative command indexes send nothing.
// Lifecycle: made by the layout code and installed with AttachCornerResizer, owned by the
// graphics object. Main thread only.
class IBCornerResizerControlQx : public ICornerResizerControl, public IBitmapBase
{
public:
  // Which of the four commands were given.
  enum ECommandSet
  {
    kCommandsNone = -1, // any other combination: the handle keeps the editor's mode and sends nothing
    kCommandsAll = 0,   // Control chooses the scale, else the size
    kCommandsSize = 1,
    kCommandsScale = 2
  };

  // editorBounds: the editor's rectangle; the handle is a square as wide as the bitmap in its
  // bottom-right corner. The bitmap is drawn offset by (drawOffsetX, drawOffsetY) points.
  IBCornerResizerControlQx(const IBitmap& bitmap, int sizeCommand, int resetSizeCommand, int scaleCommand,
                           int resetScaleCommand, const IRECT& editorBounds, float drawOffsetX, float drawOffsetY);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnRescale() override;
  void OnResize() override;
  void Draw(IGraphics& g) override;

  int GetCommandSet() const { return mCommandSet; }

protected:
  int mSizeCommand;
  int mResetSizeCommand;
  int mScaleCommand;
  int mResetScaleCommand;
  int mCommandSet;
  float mDrawOffsetX;
  float mDrawOffsetY;

private:
  // The mode a press or double click with these modifiers selects; false: leave it as it is.
  bool ModeForPress(const IMouseMod& mod, EUIResizerMode& mode) const;
};
