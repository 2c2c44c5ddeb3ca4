#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "framework/plug/IPlugBase.h"

// An entry of the preset store: the same record as a framework preset slot. Its chunk holds
// the preset form of the state chunk (StateChunk.h).
using PresetEntry = IPreset;

// A (parameter index, value) pair of a preset built in code. Boolean, integer and
// enumerated parameters take the integer part of the value.
using NamedParam = std::pair<int, double>;

// The plug-in's own preset store. Main thread only; the audio thread never touches it.
struct PresetBank
{
  std::vector<std::unique_ptr<PresetEntry>> mFactoryPresets; // fixed after construction
  std::vector<std::unique_ptr<PresetEntry>> mUserPresets;    // rebuilt whenever the preset menu opens
  PresetEntry mDefaultPreset;                                // "Init": every parameter at its default
  // Factory presets go into mFactoryPresets and the default entry into framework slot 0;
  // without it they fill the framework's free slots.
  bool mUseOwnPresetList = false;
  // Set only while the preset menu recalls an entry: a restore then changes only the
  // parameters of SelectedParamTable.
  bool mPresetMenuRecall = false;
};

// Marks the entry initialised, names it and appends the preset form of the pairs to its
// chunk (parameters no pair names take their defaults; a later pair wins).
void FillPresetFromNamedParams(const IPlugBase& plug, PresetEntry& entry, const char* name,
                               const std::vector<NamedParam>& pairs);

// Fills a new entry of mFactoryPresets, or (without mUseOwnPresetList) the first free
// framework slot; returns the entry filled, or null when no slot is free.
PresetEntry* AddPresetFromNamedParams(IPlugBase& plug, PresetBank& bank, const char* name,
                                      const std::vector<NamedParam>& pairs);
PresetEntry* AddPresetWithCategory(IPlugBase& plug, PresetBank& bank, const char* name, int category,
                                   const std::vector<NamedParam>& pairs);

// Copies an entry (name, category, chunk) into the framework slot; an index without a slot
// changes nothing.
void CopyPresetToSlot(IPlugBase& plug, const PresetEntry& source, int slotIdx);

// The first framework slot that holds no preset, or null.
PresetEntry* FirstFreePreset(IPlugBase& plug);

// Builds the default entry and the twelve factory presets, and starts framework slot 0 as
// "Init". Returns the number of factory presets.
int MakeFactoryPresets(IPlugBase& plug, PresetBank& bank);
