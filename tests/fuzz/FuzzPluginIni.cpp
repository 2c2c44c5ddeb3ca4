// The settings file "plugin.ini".
#include <cstdio>

#include "FuzzSupport.h"
#include "presets/PlugPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Empty input is skipped, so fmemopen is never asked for a zero-length buffer.
  if (size == 0) return 0;
  std::string text = Bytes(data, size);
  // fmemopen serves the bytes as a read-only FILE for the stream reader.
  if (FILE* file = ::fmemopen(text.data(), text.size(), "r"))
  {
    ReadIniIntFromStream(file, "HasUI", 1);
    std::fclose(file);
  }
  return 0;
}
