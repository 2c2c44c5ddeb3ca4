#include "presets/PresetFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "presets/StateChunk.h"
#include "presets/XmlPresetFile.h"

namespace
{
constexpr size_t kMaxPathNameLen = 1023;

// Whether the value goes into the parameter, by the load's mode.
bool LoadSetsValue(const IXMLPreset& xml, const IPlugBase& plug, int paramIdx, bool skipExcluded, bool filtered)
{
  if (skipExcluded) return !plug.GetParam(paramIdx)->GetPresetExclude();
  if (filtered && xml.mFilterEnabled) return FilterAdmits(xml.mFilterTable, plug, paramIdx);
  return true;
}

bool IsRegularFile(const std::string& folder, const dirent& entry)
{
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN) return false;
  // Some file systems do not report the type in the listing.
  struct stat st{};
  return ::lstat((folder + "/" + entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

bool IXMLPreset::LoadPresetFileAndApply(IPlugBase& plug, const char* path, std::string* presetName,
                                        bool skipExcluded, bool checkOnly, bool filtered, bool readData,
                                        std::string* data) const
{
  TiXmlDocument doc;
  XmlPresetContent content;
  if (!LoadPresetDocument(path, doc) || !ReadPresetDocument(doc, plug, AcceptedAliases(), content)) return false;

  if (readData && data) *data = content.mData;
  if (presetName) *presetName = content.mPresetName;
  if (checkOnly) return true;

  // The file has been accepted: only now are the filter's parameters reset.
  if (mFilterEnabled)
  {
    for (int i = 0; i < plug.NParams(); ++i)
      if (FilterAdmits(mFilterTable, plug, i)) plug.GetParam(i)->SetToDefault();
  }
  for (const XmlPresetValue& v : content.mValues)
    if (LoadSetsValue(*this, plug, v.mParamIdx, skipExcluded, filtered)) plug.GetParam(v.mParamIdx)->Set(v.mValue);

  const char* name = content.mPresetName.c_str();
  plug.ModifyCurrentPreset(name);
  if (skipExcluded) return true;
  plug.RestorePreset(plug.GetCurrentPresetIdx());
  plug.ModifyCurrentPreset(name);
  plug.DirtyParametersFromUI();
  return true;
}

bool IXMLPreset::LoadDefaultPreset(IPlugBase& plug, const std::string& folder, bool filtered, bool readData,
                                   std::string* data) const
{
  if (folder.empty()) return false;
  std::string presetName;
  return LoadPresetFileAndApply(plug, DefaultPresetPath(folder).c_str(), &presetName, true, false, filtered, readData,
                                data);
}

bool IXMLPreset::SaveDefaultPreset(const IPlugBase& plug, const std::string& folder, bool filtered, bool hasData,
                                   const char* data) const
{
  if (folder.empty())
  {
    errno = ENOENT; // the caller tells the user why, as for any other failed save
    return false;
  }
  return SavePresetFile(plug, DefaultPresetPath(folder).c_str(), "Init", filtered, hasData, data);
}

std::string DefaultPresetPath(const std::string& folder)
{
  return folder + "/" + kDefaultPresetName + kPresetFileExt;
}

std::string PresetSaveFailedText(const std::string& path, int error)
{
  return "The preset could not be saved to \"" + path + "\": " + std::generic_category().message(error) + ".";
}

std::string PresetNameFromPath(const char* path)
{
  if (!path) return {};
  const char* slash = std::strrchr(path, '/');
  const std::string fileName = slash ? slash + 1 : path;
  const size_t dot = fileName.rfind('.');
  const std::string name = (dot != std::string::npos && dot > 0) ? fileName.substr(0, dot) : fileName;
  return name.substr(0, kMaxPathNameLen);
}

void LoadPresetFileIntoSlot(const IXMLPreset& xml, const IPlugBase& plug, PresetEntry* entry, const char* path,
                            bool filter)
{
  if (!entry) return;
  entry->mInitialized = true;
  std::vector<double> values(static_cast<size_t>(plug.NParams()), kValueNotSet);
  std::string name;
  xml.ReadPresetFile(plug, path, values, name, filter);
  entry->mName = name.substr(0, IPreset::kMaxPresetNameLen);
  AppendPresetChunk(plug, entry->mChunk, std::move(values), entry->mName.c_str());
}

void RescanUserPresets(const IXMLPreset& xml, IPlugBase& plug, PresetBank& bank, const std::string& folder)
{
  bank.mUserPresets.clear();
  if (folder.empty()) return;
  dirent** list = nullptr;
  const int n = ::scandir(folder.c_str(), &list, nullptr, ::alphasort);
  if (n < 0) return;
  // A listing without even "." and ".." is not a folder's.
  for (int i = 0; n >= 2 && i < n; ++i)
  {
    const dirent& entry = *list[i];
    if (!IsRegularFile(folder, entry) || !std::strstr(entry.d_name, kPresetFileExt)) continue;
    const std::string path = folder + "/" + entry.d_name;
    if (!xml.LoadPresetFileAndApply(plug, path.c_str(), nullptr, false, true, false, false, nullptr)) continue;
    auto preset = std::make_unique<PresetEntry>();
    LoadPresetFileIntoSlot(xml, plug, preset.get(), path.c_str(), bank.mPresetMenuRecall);
    bank.mUserPresets.push_back(std::move(preset));
  }
  for (int i = 0; i < n; ++i) std::free(list[i]);
  std::free(list);
}
