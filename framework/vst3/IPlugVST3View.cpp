// The editor view the adapter offers the host.
#include "framework/vst3/IPlugVST3.h"

Steinberg::IPlugView* PLUGIN_API IPlugVST3::createView(Steinberg::FIDString /*name*/)
{
  Tick_ui();
  return nullptr;
}
