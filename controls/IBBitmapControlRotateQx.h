#pragma once

#include "controls/IBBitmapControlQx.h"

// A meter needle: the whole bitmap, centred on the control's rectangle and turned by an angle
// that follows the value (0 to 1) linearly from mMinAngle to mMaxAngle, clockwise in degrees.
// Values outside 0..1 (set without SetDirty) stop at the end angles.
// Lifecycle and threads as IBBitmapControlQx.
class IBBitmapControlRotateQx : public IBBitmapControlQx
{
public:
  IBBitmapControlRotateQx(int x, int y, const IBitmap& bitmap);

  void Draw(IGraphics& g) override;

protected:
  double mMinAngle = -45.0;
  double mMaxAngle = 45.0;
};
