/*
 * Sizes a PNG from its header alone; Pixels() fetches decoded pixels from the shared bitmap store
 * on first call and keeps them.
 */
#include "framework/graphics/BitmapFile.h"

#include "framework/graphics/APIBitmap.h"
#include "framework/graphics/BitmapStore.h"

std::shared_ptr<BitmapFile> BitmapFile::Open(const std::string& path, int scale)
{
  int width = 0;
  int height = 0;
  if (!APIBitmap::ReadPNGSize(path, width, height)) return nullptr;
  return std::shared_ptr<BitmapFile>(new BitmapFile(path, scale, width, height));
}

const APIBitmap* BitmapFile::Pixels()
{
  if (!mDecoded)
  {
    mPixels = BitmapStore::Get(mPath, mScale);
    // Set even on a null result, so a failed decode isn't retried.
    mDecoded = true;
  }
  return mPixels.get();
}
