#pragma once

#include <string>

class IGraphics;
class Quarvel2;

// The plug-in's answers to the load and save commands of the preset selector: they read the
// path the selector (the control under tag 3 of the editor ui) holds. Nothing happens without
// an editor (ui null: none with a drawing context), without a selector there, or with an
// empty path. A failed save shows a message box in the editor; a failed load changes
// nothing and says nothing. Main thread only.

// The title of the message box of a failed save.
inline constexpr const char* kSavePresetFailedTitle = "Save preset";

// The selector's chosen path, or null when the editor has no selector under tag 3.
const std::string* ChosenPresetFile(const IGraphics& ui);

// Loads the chosen file into the parameters, every option off.
void LoadChosenPresetFile(Quarvel2& plug, const IGraphics* ui);

// Saves the current values to the chosen path, named after the path's file name; when that
// fails, a message box names the path and the system's reason.
void SaveChosenPresetFile(Quarvel2& plug, IGraphics* ui);
