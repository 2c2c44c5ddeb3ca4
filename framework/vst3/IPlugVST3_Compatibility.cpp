#include "framework/vst3/IPlugVST3_Compatibility.h"

#include <cstdio>
#include <new>
#include <string>

#include "framework/vst3/Vst3Ids.h"

namespace Steinberg
{
DEF_CLASS_IID(IPluginCompatibility)
}

std::string IPlugVST3_Compatibility::MakeCompatibilityJSON()
{
  Steinberg::FUID newUID;
  Steinberg::FUID oldUID;
  const std::string newText = qv::vst3::UIDToHex(qv::vst3::GetProcessorUID(newUID));
  const std::string oldText = qv::vst3::UIDToHex(qv::vst3::GetVST2CompatibleUID(oldUID));
  char text[1024];
  const int n = std::snprintf(text, sizeof(text), "[{\"New\": \"%s\", \"Old\" : [\"%s\", ] , }]", newText.c_str(),
                              oldText.c_str());
  return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

Steinberg::tresult PLUGIN_API IPlugVST3_Compatibility::getCompatibilityJSON(Steinberg::IBStream* stream)
{
  if (!stream) return Steinberg::kInvalidArgument;
  try
  {
    const std::string text = MakeCompatibilityJSON();
    return stream->write(const_cast<char*>(text.data()), static_cast<Steinberg::int32>(text.size()), nullptr);
  }
  catch (...)
  {
    return Steinberg::kOutOfMemory;
  }
}

Steinberg::FUnknown* CreateCompatibilityInstance(void* /*context*/)
{
  auto* object = new (std::nothrow) IPlugVST3_Compatibility();
  return object ? static_cast<Steinberg::IPluginCompatibility*>(object) : nullptr;
}
