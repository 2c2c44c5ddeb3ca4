#include "HostApplication.h"

namespace qvhost
{
using namespace Steinberg;

tresult PLUGIN_API HostApplication::getName(Vst::String128 name)
{
  // Units are written as given: the test of a plug-in's name handling needs the raw text.
  size_t i = 0;
  for (; i < mName.size() && i < 127; ++i) name[i] = static_cast<Vst::TChar>(static_cast<unsigned char>(mName[i]));
  name[i] = 0;
  return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj)
{
  if (obj) *obj = nullptr;
  return kResultFalse;
}

tresult PLUGIN_API HostApplication::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid))
  {
    addRef();
    *obj = static_cast<Vst::IHostApplication*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}
} // namespace qvhost
