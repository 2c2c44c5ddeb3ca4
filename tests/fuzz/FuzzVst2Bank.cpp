// A stream that setState tries as a VST2 bank first.
#include "FuzzSupport.h"
#include "framework/vst3/Vst2Import.h"
#include "public.sdk/source/common/memorystream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Quarvel2& plug = FuzzPlug();
  Steinberg::MemoryStream stream(const_cast<uint8_t*>(data), static_cast<Steinberg::TSize>(size));
  Steinberg::tresult answer = Steinberg::kResultFalse;
  // answer starts as kResultFalse, and the callback applies any bypass flag passed to it to the
  // plug-in.
  ImportVst2State_ui(plug, &stream, [&](bool bypassed) { plug.SetBypassed(bypassed); }, answer);

  IByteChunk chunk;
  // The same bytes also go through Vst2ImportPosition as a chunk, and its result is not checked.
  chunk.PutBytes(data, static_cast<int>(size));
  Vst2ImportPosition(chunk);
  return 0;
}
