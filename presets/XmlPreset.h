#pragma once

#include <string>
#include <vector>

struct SelectedParamRow;

// Settings of the XML preset reader and writer: name/version overrides, the parameter
// filter, and alternative plug-in names accepted when a file is read. Main thread only.
struct IXMLPreset
{
  std::string mNameOverride;
  std::string mVersionOverride;
  const SelectedParamRow* mFilterTable = nullptr;
  bool mFilterEnabled = true;
  const std::vector<std::string>* mNameAliases = nullptr;
  bool mAliasesEnabled = false;
};
