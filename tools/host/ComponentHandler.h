#pragma once

#include <vector>

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace qvhost
{
// Records the edits a plug-in reports to the host, in order.
class ComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
  enum class Kind { kBegin, kPerform, kEnd, kRestart };
  struct Event
  {
    Kind kind;
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;
  };

  virtual ~ComponentHandler() = default;
  const std::vector<Event>& Events() const { return mEvents; }
  void Clear() { mEvents.clear(); }

  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
  std::vector<Event> mEvents;
};
} // namespace qvhost
