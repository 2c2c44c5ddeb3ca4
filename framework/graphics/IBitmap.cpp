/*
 * Derives a bitmap's point size from its shared file; without a file it stays empty, with one
 * frame.
 */
#include "framework/graphics/IBitmap.h"

#include <algorithm>

#include "framework/graphics/BitmapFile.h"

IBitmap::IBitmap(std::shared_ptr<BitmapFile> file, const std::string& name, int nFrames, bool framesAreHorizontal)
  : mFile(std::move(file)), mName(name), mN(std::max(nFrames, 1)), mFramesAreHorizontal(framesAreHorizontal)
{
  if (mFile)
  {
    // The scale is kept at least 1, so the point sizes never divide by zero.
    mScale = std::max(mFile->GetScale(), 1);
    mW = mFile->PixelWidth() / mScale;
    mH = mFile->PixelHeight() / mScale;
  }
  else
  {
    mN = 1;
  }
}

const APIBitmap* IBitmap::GetAPIBitmap() const { return mFile ? mFile->Pixels() : nullptr; }
