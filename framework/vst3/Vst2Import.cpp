/*
 * Finds where the plug-in's own state begins inside a VST2 bank chunk and restores from there. The
 * chunk may start with a marker and version; then come a little-endian name length, the name and
 * one more byte. Every read is bounds-checked against the chunk, and any overrun yields -1.
 */
#include "framework/vst3/Vst2Import.h"

#include "framework/plug/IPlugBase.h"
#include "framework/vst3/Vst2Bank.h"

namespace
{
// Written by the predecessor's framework in front of its own chunk (the bytes "tffp").
constexpr uint32_t kFrameworkMarker = 0x70666674;

bool GetLE32(const IByteChunk& chunk, int64_t pos, uint32_t& value)
{
  // Rejects reads that run past the end: with a 7-byte chunk, position 4 fails.
  if (pos < 0 || pos + 4 > chunk.Size()) return false;
  const uint8_t* p = chunk.GetData() + pos;
  value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
          (static_cast<uint32_t>(p[3]) << 24);
  return true;
}
} // namespace

int Vst2ImportPosition(const IByteChunk& bankChunk)
{
  const int64_t size = bankChunk.Size();
  int64_t nameLengthPos = 0;
  uint32_t marker = 0;
  if (GetLE32(bankChunk, 0, marker) && marker == kFrameworkMarker)
  {
    if (size < 8) return -1;
    nameLengthPos = 8;
  }
  uint32_t nameLength = 0;
  if (!GetLE32(bankChunk, nameLengthPos, nameLength)) return -1;
  // The length is taken as signed, so a huge value turns negative and the check below rejects it.
  // Example with no marker and L = 5: afterName = 0 + 4 + 5 = 9, which needs a chunk longer than 9
  // bytes, and the result is 10.
  const int64_t afterName = nameLengthPos + 4 + static_cast<int32_t>(nameLength);
  if (afterName < 0 || afterName >= size) return -1;
  return static_cast<int>(afterName + 1);
}

bool ImportVst2State_ui(IPlugBase& plug, Steinberg::IBStream* stream,
                        const std::function<void(bool bypassed)>& finishRestore, Steinberg::tresult& answer)
{
  Vst2Bank bank;
  if (!ReadVst2Bank(stream, bank)) return false;

  IByteChunk chunk;
  // For an 'FxBk' bank the chunk is empty, so the import position is -1.
  chunk.PutBytes(bank.mChunk.data(), static_cast<int>(bank.mChunk.size()));
  const int importPos = Vst2ImportPosition(chunk);
  const int pos = plug.UnserializeState(chunk, importPos);
  // A chunk that is not there (the position itself) or not complete (-1) restores nothing.
  const bool restored = pos != importPos && pos >= 0;
  if (restored && finishRestore) finishRestore(bank.mBypassed);
  // answer is set for every VST2 bank, restored or not; only non-bank streams leave it untouched.
  answer = restored ? Steinberg::kResultTrue : Steinberg::kResultFalse;
  return true;
}
