#pragma once

#include <functional>

#include "framework/plug/IByteChunk.h"
#include "pluginterfaces/base/ibstream.h"

class IPlugBase;

// Import of the VST2 predecessor's state, the first step of setState. Main thread only.

// Where the plug-in's state chunk starts in a VST2 bank's chunk: after an optional
// framework marker 0x70666674 and version, a 32-bit name length L, the name and one byte.
// -1 when the chunk is too short for any of them.
int Vst2ImportPosition(const IByteChunk& bankChunk);

// When the stream holds a VST2 bank: restores the plug-in's state from its chunk, then,
// when that succeeded, calls finishRestore with the bank's bypass flag, sets answer
// (kResultTrue restored, kResultFalse not) and returns true. Returns false, answer
// untouched, for every other stream, which the ordinary restore then reads.
bool ImportVst2State_ui(IPlugBase& plug, Steinberg::IBStream* stream,
                        const std::function<void(bool bypassed)>& finishRestore, Steinberg::tresult& answer);
