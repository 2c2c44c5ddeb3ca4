#pragma once

#include <memory>
#include <string>

class APIBitmap;
class BitmapFile;

// A bitmap resource as the controls see it: the file of one scale (shared by every copy), its
// size in points, its number of frames (numbered from 1) and whether the frames lie side by
// side or one above the other. A bitmap whose file was missing is empty: size 0, one frame.
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<BitmapFile> file, const std::string& name, int nFrames, bool framesAreHorizontal);

  // Size of the whole bitmap in points.
  int W() const { return mW; }
  int H() const { return mH; }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  // Size of one frame in points (integer divisions, as the layout code expects).
  int FW() const { return mFramesAreHorizontal ? mW / mN : mW; }
  int FH() const { return mFramesAreHorizontal ? mH : mH / mN; }
  // Pixels per point of the data (1 for the plain file, 2 for its 2x variant).
  int GetScale() const { return mScale; }
  const std::string& GetResourceName() const { return mName; }
  bool IsValid() const { return mFile != nullptr; }
  // The pixels, decoded when they are first asked for (when the bitmap is first drawn); null
  // for an empty bitmap or a file that cannot be decoded.
  const APIBitmap* GetAPIBitmap() const;

private:
  std::shared_ptr<BitmapFile> mFile;
  std::string mName;
  int mW = 0;
  int mH = 0;
  int mN = 1;
  int mScale = 1;
  bool mFramesAreHorizontal = false;
};
