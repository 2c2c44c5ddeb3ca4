/*
 * Reads a VST2 bank from a stream: an optional "VstW" header carrying the bypass flag, then a
 * 'CcnK' bank header, and for an 'FBCh' bank its chunk. Every integer is read big-endian through
 * ReadExact, which keeps reading until the requested byte count has arrived. Parsing fills a local
 * bank, and out is assigned only after every step succeeds, so a failed read leaves the caller's
 * value untouched.
 */
#include "framework/vst3/Vst2Bank.h"

#include <algorithm>

using namespace Steinberg;

namespace
{
// Packs the first character into the top byte, the same order ReadBE32 uses, so the identifiers
// compare directly with values read from the stream.
constexpr int32_t FourCC(char a, char b, char c, char d)
{
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

constexpr int32_t kVstWID = FourCC('V', 's', 't', 'W');
constexpr int32_t kContainerID = FourCC('C', 'c', 'n', 'K');
constexpr int32_t kChunkBankID = FourCC('F', 'B', 'C', 'h');
constexpr int32_t kRegularBankID = FourCC('F', 'x', 'B', 'k');
// The header's size counts at least version and bypass; any bytes beyond those eight are skipped.
constexpr int32_t kVstWFieldsSize = 8; // version and bypass flag
constexpr int32_t kBankFutureBytes = 124;
// 65536 bytes per allocation step while reading a chunk.
constexpr int32_t kChunkReadBlock = 1 << 16;

// Reads exactly size bytes; false when the stream delivers fewer or reports an error.
bool ReadExact(IBStream* stream, void* out, int32_t size)
{
  auto* p = static_cast<uint8_t*>(out);
  while (size > 0)
  {
    int32 nRead = 0;
    // A read of zero bytes is rejected so the loop cannot spin forever, and so is a stream
    // claiming more than it was asked for.
    if (stream->read(p, size, &nRead) != kResultOk || nRead <= 0 || nRead > size) return false;
    p += nRead;
    size -= nRead;
  }
  return true;
}

bool ReadBE32(IBStream* stream, int32_t& value)
{
  uint8_t b[4];
  if (!ReadExact(stream, b, 4)) return false;
  value = static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                               (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]));
  return true;
}

bool Skip(IBStream* stream, int32_t size)
{
  uint8_t scratch[256];
  while (size > 0)
  {
    // Skipping 600 bytes reads 256, then 256, then 88 into the scratch buffer.
    const int32_t n = std::min<int32_t>(size, sizeof(scratch));
    if (!ReadExact(stream, scratch, n)) return false;
    size -= n;
  }
  return true;
}

// Reads the chunk in blocks, growing the buffer only by what arrived.
bool ReadChunk(IBStream* stream, int32_t size, std::vector<uint8_t>& out)
{
  out.clear();
  while (static_cast<int32_t>(out.size()) < size)
  {
    // A chunkSize of 150000 is read as 65536, 65536 and 18928. A stream that ends early fails at
    // most one block beyond the data it actually delivered.
    const int32_t n = std::min<int32_t>(size - static_cast<int32_t>(out.size()), kChunkReadBlock);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    if (!ReadExact(stream, out.data() + at, n)) return false;
  }
  return true;
}
} // namespace

bool ReadVst2Bank(IBStream* stream, Vst2Bank& out)
{
  // The bank is always read from the stream's start, so the stream must accept a seek to zero.
  if (!stream || stream->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk) return false;

  Vst2Bank bank;
  int32_t id = 0;
  if (!ReadBE32(stream, id)) return false;
  if (id == kVstWID)
  {
    int32_t size = 0, version = 0, bypass = 0;
    // A size below 8 is rejected so that Skip is never handed a negative count. The identifier
    // after the header must then be 'CcnK'.
    if (!ReadBE32(stream, size) || size < kVstWFieldsSize || !ReadBE32(stream, version) || !ReadBE32(stream, bypass) ||
        !Skip(stream, size - kVstWFieldsSize) || !ReadBE32(stream, id))
      return false;
    bank.mBypassed = bypass != 0;
  }
  if (id != kContainerID) return false;

  int32_t byteSize = 0, bankID = 0, version = 0;
  // byteSize is read but never checked against the data.
  if (!ReadBE32(stream, byteSize) || !ReadBE32(stream, bankID)) return false;
  if (bankID != kChunkBankID && bankID != kRegularBankID) return false;
  if (!ReadBE32(stream, version) || !ReadBE32(stream, bank.mFxID) || !ReadBE32(stream, bank.mFxVersion) ||
      !ReadBE32(stream, bank.mNumPrograms) || !ReadBE32(stream, bank.mCurrentProgram) ||
      !Skip(stream, kBankFutureBytes))
    return false;

  if (bankID == kChunkBankID)
  {
    int32_t chunkSize = 0;
    // A negative chunk size is rejected. An 'FxBk' bank skips this step, leaving mChunk empty and
    // its programs unread.
    if (!ReadBE32(stream, chunkSize) || chunkSize < 0 || !ReadChunk(stream, chunkSize, bank.mChunk)) return false;
  }
  out = std::move(bank);
  return true;
}
