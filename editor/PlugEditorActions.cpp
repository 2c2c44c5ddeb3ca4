#include "editor/PlugEditorActions.h"

#include "controls/IVEditableTextControlQx.h"
#include "controls/PresetFileCommands.h"
#include "core/Quarvel2.h"
#include "editor/ControlVisibility.h"
#include "editor/IdleHandler.h"
#include "framework/graphics/IGraphics.h"

namespace
{

class EditorActions final : public IQuarvel2EditorActions
{
public:
  void OnIdleWithEditor(Quarvel2& plug) override
  {
    RunEditorIdle(plug, ProcessUpdateCheckFlags(), CheckVersionOnline);
  }

  void OnEditorClosed(Quarvel2& plug) override { DropVersionChecks(plug); }

  void ApplyGuiState(Quarvel2& plug) override { ApplyGuiStateToEditor(plug, *plug.GetUI()); }

  void EnableTooltips(Quarvel2& plug, bool enable) override { plug.GetUI()->EnableTooltips(enable); }

  bool PreGainKnobHasControlModifier(Quarvel2& plug, int paramIdx) override
  {
    const int theme = plug.mTheme.load(std::memory_order_relaxed);
    if (theme < 0 || theme >= kNumThemes)
      return false;
    const EThemeSlot slot = paramIdx == kPreGainRight ? kSlotPreGainKnobB : kSlotPreGainKnobA;
    return ControlModifierAt(*plug.GetUI(), plug.mThemeControlIdx[theme].controlIdx[slot]);
  }

  bool TrackLabelText(Quarvel2& plug, std::string& text) override
  {
    const auto* label =
      dynamic_cast<const IVEditableTextControlQx*>(ControlAt(*plug.GetUI(), plug.mCommonControlIdx.mTrackLabelControlIdx));
    if (!label)
      return false;
    text = label->GetStr();
    return true;
  }

  double DrawScale(Quarvel2& plug) override { return plug.GetUI()->GetDrawScale(); }

  void LoadChosenPresetFile(Quarvel2& plug) override { ::LoadChosenPresetFile(plug, plug.GetUI()); }

  void SaveChosenPresetFile(Quarvel2& plug) override { ::SaveChosenPresetFile(plug, plug.GetUI()); }
};

} // namespace

void InstallEditorActions(Quarvel2& plug)
{
  static EditorActions actions;
  plug.mEditorActions = &actions;
}
