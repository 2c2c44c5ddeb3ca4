#pragma once

#include <atomic>
#include <string>

#include "pluginterfaces/vst/ivsthostapplication.h"

namespace qvhost
{
// The host context handed to initialize: names the host. Lives on the host's stack or
// heap; reference counting is kept only to answer the interface honestly.
class HostApplication : public Steinberg::Vst::IHostApplication
{
public:
  explicit HostApplication(std::string name) : mName(std::move(name)) {}
  virtual ~HostApplication() = default;

  const std::string& Name() const { return mName; }

  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  Steinberg::uint32 PLUGIN_API release() override { return --mRefCount; }

private:
  std::string mName;
  std::atomic<Steinberg::uint32> mRefCount{1};
};
} // namespace qvhost
