#pragma once

#include <string>

#include "pluginterfaces/base/ftypes.h"

// Text conversions between the plug-in layer (UTF-8) and the VST3 interfaces (UTF-16).
namespace qv::vst3
{
// Writes text into a zero-terminated UTF-16 field of `capacity` units, cutting it to fit.
void CopyToUTF16(const char* utf8, Steinberg::char16* dest, int capacity);

// Reads a zero-terminated UTF-16 text (at most `maxUnits` units) as UTF-8.
std::string UTF16ToUTF8(const Steinberg::char16* text, int maxUnits);

// Writes text into a zero-terminated 8-bit field of `capacity` bytes, cutting it to fit.
void CopyToChar8(const char* text, Steinberg::char8* dest, int capacity);
} // namespace qv::vst3
