// The state chunk a host hands back, read at the start and behind a few leading bytes.
#include <cstdlib>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Quarvel2& plug = FuzzPlug();
  IByteChunk chunk;
  chunk.PutBytes(data, static_cast<int>(size));
  for (int start : {0, 1, 3})
  {
    const int pos = plug.UnserializeState(chunk, start);
    // The reader answers the start itself, -1, or a position past the start: within the
    // chunk, or beyond it only when the chunk ends inside what follows the XML block.
    if (pos != start && pos != -1 && pos <= start) std::abort();
  }
  return 0;
}
