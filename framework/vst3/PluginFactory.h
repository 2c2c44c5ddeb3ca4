#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "pluginterfaces/base/ipluginbase.h"

namespace qv::vst3
{
// Create function of a class: a new object holding one reference, or null on failure.
using CreateInstanceFunc = Steinberg::FUnknown* (*)(void* context);

// The module's class factory: factory information and an ordered list of classes.
// Reference counted; destroyed by its last release. Main thread only.
class PluginFactory : public Steinberg::IPluginFactory3
{
public:
  // Starts with one reference. `onDestroy` runs when the last reference goes.
  PluginFactory(const Steinberg::PFactoryInfo& info, std::function<void(PluginFactory*)> onDestroy);
  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;

  void RegisterClass(const Steinberg::PClassInfo2& info, CreateInstanceFunc create);
  // Adds a reference unless the last one has already gone; false in that case.
  bool TryAddRef();

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
  Steinberg::int32 PLUGIN_API countClasses() override;
  Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;
  Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
  Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
  Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
  struct ClassEntry
  {
    Steinberg::PClassInfo2 info;
    CreateInstanceFunc create;
  };

  virtual ~PluginFactory() = default;
  const ClassEntry* FindClass(Steinberg::FIDString cid) const;

  std::atomic<Steinberg::uint32> mRefCount{1};
  Steinberg::PFactoryInfo mInfo;
  std::vector<ClassEntry> mClasses;
  std::function<void(PluginFactory*)> mOnDestroy;
};
} // namespace qv::vst3
