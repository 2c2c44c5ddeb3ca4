#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Growable byte buffer used for state chunks and presets.
// Get() returns the position after the read, or -1 when the data does not hold
// the requested bytes; positions and sizes are checked in 64-bit arithmetic.
class IByteChunk
{
public:
  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  uint8_t* GetData() { return mBytes.data(); }
  void Clear() { mBytes.clear(); }
  void Resize(int newSize) { mBytes.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0u); }

  // Appends size bytes and returns the new size.
  int PutBytes(const void* data, int size)
  {
    if (size <= 0) return Size();
    const auto* p = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), p, p + size);
    return Size();
  }

  template <class T>
  int Put(const T* value)
  {
    return PutBytes(value, static_cast<int>(sizeof(T)));
  }

  int GetBytes(void* out, int size, int startPos) const
  {
    if (startPos < 0 || size < 0) return -1;
    const int64_t end = static_cast<int64_t>(startPos) + size;
    if (end > static_cast<int64_t>(mBytes.size())) return -1;
    if (size > 0) std::memcpy(out, mBytes.data() + startPos, static_cast<size_t>(size));
    return static_cast<int>(end);
  }

  template <class T>
  int Get(T* value, int startPos) const
  {
    return GetBytes(value, static_cast<int>(sizeof(T)), startPos);
  }

  bool operator==(const IByteChunk& other) const { return mBytes == other.mBytes; }

private:
  std::vector<uint8_t> mBytes;
};
