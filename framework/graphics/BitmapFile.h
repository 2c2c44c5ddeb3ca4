#pragma once

#include <memory>
#include <string>

class APIBitmap;

// One bitmap file at one scale as an editor holds it: its size, read from the file's header
// when the editor loads it, and its pixels, taken from the process's bitmap store when the
// editor first draws it and kept until the editor goes. The controls of hidden themes and
// layouts cost no pixels. Thread contract: the editor's thread.
class BitmapFile
{
public:
  // Null when the file is missing or not a PNG image.
  static std::shared_ptr<BitmapFile> Open(const std::string& path, int scale);

  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; }
  // The decoded pixels; null when they cannot be decoded (tried once).
  const APIBitmap* Pixels();

private:
  BitmapFile(const std::string& path, int scale, int width, int height)
    : mPath(path), mScale(scale), mWidth(width), mHeight(height)
  {
  }

  std::string mPath;
  int mScale;
  int mWidth;
  int mHeight;
  std::shared_ptr<const APIBitmap> mPixels;
  bool mDecoded = false;
};
