#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Quarvel2.h"

// One plug-in for the whole fuzzing run, built in a new product folder under $TMPDIR (or
// /tmp) so that no user preset or settings file takes part.
Quarvel2& FuzzPlug();

// The plug-in's state chunk as getState writes it (without the bypass flag).
std::string SeedState();

// A VST2 bank as a host hands it over, holding the predecessor's chunk with the state.
std::string SeedVst2Bank(const std::string& state);

std::string Bytes(const uint8_t* data, size_t size);
