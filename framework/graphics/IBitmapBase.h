#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/types/IGraphicsStructs.h"

class IControl;
class IGraphics;

// The rectangle of one frame of the bitmap with its top-left corner at (x, y).
inline IRECT BitmapFrameRECT(float x, float y, const IBitmap& bitmap)
{
  return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()));
}

// Mix-in of the bitmap controls: holds the bitmap and draws the frame that shows the value of
// the control it is attached to.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  void AttachIControl(IControl* pControl) { mControl = pControl; }
  const IBitmap& GetBitmap() const { return mBitmap; }

  // Frame 1 + round((N - 1) * value), kept within 1..N (1 for a single frame).
  int FrameForValue(double value) const;
  // A frame-sized rectangle centred on the control's rectangle.
  IRECT GetFrameRECT() const;
  // The frame for the control's value of slot 0 in the frame rectangle, with its blend.
  void DrawBitmap(IGraphics& g) const;
  // The same bitmap resource loaded again for the editor's current scale.
  void ReloadBitmapForScale();

protected:
  IBitmap mBitmap;
  IControl* mControl = nullptr;
};
