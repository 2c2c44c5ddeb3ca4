/*
 * Declares a host-side component handler that logs what a plug-in reports instead of acting on it.
 * The callbacks append events, Events() reads them back and Clear() empties the log between
 * checks. Reference counting does nothing: addRef and release always return 1, so the handler must
 * outlive any plug-in that holds a pointer to it.
 */
#pragma once

#include <vector>

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace qvhost
{
// Records the edits a plug-in reports to the host, in order, and its setDirty calls (value
// 1 or 0). Like most hosts it also offers IComponentHandler2, unless it is made without.
class ComponentHandler : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2
{
public:
  enum class Kind { kBegin, kPerform, kEnd, kRestart, kDirty };
  struct Event
  {
    Kind kind;
    Steinberg::Vst::ParamID id;
    // For kPerform this is the edited normalized value, for kRestart the flags and for kDirty 1 or
    // 0. It is 0 for kBegin and kEnd.
    Steinberg::Vst::ParamValue value;
  };

  explicit ComponentHandler(bool offersHandler2 = true) : mOffersHandler2(offersHandler2) {}
  virtual ~ComponentHandler() = default;
  const std::vector<Event>& Events() const { return mEvents; }
  void Clear() { mEvents.clear(); }

  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

  Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
  // Editor requests and group edits are refused with kNotImplemented and leave no event.
  Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kNotImplemented; }
  Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kNotImplemented; }
  Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kNotImplemented; }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
  bool mOffersHandler2;
  std::vector<Event> mEvents;
};
} // namespace qvhost
