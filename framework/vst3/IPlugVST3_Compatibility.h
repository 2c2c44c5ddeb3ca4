#pragma once

#include <string>

#include "base/source/fobject.h"
#include "framework/vst3/IPluginCompatibility.h"

// The "Plugin Compatibility Class": names the VST2 predecessor that the effect replaces.
// Holds nothing but its reference count; main thread only.
class IPlugVST3_Compatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility
{
public:
  IPlugVST3_Compatibility() = default;

  // Writes [{"New": "<effect id>", "Old" : ["<VST2 id>", ] , }] (96 bytes) with one write.
  Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override;

  // The text getCompatibilityJSON writes.
  static std::string MakeCompatibilityJSON();

  OBJ_METHODS(IPlugVST3_Compatibility, FObject)
  REFCOUNT_METHODS(FObject)
  DEFINE_INTERFACES
    DEF_INTERFACE(IPluginCompatibility)
  END_DEFINE_INTERFACES(FObject)
};

// Create function of the compatibility class: a new object holding one reference.
Steinberg::FUnknown* CreateCompatibilityInstance(void* context);
