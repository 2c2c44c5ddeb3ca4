// What a host reads from the bundle without loading the module, checked against what the
// module's factory answers once it is loaded: moduleinfo.json and the editor snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "VstTestSupport.h"
#include "pluginterfaces/base/ipluginbase.h"

using namespace Steinberg;

namespace
{
// QV_BUNDLE_PATH comes from the build; the resources folder sits under the bundle's Contents
// folder.
const std::string kResources = std::string(QV_BUNDLE_PATH) + "/Contents/Resources";

nlohmann::json ModuleInfo()
{
  std::ifstream in(kResources + "/moduleinfo.json");
  // Parsed without exceptions: a missing or malformed file yields a discarded value, which is not
  // an object, so the tests fail on is_object() instead of throwing.
  return nlohmann::json::parse(in, nullptr, false);
}

// Splits on '|' and keeps empty parts: "Fx|Delay" gives {"Fx", "Delay"}, "a||b" gives three parts,
// and an empty string gives one empty part.
std::vector<std::string> SubCategories(const std::string& text)
{
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    parts.push_back(text.substr(start, bar - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Width and height from a PNG's header; 0 x 0 when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // 24 bytes cover the 8-byte signature and the IHDR chunk's length and type, then the width at
  // offset 16 and the height at offset 20, both big-endian.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A file shorter than 24 bytes fails the read and also returns 0 x 0.
  if (!in || !std::equal(signature, signature + 8, header)) return {0, 0};
  const auto be32 = [&](int at) {
    // Bytes 00 00 03 B0 give 944.
    return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
           uint32_t{header[at + 3]};
  };
  return {be32(16), be32(20)};
}
} // namespace

TEST(BundleInfo, ModuleInfoSaysWhatTheFactoryAnswers)
{
  const nlohmann::json info = ModuleInfo();
  ASSERT_TRUE(info.is_object()) << "moduleinfo.json does not parse";

  IPluginFactory2* factory = nullptr;
  // The factory is released at the end of the test; every JSON field is compared with the
  // factory's answer, class by class in the same order.
  ASSERT_EQ(Bundle().Factory()->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory)), kResultOk);
  PFactoryInfo factoryInfo;
  ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
  EXPECT_EQ(info["Factory Info"]["Vendor"], factoryInfo.vendor);
  EXPECT_EQ(info["Factory Info"]["URL"], factoryInfo.url);
  EXPECT_EQ(info["Factory Info"]["E-Mail"], factoryInfo.email);
  EXPECT_EQ(info["Factory Info"]["Flags"]["Unicode"], (factoryInfo.flags & PFactoryInfo::kUnicode) != 0);

  const nlohmann::json& classes = info["Classes"];
  ASSERT_TRUE(classes.is_array());
  ASSERT_EQ(classes.size(), static_cast<size_t>(factory->countClasses()));
  for (int32 i = 0; i < factory->countClasses(); ++i)
  {
    SCOPED_TRACE(i);
    PClassInfo2 ci;
    ASSERT_EQ(factory->getClassInfo2(i, &ci), kResultOk);
    const nlohmann::json& entry = classes[static_cast<size_t>(i)];
    // The class id is compared as the text that Hex makes of it.
    EXPECT_EQ(entry["CID"], Hex(ci.cid));
    EXPECT_EQ(entry["Category"], ci.category);
    EXPECT_EQ(entry["Name"], ci.name);
    // The class leaves its vendor to the factory information.
    EXPECT_EQ(entry["Vendor"], ci.vendor[0] ? ci.vendor : factoryInfo.vendor);
    EXPECT_EQ(entry["Version"], ci.version);
    EXPECT_EQ(entry["SDKVersion"], ci.sdkVersion);
    EXPECT_EQ(entry["Sub Categories"].get<std::vector<std::string>>(), SubCategories(ci.subCategories));
    EXPECT_EQ(entry["Class Flags"], ci.classFlags);
    EXPECT_EQ(entry["Cardinality"], ci.cardinality);
  }
  factory->release();

  // There is exactly one compatibility entry; its new id is the first class's CID and it names one
  // old id.
  ASSERT_EQ(info["Compatibility"].size(), 1u);
  EXPECT_EQ(info["Compatibility"][0]["New"], classes[0]["CID"]);
  EXPECT_EQ(info["Compatibility"][0]["Old"].size(), 1u);
}

TEST(BundleInfo, SnapshotsLieUnderTheEffectsClassIdAtBothScales)
{
#ifndef QV_BUNDLE_HAS_EDITOR
  GTEST_SKIP() << "a bundle without an editor has no pictures of it";
#endif
  const nlohmann::json info = ModuleInfo();
  ASSERT_TRUE(info.is_object());
  const nlohmann::json& effect = info["Classes"][0];
  ASSERT_EQ(effect["Category"], "Audio Module Class");
  // The snapshot file names start with the first class's CID as moduleinfo.json writes it.
  const std::string cid = effect["CID"];
  struct Case
  {
    std::string file;
    double scale;
    uint32_t width, height; // the dual-layout editor, 944 x 308 points
  };
  // The 2.0x picture is twice the 1x size in each direction.
  const Case cases[] = {{cid + "_snapshot.png", 1.0, 944, 308}, {cid + "_snapshot_2.0x.png", 2.0, 1888, 616}};
  const nlohmann::json& listed = effect["Snapshots"];
  // The listed order must match the table's order: 1x first, then 2.0x.
  ASSERT_EQ(listed.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    const Case& c = cases[i];
    SCOPED_TRACE(c.file);
    const std::string path = listed[i]["Path"];
    EXPECT_EQ(path, "Contents/Resources/Snapshots/" + c.file);
    EXPECT_EQ(listed[i]["Scale Factor"], c.scale);
    // A listed path is read from the bundle's root folder.
    EXPECT_EQ(PngSize(std::string(QV_BUNDLE_PATH) + "/" + path), std::make_pair(c.width, c.height));
  }
}
