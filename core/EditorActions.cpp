#include "core/Quarvel2.h"

#include <cerrno>

#include "presets/PresetFiles.h"

// Actions of the parameter-change handler and the idle handler that need an editor.
// Without a graphics object with a working drawing context each of them does nothing.

void Quarvel2::OnIdle()
{
  RunHandedOverWork_ui();
  if (!mUIOpen || !mEditorActions) return;
  mEditorActions->OnIdleWithEditor(*this);
}

void Quarvel2::ApplyGuiState()
{
  if (!mControlsBuilt || !mEditorActions || !GetUI()) return;
  mEditorActions->ApplyGuiState(*this);
}

bool Quarvel2::PreGainKnobHasControlModifier_ui(int paramIdx)
{
  return mEditorActions && GetUI() && mEditorActions->PreGainKnobHasControlModifier(*this, paramIdx);
}

void Quarvel2::EnableEditorTooltips_ui(bool enable)
{
  if (!mEditorActions || !GetUI()) return;
  mEditorActions->EnableTooltips(*this, enable);
}

void Quarvel2::LoadChosenPresetFile_ui()
{
  if (!mEditorActions || !GetUI()) return;
  mEditorActions->LoadChosenPresetFile(*this);
}

void Quarvel2::SaveChosenPresetFile_ui()
{
  if (!mEditorActions || !GetUI()) return;
  mEditorActions->SaveChosenPresetFile(*this);
}

void Quarvel2::SaveDefaultPreset_ui()
{
  if (!GetUI() || SaveDefaultPreset(*this, mVST3Folder, false, false, nullptr)) return;
  // As a failed "Save preset" does: otherwise the user would take the default for saved. The
  // reason is taken before building the path can touch errno.
  const int error = errno;
  mMessageText =
    mVST3Folder.empty() ? kNoPresetFolderText : PresetSaveFailedText(DefaultPresetPath(mVST3Folder), error);
  mMessageTitle = kSaveDefaultFailedTitle;
  mMessagePending = true;
}

void Quarvel2::RescanUserPresets_ui()
{
  if (!GetUI()) return;
  RescanUserPresets(*this, *this, mPresetBank, mProductFolder);
}

void Quarvel2::TakeTrackLabelFromEditor_ui()
{
  std::string text;
  if (!mEditorActions || !GetUI() || !mEditorActions->TrackLabelText(*this, text) || text == mTrackLabel) return;
  mTrackLabel = text;
  // The label lives only in the saved state: no parameter edit tells the host of it.
  InformHostOfStateChange();
}

// The editor already has this scale, so no resize is asked for.
void Quarvel2::TakeDrawScaleFromEditor_ui()
{
  if (!mEditorActions || !GetUI()) return;
  mGuiScale = mEditorActions->DrawScale(*this);
  SetParameterAndNotify(kGuiScale, false, mGuiScale);
}
