#pragma once

#include <string>
#include <vector>

#include <tinyxml.h>

#include "presets/SelectedParamTable.h"

class IPlugBase;

// The XML form of one preset, shared by the preset files, the state chunk and the preset
// store: the document the writers print and the walk every reader makes.

// One "Param" whose name matched a parameter, in document order.
struct XmlPresetValue
{
  int mParamIdx;
  double mValue;
};

// What a document that passed every test holds.
struct XmlPresetContent
{
  std::string mPresetName;
  std::vector<XmlPresetValue> mValues;
  std::string mData; // the text of "Data"; empty without one
};

// Prints the document: `values` holds one entry per parameter; with `onlyListed` only the
// parameters the table lists are written; `data` (when not null) becomes "Data".
std::string PrintPresetXml(const IPlugBase& plug, const std::string& pluginName, const std::string& version,
                           const char* presetName, const std::vector<double>& values,
                           const SelectedParamRow* onlyListed, const char* data);

// The current value of every parameter.
std::vector<double> CurrentValues(const IPlugBase& plug);

// Walks the document; false at the first test that fails. "PluginName" must be the
// plug-in's name or one of `aliases` (when not null).
bool ReadPresetDocument(const TiXmlDocument& doc, const IPlugBase& plug, const std::vector<std::string>* aliases,
                        XmlPresetContent& out);

// Loads a preset file as TinyXML's legacy encoding takes it; false when it is not a
// readable regular file of a preset's size or does not parse.
bool LoadPresetDocument(const char* path, TiXmlDocument& doc);
