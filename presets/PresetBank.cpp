#include "presets/PresetBank.h"

#include <algorithm>
#include <cstring>

#include "presets/StateChunk.h"

namespace
{
std::string CutName(const char* name)
{
  const char* text = name ? name : "";
  return std::string(text, std::min(std::strlen(text), IPreset::kMaxPresetNameLen));
}
} // namespace

void FillPresetFromNamedParams(const IPlugBase& plug, PresetEntry& entry, const char* name,
                               const std::vector<NamedParam>& pairs)
{
  entry.mInitialized = true;
  entry.mName = CutName(name);
  std::vector<double> values(static_cast<size_t>(plug.NParams()), kValueNotSet);
  for (const NamedParam& pair : pairs)
  {
    const IParam* param = plug.GetParam(pair.first);
    if (!param) continue;
    const bool whole = param->Type() != IParam::kTypeDouble && param->Type() != IParam::kTypeNone;
    values[static_cast<size_t>(pair.first)] = whole ? static_cast<double>(static_cast<int>(pair.second)) : pair.second;
  }
  AppendPresetChunk(plug, entry.mChunk, std::move(values), entry.mName.c_str());
}

PresetEntry* FirstFreePreset(IPlugBase& plug)
{
  for (int i = 0; i < plug.NPresets(); ++i)
    if (!plug.GetPreset(i)->mInitialized) return plug.GetPreset(i);
  return nullptr;
}

namespace
{
PresetEntry* NewPresetTarget(IPlugBase& plug, PresetBank& bank)
{
  if (!bank.mUseOwnPresetList) return FirstFreePreset(plug);
  bank.mFactoryPresets.push_back(std::make_unique<PresetEntry>());
  return bank.mFactoryPresets.back().get();
}
} // namespace

PresetEntry* AddPresetFromNamedParams(IPlugBase& plug, PresetBank& bank, const char* name,
                                      const std::vector<NamedParam>& pairs)
{
  PresetEntry* target = NewPresetTarget(plug, bank);
  if (target) FillPresetFromNamedParams(plug, *target, name, pairs);
  return target;
}

PresetEntry* AddPresetWithCategory(IPlugBase& plug, PresetBank& bank, const char* name, int category,
                                   const std::vector<NamedParam>& pairs)
{
  PresetEntry* target = NewPresetTarget(plug, bank);
  if (!target) return nullptr;
  target->mCategory = category;
  FillPresetFromNamedParams(plug, *target, name, pairs);
  return target;
}

void CopyPresetToSlot(IPlugBase& plug, const PresetEntry& source, int slotIdx)
{
  IPreset* slot = plug.GetPreset(slotIdx);
  if (!slot || slot == &source) return;
  slot->mChunk = source.mChunk;
  slot->mInitialized = true;
  slot->mCategory = source.mCategory;
  slot->mName = source.mName.substr(0, IPreset::kMaxPresetNameLen);
}
