#pragma once

#include <string>

#include "presets/PresetBank.h"
#include "presets/XmlPreset.h"

// User preset files ("*.qvs" in the product folder) and the default preset
// ("default.qvs" in its "VST3" sub-folder). Main thread only.

constexpr const char* kPresetFileExt = ".qvs";
constexpr const char* kDefaultPresetName = "default";

// The default preset's path in the folder.
std::string DefaultPresetPath(const std::string& folder);

// What the user is told when a preset could not be saved to the path: the path and the
// system's reason for the errno value.
std::string PresetSaveFailedText(const std::string& path, int error);

// The title of the message box of a failed "Save as default".
constexpr const char* kSaveDefaultFailedTitle = "Save as default";

// What the user is told when "Save as default" finds no folder to save into: without a user
// data folder there is no path to name.
constexpr const char* kNoPresetFolderText = "There is no folder for presets: neither XDG_DATA_HOME nor HOME names one.";

// The file name of the path (after the last '/') without its extension (from the last '.',
// unless that '.' is the name's first character), at most 1023 characters.
std::string PresetNameFromPath(const char* path);

// Fills the entry from a preset file: initialised, named after the file's preset (at most
// 255 characters, empty when the file gives none) and holding the preset form of the file's
// values; every value the file does not give takes its default. With filter only the
// SelectedParamTable parameters take the file's values.
void LoadPresetFileIntoSlot(const IXMLPreset& xml, const IPlugBase& plug, PresetEntry* entry, const char* path,
                            bool filter);

// Rebuilds the bank's user list from the regular files of the folder whose names contain
// ".qvs", in alphasort order; only files that pass the preset checks are listed. The
// parameters are not changed.
void RescanUserPresets(const IXMLPreset& xml, IPlugBase& plug, PresetBank& bank, const std::string& folder);
