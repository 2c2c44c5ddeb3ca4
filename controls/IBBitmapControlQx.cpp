#include "controls/IBBitmapControlQx.h"

IBBitmapControlQx::IBBitmapControlQx(int x, int y, const IBitmap& bitmap)
  : IControl(BitmapFrameRECT(static_cast<float>(x), static_cast<float>(y), bitmap)), IBitmapBase(bitmap)
{
  AttachIControl(this);
}
