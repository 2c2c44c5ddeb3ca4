#pragma once

#include <string>
#include <vector>

#include "framework/plug/IByteChunk.h"
#include "presets/SelectedParamTable.h"

class IPlugBase;

// The XML preset files: settings of the reader and writer (name and version overrides,
// the parameter filter, alternative plug-in names accepted when a file is read) and the
// file operations. Main thread only; a file that fails to load changes nothing.
struct IXMLPreset
{
  std::string mNameOverride;
  std::string mVersionOverride;
  const SelectedParamRow* mFilterTable = nullptr;
  bool mFilterEnabled = true;
  const std::vector<std::string>* mNameAliases = nullptr;
  bool mAliasesEnabled = false;

  // Writes the preset file of the current values, replacing an existing file only once the
  // whole text is written. With filtered (and mFilterEnabled) only the parameters that
  // mFilterTable lists are written; with hasData a "Data" element holds the text given.
  // False when the file could not be written, errno then telling why.
  bool SavePresetFile(const IPlugBase& plug, const char* path, const char* presetName, bool filtered, bool hasData,
                      const char* data) const;

  // Reads the file's values into the array (one entry per parameter, taken as read) and its
  // preset name. With mFilterEnabled the filter's entries start from their defaults, and with
  // filtered as well only they take the file's values. False, with nothing changed, for a
  // file that fails to load.
  bool ReadPresetFile(const IPlugBase& plug, const char* path, std::vector<double>& values, std::string& presetName,
                      bool filtered) const;

  // Loads the file into the parameters (PresetFiles.cpp):
  //  - skipExcluded: sets every value whose parameter is not excluded from presets and
  //    captures the new state in the current framework preset under the file's name;
  //  - checkOnly: only tests the file;
  //  - otherwise sets the values (only the filter's with filtered) after resetting the
  //    filter's parameters to their defaults, captures, restores and tells the host.
  // False for a file that fails to load; then nothing changes.
  bool LoadPresetFileAndApply(IPlugBase& plug, const char* path, std::string* presetName, bool skipExcluded,
                              bool checkOnly, bool filtered, bool readData, std::string* data) const;

  // The file folder + "/default.qvs", loaded with skipExcluded (the constructor's load).
  bool LoadDefaultPreset(IPlugBase& plug, const std::string& folder, bool filtered, bool readData,
                         std::string* data) const;

  // Saves the current values as folder + "/default.qvs" under the preset name "Init".
  bool SaveDefaultPreset(const IPlugBase& plug, const std::string& folder, bool filtered, bool hasData,
                         const char* data) const;

  // The alternative plug-in names the file readers accept, or null.
  const std::vector<std::string>* AcceptedAliases() const { return mAliasesEnabled ? mNameAliases : nullptr; }
};

// The XML block of the state chunk: a 32-bit little-endian length, then the text without a
// terminating zero. Main thread only.
struct IXMLParameters
{
  // Appends the block of every parameter's current value, named after framework preset
  // slot 0; false (and nothing appended) when the text comes out empty.
  static bool WriteStateXml(const IPlugBase& plug, IByteChunk& chunk);

  // Appends the block of a values array (one entry per parameter).
  static bool ParamsToXmlChunk(const IPlugBase& plug, const std::vector<double>& values, IByteChunk& chunk,
                               const char* presetName);

  // Reads the block at pos. Only when the whole block reads does it change anything: it
  // names framework preset slot 0 after the preset, sets the values (with filter, only
  // those the table admits) and runs OnParamReset(kPresetRecall). Returns the position
  // after the block, or 0 with nothing changed.
  static int ReadStateXml(IPlugBase& plug, const IByteChunk& chunk, int pos, bool filter,
                          const SelectedParamRow* table);
};
