// Writes a valid input of each fuzz target into <folder>/<Target>/seed, so that the
// fuzzers start from the formats as this build writes them.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "FuzzSupport.h"

namespace
{
bool WriteSeed(const std::string& folder, const char* target, const std::string& bytes)
{
  const std::string dir = folder + "/" + target;
  ::mkdir(dir.c_str(), 0755);
  FILE* file = std::fopen((dir + "/seed").c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string state = SeedState();
  // The XML text sits after the 32-byte head of the state chunk, its length at offset 28.
  const uint32_t xmlLength = static_cast<uint8_t>(state[28]) | (static_cast<uint8_t>(state[29]) << 8) |
                             (static_cast<uint8_t>(state[30]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(state[31])) << 24);
  const bool ok = WriteSeed(folder, "FuzzStateChunk", state) &&
                  WriteSeed(folder, "FuzzPresetXml", state.substr(32, xmlLength)) &&
                  WriteSeed(folder, "FuzzVst2Bank", SeedVst2Bank(state)) &&
                  WriteSeed(folder, "FuzzPluginIni", "[GUI]\nHasUI=0\n");
  return ok ? 0 : 1;
}
