#include "framework/graphics/IBitmap.h"

#include <algorithm>

#include "framework/graphics/APIBitmap.h"

IBitmap::IBitmap(std::shared_ptr<const APIBitmap> data, const std::string& name, int nFrames, bool framesAreHorizontal)
  : mData(std::move(data)), mName(name), mN(std::max(nFrames, 1)), mFramesAreHorizontal(framesAreHorizontal)
{
  if (mData)
  {
    mScale = std::max(mData->GetScale(), 1);
    mW = mData->PixelWidth() / mScale;
    mH = mData->PixelHeight() / mScale;
  }
  else
  {
    mN = 1;
  }
}
