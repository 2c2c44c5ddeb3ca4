#pragma once

#include <string>

class Quarvel2;

// The editor's half of the plug-in's editor-bound actions. The editor layer supplies it along
// with its graphics-maker and layout functions, so that the plug-in class builds, links and
// is tested without the graphics layer; without it every editor-bound action does nothing.
// Main thread only.
class IQuarvel2EditorActions
{
public:
  virtual ~IQuarvel2EditorActions() = default;
  // The idle handler's work while an editor is open, after the work handed over from the
  // audio thread.
  virtual void OnIdleWithEditor(Quarvel2& plug) = 0;
  // The editor closes: work it started in the background is dropped.
  virtual void OnEditorClosed(Quarvel2& plug) = 0;
  // Called only while GetUI() yields a graphics object.
  virtual void ApplyGuiState(Quarvel2& plug) = 0;
  virtual void EnableTooltips(Quarvel2& plug, bool enable) = 0;
  // Whether the Control key is held in the gesture of the current theme's knob of the
  // pre-gain parameter paramIdx.
  virtual bool PreGainKnobHasControlModifier(Quarvel2& plug, int paramIdx) = 0;
  // The track-label control's text; false when the editor has no such control.
  virtual bool TrackLabelText(Quarvel2& plug, std::string& text) = 0;
  virtual double DrawScale(Quarvel2& plug) = 0;
  // The preset selector's load and save commands, on the path it holds.
  virtual void LoadChosenPresetFile(Quarvel2& plug) = 0;
  virtual void SaveChosenPresetFile(Quarvel2& plug) = 0;
};
