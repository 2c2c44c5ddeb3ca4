#include "controls/PresetFileCommands.h"

#include <cerrno>

#include "controls/IBPresetMenuNewQx.h"
#include "core/Quarvel2.h"
#include "framework/graphics/IGraphics.h"
#include "presets/PresetFiles.h"

namespace
{
constexpr int kPresetSelectorTag = 3;

// The chosen path when there is an editor, a selector and a path; else null.
const std::string* ChosenPathOf(const IGraphics* ui)
{
  if (!ui) return nullptr;
  const std::string* path = ChosenPresetFile(*ui);
  return path && !path->empty() ? path : nullptr;
}
} // namespace

const std::string* ChosenPresetFile(const IGraphics& ui)
{
  const auto* selector = dynamic_cast<const IBPresetMenuNewQx<1>*>(ui.GetControlWithTag(kPresetSelectorTag));
  return selector ? &selector->GetChosenFile() : nullptr;
}

void LoadChosenPresetFile(Quarvel2& plug, const IGraphics* ui)
{
  // A copy: the load redraws the editor, and the selector's path must not change under it.
  const std::string* chosen = ChosenPathOf(ui);
  if (!chosen) return;
  const std::string path = *chosen;
  std::string presetName;
  plug.GetXMLPreset().LoadPresetFileAndApply(plug, path.c_str(), &presetName, false, false, false, false, nullptr);
}

void SaveChosenPresetFile(Quarvel2& plug, IGraphics* ui)
{
  const std::string* chosen = ChosenPathOf(ui);
  if (!chosen) return;
  const std::string path = *chosen;
  if (plug.GetXMLPreset().SavePresetFile(plug, path.c_str(), PresetNameFromPath(path.c_str()).c_str(), false, false,
                                         nullptr))
    return;
  // Otherwise the user would take the preset for saved.
  ui->ShowMessageBox(PresetSaveFailedText(path, errno).c_str(), kSavePresetFailedTitle, kMB_OK);
}
