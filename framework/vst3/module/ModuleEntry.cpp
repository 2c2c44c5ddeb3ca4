// The module's three exported entry points; everything else in the module is hidden.
#include <mutex>

#include "framework/plug/IPlugBase.h"
#include "framework/plug/IPlugConfig.h"
#include "framework/vst3/CreatePluginInstance.h"
#include "framework/vst3/IPlugVST3_Compatibility.h"
#include "framework/vst3/PluginFactory.h"
#include "framework/vst3/Vst3Ids.h"
#include "framework/vst3/Vst3Strings.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

using namespace Steinberg;

namespace
{
constexpr const char* kEffectCategory = "Audio Module Class";
constexpr const char* kCompatibilityCategory = "Plugin Compatibility Class";
constexpr int32 kClassFlags = Vst::kSimpleModeSupported;

std::mutex gFactoryMutex;
qv::vst3::PluginFactory* gFactory = nullptr; // guarded by gFactoryMutex

PClassInfo2 MakeClassInfo(const FUID& cid, const char* category)
{
  const IPlugConfig& config = GetPlugConfig();
  return PClassInfo2(cid.toTUID(), PClassInfo::kManyInstances, category, config.pluginName, kClassFlags,
                     config.subCategories, "", config.versionString, config.sdkVersionString);
}

// Built once per process and reused by every factory.
const PClassInfo2& EffectClassInfo()
{
  static const PClassInfo2 info = [] {
    FUID uid;
    return MakeClassInfo(qv::vst3::GetProcessorUID(uid), kEffectCategory);
  }();
  return info;
}

const PClassInfo2& CompatibilityClassInfo()
{
  static const PClassInfo2 info = [] {
    FUID uid;
    return MakeClassInfo(qv::vst3::GetCompatibilityClassUID(uid), kCompatibilityCategory);
  }();
  return info;
}

void ForgetFactory(qv::vst3::PluginFactory* factory)
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (gFactory == factory) gFactory = nullptr;
}

qv::vst3::PluginFactory* MakeFactory()
{
  const IPlugConfig& config = GetPlugConfig();
  PFactoryInfo info;
  qv::vst3::CopyToChar8(config.mfrName, info.vendor, PFactoryInfo::kNameSize);
  qv::vst3::CopyToChar8(config.vendorURL, info.url, PFactoryInfo::kURLSize);
  qv::vst3::CopyToChar8(config.vendorEmail, info.email, PFactoryInfo::kEmailSize);
  info.flags = PFactoryInfo::kUnicode;
  auto* factory = new qv::vst3::PluginFactory(info, ForgetFactory);
  factory->RegisterClass(EffectClassInfo(), CreatePluginInstance);
  factory->RegisterClass(CompatibilityClassInfo(), CreateCompatibilityInstance);
  return factory;
}
} // namespace

extern "C"
{
SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (gFactory && gFactory->TryAddRef()) return gFactory;
  try
  {
    gFactory = MakeFactory();
  }
  catch (...)
  {
    gFactory = nullptr;
  }
  return gFactory;
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* /*sharedLibraryHandle*/)
{
  return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
  // No thread of the module may run once the host unloads it.
  EndPlugThreads();
  return true;
}
}
