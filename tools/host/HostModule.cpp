/*
 * Loads a VST3 module and obtains its factory, then undoes that in reverse order. Load resolves
 * the shared object path, maps it, calls ModuleEntry if it is exported and keeps the factory.
 * Unload releases the factory, calls ModuleExit and unmaps the module. Load unloads first, so one
 * object holds at most one module.
 */
#include "HostModule.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace qvhost
{
namespace
{
using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryFunc = Steinberg::IPluginFactory* (*)();

bool IsDirectory(const std::string& path)
{
  struct stat st = {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

HostModule::~HostModule()
{
  Unload();
}

std::string HostModule::SharedObjectPath(const std::string& path)
{
  // A path that is not a directory, including one that does not exist, is returned unchanged and
  // left for dlopen to report on.
  if (!IsDirectory(path)) return path;
  std::string bundle = path;
  while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
  const size_t slash = bundle.find_last_of('/');
  std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
  const size_t dot = name.rfind(".vst3");
  if (dot != std::string::npos) name.erase(dot);
  return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

bool HostModule::Load(const std::string& path, std::string& error)
{
  Unload();
  const std::string so = SharedObjectPath(path);
  // The module stays mapped after its last dlclose: the libraries it pulls in keep their
  // caches reachable, so that a leak check at exit reports only what is really lost.
  mHandle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!mHandle)
  {
    const char* message = dlerror();
    error = message ? message : "cannot load " + so;
    return false;
  }
  auto entry = reinterpret_cast<ModuleEntryFunc>(dlsym(mHandle, "ModuleEntry"));
  auto getFactory = reinterpret_cast<GetFactoryFunc>(dlsym(mHandle, "GetPluginFactory"));
  if (!getFactory)
  {
    error = "no GetPluginFactory in " + so;
    Unload();
    return false;
  }
  // ModuleEntry is optional. When it fails, the handle is closed directly rather than through
  // Unload, so ModuleExit does not run.
  if (entry && !entry(mHandle))
  {
    error = "ModuleEntry failed";
    dlclose(mHandle);
    mHandle = nullptr;
    return false;
  }
  mFactory = getFactory();
  if (!mFactory)
  {
    error = "GetPluginFactory returned no factory";
    Unload();
    return false;
  }
  return true;
}

void HostModule::Unload()
{
  if (mFactory)
  {
    mFactory->release();
    mFactory = nullptr;
  }
  if (!mHandle) return;
  if (auto exitFunc = reinterpret_cast<ModuleExitFunc>(dlsym(mHandle, "ModuleExit"))) exitFunc();
  dlclose(mHandle);
  mHandle = nullptr;
}
} // namespace qvhost
