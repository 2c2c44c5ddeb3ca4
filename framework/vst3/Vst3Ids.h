#pragma once

#include <string>

#include "pluginterfaces/base/funknown.h"

// Class identifiers the module publishes, built from the product's configuration record:
// the first two words come from the record, the third is the maker code and the fourth
// the plug-in's unique code, each word stored most significant byte first.
namespace qv::vst3
{
// The effect class: fills `uid` and returns it.
Steinberg::FUID GetProcessorUID(Steinberg::FUID& uid);
// The "Plugin Compatibility Class".
Steinberg::FUID GetCompatibilityClassUID(Steinberg::FUID& uid);
// The identifier a VST2-to-VST3 wrapper gives the VST2 predecessor of the same unique code
// and name: "VST" as 24 bits, the unique code as 32 bits, then the first nine characters of
// the plug-in name in lower case, zero past its end (the effect form of the conversion).
Steinberg::FUID GetVST2CompatibleUID(Steinberg::FUID& uid);
// Same rule for any unique code and name (the module's own identity passes through it).
Steinberg::FUID MakeVST2CompatibleUID(int uniqueID, const char* pluginName);

// The 16 bytes in order, two upper-case hexadecimal digits each.
std::string UIDToHex(const Steinberg::FUID& uid);
} // namespace qv::vst3
