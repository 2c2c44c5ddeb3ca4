#pragma once

#include <cstdint>
#include <cstring>

#include "framework/plug/IByteChunk.h"

// 32-bit little-endian fields and four-byte tags in a byte chunk, whatever the machine's
// byte order. Every position is checked in 64-bit arithmetic against the chunk's length.
namespace chunkfields
{
inline void PutU32(IByteChunk& chunk, uint32_t value)
{
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  chunk.PutBytes(bytes, 4);
}

inline void PutTag(IByteChunk& chunk, const char (&tag)[5])
{
  chunk.PutBytes(tag, 4);
}

// Overwrites a field the chunk already holds.
inline void SetU32(IByteChunk& chunk, int pos, uint32_t value)
{
  if (pos < 0 || static_cast<int64_t>(pos) + 4 > chunk.Size()) return;
  uint8_t* p = chunk.GetData() + pos;
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// True when the four bytes at pos lie within the chunk.
inline bool Fits(const IByteChunk& chunk, int64_t pos, int64_t size = 4)
{
  return pos >= 0 && size >= 0 && pos + size <= chunk.Size();
}

inline bool GetU32(const IByteChunk& chunk, int64_t pos, uint32_t& value)
{
  if (!Fits(chunk, pos)) return false;
  const uint8_t* p = chunk.GetData() + pos;
  value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
          (static_cast<uint32_t>(p[3]) << 24);
  return true;
}

inline bool HasTag(const IByteChunk& chunk, int64_t pos, const char (&tag)[5])
{
  return Fits(chunk, pos) && std::memcmp(chunk.GetData() + pos, tag, 4) == 0;
}
} // namespace chunkfields
