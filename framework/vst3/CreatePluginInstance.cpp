#include "framework/vst3/CreatePluginInstance.h"

#include <memory>
#include <mutex>
#include <new>

#include "framework/plug/IPlugBase.h"
#include "framework/vst3/IPlugVST3.h"

namespace
{
// Recursive so that a constructor which creates a further instance does not deadlock;
// a function-local static is set up on first use and destroyed at process exit.
std::recursive_mutex& CreationMutex()
{
  static std::recursive_mutex mutex;
  return mutex;
}
} // namespace

IPlugBase* MakePlugLocked()
{
  std::lock_guard<std::recursive_mutex> lock(CreationMutex());
  try
  {
    return MakePlug();
  }
  catch (...)
  {
    return nullptr;
  }
}

Steinberg::FUnknown* CreatePluginInstance(void* /*context*/)
{
  std::unique_ptr<IPlugBase> plug(MakePlugLocked());
  if (!plug) return nullptr;
  auto* adapter = new (std::nothrow) IPlugVST3(plug.get());
  if (!adapter) return nullptr;
  plug.release(); // the adapter owns it now
  return static_cast<Steinberg::Vst::IAudioProcessor*>(adapter);
}
