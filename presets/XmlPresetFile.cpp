/*
 * Writes and reads the XML preset files. PrintPresetXml builds a PresetXMLTree document of vendor,
 * name, version, optional Data and Param elements, which SavePresetFile fills from the current
 * values before WriteFileReplacing stores it. LoadPresetDocument reads and parses a file within
 * bounds. ReadPresetDocument checks its header and collects index and value pairs by parameter
 * name. ReadPresetFile then lays those pairs over the caller's array.
 */
#include "presets/XmlPresetFile.h"

#include <cstring>
#include <memory>

#include "framework/plug/IPlugBase.h"
#include "presets/PresetFileIO.h"
#include "presets/XmlParse.h"
#include "presets/XmlPreset.h"
#include "presets/XmlValueText.h"

namespace
{
void AddTextElement(TiXmlElement& parent, const char* name, const char* text)
{
  auto element = std::make_unique<TiXmlElement>(name);
  // The unique_ptr owns the element until the parent's LinkEndChild takes it over.
  element->LinkEndChild(new TiXmlText(text));
  parent.LinkEndChild(element.release());
}

// The text of the node when it is an element whose first child is a text.
const char* ElementText(const TiXmlNode* node)
{
  const TiXmlElement* element = node ? node->ToElement() : nullptr;
  // GetText gives null when the first child is not text, for example in an empty element, so
  // callers treat that like a missing element.
  return element ? element->GetText() : nullptr;
}

bool IsAcceptedName(const char* name, const IPlugBase& plug, const std::vector<std::string>* aliases)
{
  if (!name) return false;
  if (std::strcmp(name, plug.GetPluginName()) == 0) return true;
  if (!aliases) return false;
  for (const std::string& alias : *aliases)
    if (alias == name) return true;
  return false;
}

int FindParamByName(const IPlugBase& plug, const char* name)
{
  for (int i = 0; i < plug.NParams(); ++i)
    if (std::strcmp(plug.GetParam(i)->GetName(), name) == 0) return i;
  return -1;
}
} // namespace

std::string PrintPresetXml(const IPlugBase& plug, const std::string& pluginName, const std::string& version,
                           const char* presetName, const std::vector<double>& values,
                           const SelectedParamRow* onlyListed, const char* data)
{
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  auto* root = new TiXmlElement("PresetXMLTree");
  doc.LinkEndChild(root);
  root->SetAttribute("version", "1");
  AddTextElement(*root, "PluginVendor", plug.GetMfrName());
  AddTextElement(*root, "PluginName", pluginName.c_str());
  AddTextElement(*root, "PluginVersion", version.c_str());
  // A null data writes no Data element, while an empty one writes an empty element that
  // ReadPresetDocument reads back as an empty string.
  if (data) AddTextElement(*root, "Data", data);

  auto* preset = new TiXmlElement("Preset");
  root->LinkEndChild(preset);
  // name is the only attribute set, so it comes first, as ReadPresetDocument requires.
  preset->SetAttribute("name", presetName ? presetName : "");
  auto* parameter = new TiXmlElement("Parameter");
  preset->LinkEndChild(parameter);
  // The loop is bounded by both counts: 10 values for 29 parameters write Param elements for
  // indexes 0 to 9 only.
  for (int i = 0; i < plug.NParams() && i < static_cast<int>(values.size()); ++i)
  {
    // A -2 first row has no effect here: only the indexes the rows list are written.
    if (onlyListed && !FilterListsIndex(onlyListed, i)) continue;
    auto* param = new TiXmlElement("Param");
    param->SetAttribute("name", plug.GetParam(i)->GetName());
    // Formatted here rather than by TinyXML, whose number printing follows the C locale.
    param->SetAttribute("val", FormatXmlValue(values[static_cast<size_t>(i)]));
    parameter->LinkEndChild(param);
  }

  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  return printer.Str();
}

std::vector<double> CurrentValues(const IPlugBase& plug)
{
  std::vector<double> values(static_cast<size_t>(plug.NParams()));
  for (int i = 0; i < plug.NParams(); ++i) values[static_cast<size_t>(i)] = plug.GetParam(i)->Value();
  return values;
}

bool ReadPresetDocument(const TiXmlDocument& doc, const IPlugBase& plug, const std::vector<std::string>* aliases,
                        XmlPresetContent& out)
{
  const TiXmlElement* root = doc.FirstChildElement("PresetXMLTree");
  if (!root) return false;

  const char* vendor = ElementText(root->FirstChild("PluginVendor"));
  if (!vendor || std::strcmp(vendor, plug.GetMfrName()) != 0) return false;
  if (!IsAcceptedName(ElementText(root->FirstChild("PluginName")), plug, aliases)) return false;
  const TiXmlNode* version = root->FirstChild("PluginVersion");
  // The version element must exist, but its text is never compared.
  if (!version || !version->ToElement()) return false;

  XmlPresetContent content;
  const TiXmlNode* data = root->FirstChild("Data");
  if (data && data->ToElement())
  {
    const char* text = ElementText(data);
    content.mData = text ? text : "";
  }

  const TiXmlNode* presetNode = root->FirstChild("Preset");
  const TiXmlElement* preset = presetNode ? presetNode->ToElement() : nullptr;
  if (!preset) return false;
  const TiXmlAttribute* nameAttr = preset->FirstAttribute();
  if (!nameAttr || std::strcmp(nameAttr->Name(), "name") != 0) return false;
  content.mPresetName = nameAttr->Value();

  const TiXmlNode* parameter = preset->FirstChild("Parameter");
  const TiXmlNode* first = parameter ? parameter->FirstChild() : nullptr;
  if (!first || !first->ToElement()) return false;

  for (const TiXmlElement* e = first->ToElement(); e; e = e->NextSiblingElement())
  {
    // Any element sibling not named Param rejects the whole file, while NextSiblingElement skips
    // comments and text.
    if (std::strcmp(e->Value(), "Param") != 0) return false;
    const char* name = e->Attribute("name");
    // A Param with no name, or with a name no parameter carries, is skipped rather than treated as
    // an error.
    if (!name || !*name) continue;
    const int idx = FindParamByName(plug, name);
    if (idx < 0) continue;
    // A name given twice adds two pairs, and ReadPresetFile applies them in order, so the later
    // value wins.
    content.mValues.push_back({idx, ParseXmlValue(e->Attribute("val"))});
  }
  out = std::move(content);
  return true;
}

bool LoadPresetDocument(const char* path, TiXmlDocument& doc)
{
  std::string bytes;
  if (!ReadRegularFile(path, kMaxPresetFileBytes, bytes)) return false;
  return ParseXmlBounded(doc, NormalizeXmlFileText(bytes).c_str(), TIXML_ENCODING_LEGACY);
}

bool IXMLPreset::SavePresetFile(const IPlugBase& plug, const char* path, const char* presetName, bool filtered,
                                bool hasData, const char* data) const
{
  std::string version;
  plug.GetPluginVersionStr(version);
  const std::string text =
    PrintPresetXml(plug, mNameOverride.empty() ? std::string(plug.GetPluginName()) : mNameOverride,
                   mVersionOverride.empty() ? version : mVersionOverride, presetName, CurrentValues(plug),
                   filtered && mFilterEnabled ? mFilterTable : nullptr, hasData ? (data ? data : "") : nullptr);
  return WriteFileReplacing(path, text);
}

bool IXMLPreset::ReadPresetFile(const IPlugBase& plug, const char* path, std::vector<double>& values,
                                std::string& presetName, bool filtered) const
{
  TiXmlDocument doc;
  XmlPresetContent content;
  if (!LoadPresetDocument(path, doc) || !ReadPresetDocument(doc, plug, AcceptedAliases(), content)) return false;

  // Entries already present keep their values and new ones start at 0.0, so an entry that is
  // neither admitted nor in the file stays as the caller left it.
  values.resize(static_cast<size_t>(plug.NParams()), 0.0);
  if (mFilterEnabled)
  {
    for (int i = 0; i < plug.NParams(); ++i)
      if (FilterAdmits(mFilterTable, plug, i)) values[static_cast<size_t>(i)] = plug.GetParam(i)->GetDefault();
  }
  for (const XmlPresetValue& v : content.mValues)
  {
    // With filtered and SelectedParamTable, the file's index 20 is skipped and index 3 is taken,
    // while an index 14 the file omits keeps its default from above. A null mFilterTable admits
    // nothing.
    if (filtered && mFilterEnabled && !FilterAdmits(mFilterTable, plug, v.mParamIdx)) continue;
    values[static_cast<size_t>(v.mParamIdx)] = v.mValue;
  }
  presetName = content.mPresetName;
  return true;
}
