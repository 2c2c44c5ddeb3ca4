#include "core/Quarvel2.h"
#include "presets/PresetFiles.h"

// Actions of the parameter-change handler and the idle handler that need an editor.
// Without a graphics object with a working drawing context each of them does nothing.

void Quarvel2::OnIdle()
{
  RunHandedOverWork_ui();
  if (!mUIOpen || !GetUI()) return;
}

void Quarvel2::ApplyGuiState()
{
  if (!mControlsBuilt || !GetUI()) return;
}

bool Quarvel2::PreGainKnobHasControlModifier_ui(int /*paramIdx*/)
{
  return GetUI() && false;
}

void Quarvel2::EnableEditorTooltips_ui(bool /*enable*/)
{
  if (!GetUI()) return;
}

void Quarvel2::LoadChosenPresetFile_ui()
{
  if (!GetUI()) return;
}

void Quarvel2::SaveChosenPresetFile_ui()
{
  if (!GetUI()) return;
}

void Quarvel2::SaveDefaultPreset_ui()
{
  if (!GetUI()) return;
  SaveDefaultPreset(*this, mVST3Folder, false, false, nullptr);
}

void Quarvel2::RescanUserPresets_ui()
{
  if (!GetUI()) return;
  RescanUserPresets(*this, *this, mPresetBank, mProductFolder);
}

void Quarvel2::TakeTrackLabelFromEditor_ui()
{
  if (!GetUI()) return;
}

void Quarvel2::TakeDrawScaleFromEditor_ui()
{
  if (!GetUI()) return;
}
