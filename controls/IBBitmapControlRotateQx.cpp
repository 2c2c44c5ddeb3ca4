#include "controls/IBBitmapControlRotateQx.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"

IBBitmapControlRotateQx::IBBitmapControlRotateQx(int x, int y, const IBitmap& bitmap)
  : IBBitmapControlQx(x, y, bitmap)
{
}

void IBBitmapControlRotateQx::Draw(IGraphics& g)
{
  const float v = std::clamp(static_cast<float>(GetValue(0)), 0.f, 1.f);
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * static_cast<double>(v);
  const float cx = mRECT.L + (mRECT.R - mRECT.L) * 0.5f;
  const float cy = mRECT.T + (mRECT.B - mRECT.T) * 0.5f;
  g.DrawRotatedBitmap(mBitmap, cx, cy, angle, &mBlend);
}
