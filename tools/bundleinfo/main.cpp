// Writes the files that let a host know the bundle without loading the module: the module
// information (Contents/Resources/moduleinfo.json) and the host browser's pictures of the
// effect (Contents/Resources/Snapshots/<class id>_snapshot.png and _snapshot_2.0x.png).
// Every value comes from the built module itself, through its factory, so the file cannot
// drift from what the module answers.
//
// usage: qvbundleinfo BUNDLE [--snapshots 1X.png 2X.png]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostModule.h"
#include "framework/vst3/IPluginCompatibility.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "public.sdk/source/common/memorystream.h"

namespace
{
namespace fs = std::filesystem;
using nlohmann::ordered_json;
using namespace Steinberg;

constexpr const char* kEffectCategory = "Audio Module Class";
constexpr const char* kCompatibilityCategory = "Plugin Compatibility Class";

// The 16 bytes in order, two upper-case hexadecimal digits each: the form hosts look for in
// the snapshot file names.
std::string ClassIdText(const TUID cid)
{
  std::string text;
  char digits[3];
  for (int i = 0; i < 16; ++i)
  {
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(static_cast<unsigned char>(cid[i])));
    text += digits;
  }
  return text;
}

std::vector<std::string> SplitSubCategories(const std::string& text)
{
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
  return parts;
}

// The compatibility answer is JSON5 (trailing commas); its quoted strings in order are
// "New", the new class id, "Old" and the old class ids.
ordered_json CompatibilityFromAnswer(const std::string& answer)
{
  std::vector<std::string> strings;
  for (size_t i = answer.find('"'); i != std::string::npos; i = answer.find('"', i + 1))
  {
    const size_t end = answer.find('"', i + 1);
    if (end == std::string::npos) break;
    strings.push_back(answer.substr(i + 1, end - i - 1));
    i = end;
  }
  ordered_json list = ordered_json::array();
  ordered_json entry;
  ordered_json* target = nullptr;
  for (size_t i = 0; i < strings.size(); ++i)
  {
    if (strings[i] == "New" && i + 1 < strings.size())
    {
      if (entry.contains("New")) list.push_back(entry);
      entry = ordered_json{{"New", strings[++i]}, {"Old", ordered_json::array()}};
      target = &entry["Old"];
    }
    else if (strings[i] != "Old" && target)
      target->push_back(strings[i]);
  }
  if (entry.contains("New")) list.push_back(entry);
  return list;
}

// The answer of the compatibility class, or an empty text when the module has none.
std::string AskCompatibility(IPluginFactory& factory, const TUID cid)
{
  IPluginCompatibility* compatibility = nullptr;
  if (factory.createInstance(cid, IPluginCompatibility_iid, reinterpret_cast<void**>(&compatibility)) != kResultOk ||
      !compatibility)
    return std::string();
  MemoryStream stream;
  std::string answer;
  if (compatibility->getCompatibilityJSON(&stream) == kResultOk)
    answer.assign(stream.getData(), static_cast<size_t>(stream.getSize()));
  compatibility->release();
  return answer;
}

bool CopySnapshot(const fs::path& from, const fs::path& to)
{
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) std::fprintf(stderr, "qvbundleinfo: cannot copy %s: %s\n", from.c_str(), error.message().c_str());
  return !error;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc != 2 && !(argc == 5 && std::string(argv[2]) == "--snapshots"))
  {
    std::fprintf(stderr, "usage: qvbundleinfo BUNDLE [--snapshots 1X.png 2X.png]\n");
    return 2;
  }
  const fs::path bundle = argv[1];
  const fs::path resources = bundle / "Contents" / "Resources";

  qvhost::HostModule module;
  std::string error;
  if (!module.Load(bundle.string(), error))
  {
    std::fprintf(stderr, "qvbundleinfo: %s\n", error.c_str());
    return 1;
  }
  IPluginFactory* factory = module.Factory();
  IPluginFactory2* factory2 = nullptr;
  if (factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)) != kResultOk || !factory2)
  {
    std::fprintf(stderr, "qvbundleinfo: the factory gives no extended class information\n");
    return 1;
  }

  PFactoryInfo info;
  factory->getFactoryInfo(&info);
  ordered_json document;
  ordered_json classes = ordered_json::array();
  ordered_json compatibility = ordered_json::array();
  std::string moduleName, moduleVersion;
  bool snapshotsFiled = argc == 2;

  for (int32 i = 0; i < factory2->countClasses(); ++i)
  {
    PClassInfo2 ci;
    if (factory2->getClassInfo2(i, &ci) != kResultOk) continue;
    const std::string cid = ClassIdText(ci.cid);
    ordered_json entry = {
      {"CID", cid},
      {"Category", ci.category},
      {"Name", ci.name},
      // A class without a vendor of its own is the factory's.
      {"Vendor", ci.vendor[0] ? ci.vendor : info.vendor},
      {"Version", ci.version},
      {"SDKVersion", ci.sdkVersion},
      {"Sub Categories", SplitSubCategories(ci.subCategories)},
      {"Class Flags", ci.classFlags},
      {"Cardinality", ci.cardinality},
    };
    if (std::string(ci.category) == kEffectCategory)
    {
      moduleName = ci.name;
      moduleVersion = ci.version;
      if (argc == 5)
      {
        // Hosts and the SDK's own checker read a snapshot's path from the bundle's root folder.
        const std::string base = "Contents/Resources/Snapshots/" + cid + "_snapshot";
        if (!CopySnapshot(argv[3], bundle / (base + ".png")) || !CopySnapshot(argv[4], bundle / (base + "_2.0x.png")))
          return 1;
        entry["Snapshots"] = ordered_json::array({{{"Scale Factor", 1.0}, {"Path", base + ".png"}},
                                                  {{"Scale Factor", 2.0}, {"Path", base + "_2.0x.png"}}});
        snapshotsFiled = true;
      }
    }
    else if (std::string(ci.category) == kCompatibilityCategory)
    {
      for (const auto& item : CompatibilityFromAnswer(AskCompatibility(*factory, ci.cid))) compatibility.push_back(item);
    }
    classes.push_back(entry);
  }
  factory2->release();

  if (!snapshotsFiled)
  {
    std::fprintf(stderr, "qvbundleinfo: no \"%s\" to file the snapshots under\n", kEffectCategory);
    return 1;
  }

  document["Name"] = moduleName;
  document["Version"] = moduleVersion;
  document["Factory Info"] = {
    {"Vendor", info.vendor},
    {"URL", info.url},
    {"E-Mail", info.email},
    {"Flags",
     {{"Unicode", (info.flags & PFactoryInfo::kUnicode) != 0},
      {"Classes Discardable", (info.flags & PFactoryInfo::kClassesDiscardable) != 0},
      {"Component Non Discardable", (info.flags & PFactoryInfo::kComponentNonDiscardable) != 0}}},
  };
  if (!compatibility.empty()) document["Compatibility"] = compatibility;
  document["Classes"] = classes;

  std::error_code made;
  fs::create_directories(resources, made);
  const fs::path out = resources / "moduleinfo.json";
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << document.dump(2) << '\n';
  file.close();
  if (!file)
  {
    std::fprintf(stderr, "qvbundleinfo: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
