#pragma once

#include "pluginterfaces/base/funknown.h"

class IPlugBase;

// Create function of the effect class: constructs the product's plug-in under the
// process-wide creation lock and wraps it in the VST3 adapter. Returns the adapter's
// audio-processor interface holding one reference, or null when construction failed
// (nothing is left half-built). Main thread.
Steinberg::FUnknown* CreatePluginInstance(void* context);

// MakePlug() with the process-wide recursive creation lock held; null when it throws.
IPlugBase* MakePlugLocked();
