/*
 * Identity and lifecycle of the VST3 adapter: reference counting, interface lookup over its
 * several bases, initialize and terminate, and the IPlugAPIHost calls through which the plug-in
 * reports edits to the host. Each host entry shown here first runs Tick_ui, and initialize runs
 * its throwing work inside Guarded. The held component handler reference is released on terminate
 * and in the destructor; while none is held, edit reports are dropped.
 */
#include "framework/vst3/IPlugVST3.h"

#include "framework/plug/HostLookup.h"
#include "framework/vst3/Vst3Guard.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

using namespace Steinberg;
using qv::vst3::Guarded;

IPlugVST3::IPlugVST3(IPlugBase* plug)
  : mPlug(plug)
{
  // The destructor clears this link in its body, while the owned plug-in still exists, since mPlug
  // is destroyed only after the body.
  mPlug->SetAPIHost(this);
}

IPlugVST3::~IPlugVST3()
{
  if (mComponentHandler) mComponentHandler->release();
  mPlug->SetAPIHost(nullptr);
}

tresult PLUGIN_API IPlugVST3::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  // FUnknown and IPluginBase are reached through IComponent because several bases derive from them
  // and a direct cast would be ambiguous.
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    found = static_cast<FUnknown*>(static_cast<Vst::IComponent*>(this));
  else if (FUnknownPrivate::iidEqual(iid, IPluginBase::iid))
    found = static_cast<IPluginBase*>(static_cast<Vst::IComponent*>(this));
  else if (FUnknownPrivate::iidEqual(iid, Vst::IComponent::iid))
    found = static_cast<Vst::IComponent*>(this);
  else if (FUnknownPrivate::iidEqual(iid, Vst::IAudioProcessor::iid))
    found = static_cast<Vst::IAudioProcessor*>(this);
  else if (FUnknownPrivate::iidEqual(iid, Vst::IProcessContextRequirements::iid))
    found = static_cast<Vst::IProcessContextRequirements*>(this);
  else if (FUnknownPrivate::iidEqual(iid, Vst::IEditController::iid))
    found = static_cast<Vst::IEditController*>(this);
  else if (FUnknownPrivate::iidEqual(iid, Vst::IUnitInfo::iid))
    found = static_cast<Vst::IUnitInfo*>(this);
  *obj = found;
  if (!found) return kNoInterface;
  // Each found interface carries one new reference, which the caller must release.
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::addRef()
{
  return ++mRefCount;
}

uint32 PLUGIN_API IPlugVST3::release()
{
  const uint32 count = --mRefCount;
  // The atomic decrement lets only one caller see zero; that caller deletes the adapter and, with
  // it, the owned plug-in.
  if (count == 0) delete this;
  return count;
}

void IPlugVST3::Tick_ui()
{
  try
  {
    mPlug->OnIdleTick_ui();
  }
  catch (...)
  {
    // The host call that follows does not depend on the idle work.
  }
}

void IPlugVST3::IdentifyHost_ui(FUnknown* context)
{
  // Only the first identification counts, so an initialize after terminate keeps the host already
  // found.
  if (mPlug->GetHost() != kHostUninit || !context) return;
  Vst::IHostApplication* app = nullptr;
  if (context->queryInterface(Vst::IHostApplication::iid, reinterpret_cast<void**>(&app)) != kResultOk || !app) return;
  Vst::String128 name = {};
  app->getName(name);
  app->release();
  // The match table is plain ASCII: the low byte of each unit is all it needs.
  char text[128] = {};
  // At most 127 units are copied, so text always ends with a zero.
  for (int i = 0; i < 127 && name[i] != 0; ++i) text[i] = static_cast<char>(name[i] & 0xFF);
  mPlug->SetHost(text, 0);
}

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
  Tick_ui();
  return Guarded([&] {
    IdentifyHost_ui(context);
    BuildAudioBuses_ui();
    BuildParameterUnits_ui();
    // Buffers get the default capacity only when setupProcessing has not already sized them.
    if (mCapacity == 0) AllocateBuffers_ui(kDefaultBlockCapacity);
    mInitialized = true;
    mPlug->OnHostIdentified();
    // Every parameter is reset from kReset once the adapter is marked initialised.
    mPlug->OnParamReset(kReset);
    return kResultOk;
  });
}

tresult PLUGIN_API IPlugVST3::terminate()
{
  Tick_ui();
  // Buses and parameter units are dropped; the processing buffers and mCapacity are kept for a
  // later initialize.
  mInitialized = false;
  mParamUnits.clear();
  mUnitNames.clear();
  mAudioInputs.clear();
  mAudioOutputs.clear();
  mEventInputs.clear();
  mEventOutputs.clear();
  if (mComponentHandler)
  {
    mComponentHandler->release();
    mComponentHandler = nullptr;
  }
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getControllerClassId(TUID /*classId*/)
{
  // The controller is this same object, so no separate controller class id is returned.
  Tick_ui();
  // The controller is this same object; there is no separate controller class.
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::setIoMode(Vst::IoMode /*mode*/)
{
  Tick_ui();
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::getRoutingInfo(Vst::RoutingInfo& /*inInfo*/, Vst::RoutingInfo& /*outInfo*/)
{
  Tick_ui();
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::setActive(TBool /*state*/)
{
  Tick_ui();
  return kResultOk;
}

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx)
{
  // The VST3 parameter id is the plug-in's parameter index unchanged.
  if (mComponentHandler) mComponentHandler->beginEdit(static_cast<Vst::ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  if (mComponentHandler) mComponentHandler->performEdit(static_cast<Vst::ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx)
{
  if (mComponentHandler) mComponentHandler->endEdit(static_cast<Vst::ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfStateChange()
{
  if (!mComponentHandler) return;
  FUnknownPtr<Vst::IComponentHandler2> handler2(mComponentHandler);
  if (handler2) handler2->setDirty(true);
}

bool IPlugVST3::EditorResizeFromDelegate(int width, int height)
{
  // False while no view has registered a link.
  return mEditorLink && mEditorLink->ResizeEditor_ui(width, height);
}
