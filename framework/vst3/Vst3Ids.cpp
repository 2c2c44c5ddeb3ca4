#include "framework/vst3/Vst3Ids.h"

#include <cctype>
#include <cstdio>

#include "framework/plug/IPlugConfig.h"

namespace qv::vst3
{
namespace
{
Steinberg::uint32 Word(int value) { return static_cast<Steinberg::uint32>(value); }
} // namespace

Steinberg::FUID GetProcessorUID(Steinberg::FUID& uid)
{
  const IPlugConfig& config = GetPlugConfig();
  uid = Steinberg::FUID(config.processorUIDWords[0], config.processorUIDWords[1], Word(config.mfrID),
                        Word(config.uniqueID));
  return uid;
}

Steinberg::FUID GetCompatibilityClassUID(Steinberg::FUID& uid)
{
  const IPlugConfig& config = GetPlugConfig();
  uid = Steinberg::FUID(config.compatibilityUIDWords[0], config.compatibilityUIDWords[1], Word(config.mfrID),
                        Word(config.uniqueID));
  return uid;
}

Steinberg::FUID MakeVST2CompatibleUID(int uniqueID, const char* pluginName)
{
  Steinberg::TUID bytes = {};
  const Steinberg::uint32 vst = 0x565354; // 'V' 'S' 'T'
  bytes[0] = static_cast<Steinberg::int8>((vst >> 16) & 0xFF);
  bytes[1] = static_cast<Steinberg::int8>((vst >> 8) & 0xFF);
  bytes[2] = static_cast<Steinberg::int8>(vst & 0xFF);
  const Steinberg::uint32 id = Word(uniqueID);
  for (int i = 0; i < 4; ++i) bytes[3 + i] = static_cast<Steinberg::int8>((id >> (24 - 8 * i)) & 0xFF);
  const char* name = pluginName ? pluginName : "";
  bool ended = false;
  for (int i = 0; i < 9; ++i)
  {
    if (!ended && name[i] == 0) ended = true;
    const unsigned char c = ended ? 0 : static_cast<unsigned char>(name[i]);
    bytes[7 + i] = static_cast<Steinberg::int8>(std::tolower(c));
  }
  return Steinberg::FUID::fromTUID(bytes);
}

Steinberg::FUID GetVST2CompatibleUID(Steinberg::FUID& uid)
{
  const IPlugConfig& config = GetPlugConfig();
  uid = MakeVST2CompatibleUID(config.uniqueID, config.pluginName);
  return uid;
}

std::string UIDToHex(const Steinberg::FUID& uid)
{
  const Steinberg::TUID& bytes = uid.toTUID();
  std::string text;
  text.reserve(32);
  for (Steinberg::int8 b : bytes)
  {
    char digits[3];
    std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned>(static_cast<unsigned char>(b)));
    text += digits;
  }
  return text;
}
} // namespace qv::vst3
