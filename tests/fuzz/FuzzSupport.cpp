/*
 * Supplies the fuzz targets with one shared plug-in and with seed inputs. FuzzPlug builds a single
 * Quarvel2 on its first call, after pointing XDG_DATA_HOME at a new temporary folder. SeedState
 * serializes that plug-in with a track label set, and SeedVst2Bank wraps such a state in bank and
 * chunk headers written with the big- and little-endian helpers below.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

namespace
{
std::string BE32(uint32_t v)
{
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  return std::string(b, 4);
}

std::string LE32(uint32_t v)
{
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  return std::string(b, 4);
}
} // namespace

Quarvel2& FuzzPlug()
{
  static Quarvel2* plug = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-fuzz-XXXXXX";
    // If mkdtemp fails, XDG_DATA_HOME is left as it was.
    if (::mkdtemp(folder.data())) ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return new Quarvel2();
  }();
  return *plug;
}

std::string SeedState()
{
  Quarvel2& plug = FuzzPlug();
  plug.SetTrackLabel("Bus 1");
  IByteChunk chunk;
  plug.SerializeState(chunk);
  return std::string(reinterpret_cast<const char*>(chunk.GetData()), static_cast<size_t>(chunk.Size()));
}

std::string SeedVst2Bank(const std::string& state)
{
  // The predecessor's chunk: framework marker and version, an empty name, one byte, the state.
  const std::string chunk = LE32(0x70666674) + LE32(1) + LE32(0) + "?" + state;
  // Each length field is written after its body is built: the bank holds the chunk's size, and the
  // outer header holds the bank's.
  const std::string bank = "FBCh" + BE32(1) + BE32(0x51783135) + BE32(1) + BE32(1) + BE32(0) + std::string(124, '\0') +
                           BE32(static_cast<uint32_t>(chunk.size())) + chunk;
  return "VstW" + BE32(8) + BE32(1) + BE32(1) + "CcnK" + BE32(static_cast<uint32_t>(bank.size())) + bank;
}

std::string Bytes(const uint8_t* data, size_t size)
{
  return std::string(reinterpret_cast<const char*>(data), size);
}
