// qv_bitmapgen <folder>: draws the editor's bitmaps into the folder at build time.

#include <cstdio>
#include <string>

#include "tools/bitmaps/BitmapWriter.h"

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!WriteAllBitmaps(argv[1], error))
  {
    std::fprintf(stderr, "qv_bitmapgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
