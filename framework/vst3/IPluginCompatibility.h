#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"

namespace Steinberg
{
// Lets a host learn which earlier plug-in classes an effect class replaces. The answer is
// a JSON text written to the host's stream.
class IPluginCompatibility : public FUnknown
{
public:
  virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

  static const FUID iid;
};

DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)
} // namespace Steinberg
