#pragma once

#include <string>

#include "pluginterfaces/base/ipluginbase.h"

namespace qvhost
{
// A loaded VST3 module: dlopen, ModuleEntry, GetPluginFactory; undone in reverse order.
// Main thread only.
class HostModule
{
public:
  HostModule() = default;
  ~HostModule();
  HostModule(const HostModule&) = delete;
  HostModule& operator=(const HostModule&) = delete;

  // `path` is a .vst3 bundle folder or the shared object itself. False with `error` set
  // when the module cannot be loaded or offers no factory.
  bool Load(const std::string& path, std::string& error);
  void Unload();

  // The factory the module returned (one reference held by this object), or null.
  Steinberg::IPluginFactory* Factory() const { return mFactory; }
  void* Handle() const { return mHandle; }

  // <bundle>/Contents/x86_64-linux/<bundle name>.so for a bundle folder; else the path itself.
  static std::string SharedObjectPath(const std::string& path);

private:
  void* mHandle = nullptr;
  Steinberg::IPluginFactory* mFactory = nullptr;
};
} // namespace qvhost
