#pragma once

#include <string>
#include <vector>

struct PaintJob;
using BitmapPainter = void (*)(const PaintJob&);

// One bitmap the editor loads, in points at 1x; the 2x file "name@2x.png" has twice the
// pixels. The editor places a control of one frame's size at (x, y).
struct BitmapEntry
{
  std::string name;
  int frames;
  bool framesSideBySide; // false: stacked from top to bottom, as the editor loads them all
  int frameWidth;
  int frameHeight;
  int x;
  int y;
  int theme; // 0 to 4; 0 for the bitmaps that every theme shares
  BitmapPainter painter;

  int Width() const { return framesSideBySide ? frameWidth * frames : frameWidth; }
  int Height() const { return framesSideBySide ? frameHeight : frameHeight * frames; }
};

// Every bitmap of the bundle: the 21 of each theme (names with its two digits), then the shared ones.
std::vector<BitmapEntry> BitmapManifest();
