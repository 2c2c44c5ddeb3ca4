/*
 * Maps the attached control's slot 0 value to a bitmap frame and draws it centred on the control;
 * with no control attached nothing is drawn.
 */
#include "framework/graphics/IBitmapBase.h"

#include <algorithm>

#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"

int IBitmapBase::FrameForValue(double value) const
{
  const int n = mBitmap.N();
  if (n <= 1) return 1;
  // For example, 5 frames and value 0.6 give 1 + int(2.4 + 0.5) = 3; the clamp covers values
  // outside 0..1.
  const int frame = 1 + static_cast<int>(static_cast<double>(n - 1) * value + 0.5);
  return std::clamp(frame, 1, n);
}

IRECT IBitmapBase::GetFrameRECT() const
{
  if (!mControl) return IRECT();
  return mControl->GetRECT().GetCentredInside(static_cast<float>(mBitmap.FW()), static_cast<float>(mBitmap.FH()));
}

void IBitmapBase::DrawBitmap(IGraphics& g) const
{
  if (!mControl) return;
  g.DrawBitmap(mBitmap, GetFrameRECT(), FrameForValue(mControl->GetValue(0)), &mControl->GetBlend());
}

void IBitmapBase::ReloadBitmapForScale()
{
  if (mControl && mControl->GetUI()) mBitmap = mControl->GetUI()->GetScaledBitmap(mBitmap);
}
