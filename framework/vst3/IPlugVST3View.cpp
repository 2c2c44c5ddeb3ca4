// The editor view the adapter offers the host.
#include "framework/vst3/IPlugVST3.h"

#include <cstring>

#include "framework/vst3/PlugView.h"

Steinberg::IPlugView* PLUGIN_API IPlugVST3::createView(Steinberg::FIDString name)
{
  Tick_ui();
  if (!name || std::strcmp(name, Steinberg::Vst::ViewType::kEditor) != 0) return nullptr;
  // No view while the plug-in has no editor to put in it.
  if (!mPlug->HasUI() || !mPlug->mMakeGraphicsFunc) return nullptr;
  try
  {
    return new PlugView(*this);
  }
  catch (...)
  {
    // No exception may cross into the host.
    return nullptr;
  }
}
