#pragma once

#include <cstdint>
#include <vector>

#include "pluginterfaces/base/ibstream.h"

// The VST2 predecessor's state as a host hands it over: an optional "VstW" header with the
// bypass flag, then a VST2 bank ('CcnK' container), all integers big-endian:
//   "VstW" size=8 version=1 bypass
//   'CcnK' byteSize fxMagic version fxID fxVersion numPrograms currentProgram future[124]
//   'FBCh': chunkSize chunk[chunkSize]          'FxBk': the programs (not read)
// Main thread only.
struct Vst2Bank
{
  int32_t mFxID = 0;
  int32_t mFxVersion = 0;
  int32_t mNumPrograms = 0;
  int32_t mCurrentProgram = 0;
  bool mBypassed = false;        // false when the state carries no "VstW" header
  std::vector<uint8_t> mChunk;   // the chunk of an 'FBCh' bank; empty for 'FxBk'
};

// Reads a VST2 bank from the start of the stream; false when the stream holds none (or one
// that breaks off before its chunk ends). The chunk is read as the stream delivers it, so
// no size field can make it allocate more than the stream holds.
bool ReadVst2Bank(Steinberg::IBStream* stream, Vst2Bank& out);
