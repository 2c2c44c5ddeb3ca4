/*
 * Each edit, restart and dirty callback appends one event to mEvents in call order and reports
 * success, so what a plug-in told its host can be read back afterwards. queryInterface hands out
 * IComponentHandler2 only when the handler was constructed to offer it.
 */
#include "ComponentHandler.h"

namespace qvhost
{
using namespace Steinberg;

tresult PLUGIN_API ComponentHandler::beginEdit(Vst::ParamID id)
{
  mEvents.push_back({Kind::kBegin, id, 0.0});
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
  mEvents.push_back({Kind::kPerform, id, value});
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(Vst::ParamID id)
{
  mEvents.push_back({Kind::kEnd, id, 0.0});
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
  // The flags travel in the value field as a double, and the id field is set to 0.
  mEvents.push_back({Kind::kRestart, 0, static_cast<double>(flags)});
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::setDirty(TBool state)
{
  mEvents.push_back({Kind::kDirty, 0, state ? 1.0 : 0.0});
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid))
  {
    *obj = static_cast<Vst::IComponentHandler*>(this);
    return kResultOk;
  }
  // A handler built without IComponentHandler2 refuses it here, so a plug-in can be run against a
  // host that lacks it.
  if (mOffersHandler2 && FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler2::iid))
  {
    *obj = static_cast<Vst::IComponentHandler2*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}
} // namespace qvhost
