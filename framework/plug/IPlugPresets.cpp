/*
 * Preset bank access on IPlugBase: lookups bounded by NPresets, capture of the current state into
 * the current preset's chunk, and restore from a preset's chunk. Only a preset marked initialised
 * can be restored.
 */
#include <algorithm>

#include "framework/plug/IPlugBase.h"

IPreset* IPlugBase::GetPreset(int idx)
{
  if (idx < 0 || idx >= NPresets()) return nullptr;
  return &mPresets[static_cast<size_t>(idx)];
}

const IPreset* IPlugBase::GetPreset(int idx) const
{
  if (idx < 0 || idx >= NPresets()) return nullptr;
  return &mPresets[static_cast<size_t>(idx)];
}

const char* IPlugBase::GetPresetName(int idx) const
{
  const IPreset* preset = GetPreset(idx);
  return preset ? preset->mName.c_str() : "";
}

void IPlugBase::ModifyCurrentPreset(const char* name)
{
  IPreset* preset = GetPreset(mCurrentPresetIdx);
  if (!preset) return;
  preset->mChunk.Clear();
  SerializeState(preset->mChunk);
  preset->mInitialized = true;
  // A null or empty name keeps the old name; a longer one is cut to kMaxPresetNameLen bytes.
  if (name && *name) preset->mName.assign(name, std::min(std::char_traits<char>::length(name), IPreset::kMaxPresetNameLen));
}

bool IPlugBase::RestorePreset(int idx)
{
  IPreset* preset = GetPreset(idx);
  if (!preset || !preset->mInitialized) return false;
  // The index becomes current before the restore is tried, so it stays moved even when
  // unserializing fails.
  mCurrentPresetIdx = idx;
  // A result below 1 counts as failure, and OnRestoreState is then skipped.
  if (UnserializeState(preset->mChunk, 0) < 1) return false;
  OnRestoreState();
  return true;
}

void IPlugBase::DirtyParametersFromUI()
{
  for (int i = 0; i < NParams(); ++i)
  {
    // A mouse gesture in progress already holds the host's edit open.
    const bool ownGesture = !IsParamInGesture(i);
    if (ownGesture) BeginInformHostOfParamChange(i);
    InformHostOfParamChange(i, GetParam(i)->GetNormalized());
    if (ownGesture) EndInformHostOfParamChange(i);
  }
  // One state-change notice follows all parameters rather than one per parameter.
  InformHostOfStateChange();
}
