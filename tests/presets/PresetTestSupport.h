#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Quarvel2.h"

// The preset XML of a fresh instance, as every writer prints it (preset name "Init").
inline const char* const kFreshXml = R"(<?xml version="1.0" ?>
<PresetXMLTree version="1">
    <PluginVendor>Orvalen</PluginVendor>
    <PluginName>Quarvel2</PluginName>
    <PluginVersion>v2.7.0</PluginVersion>
    <Preset name="Init">
        <Parameter>
            <Param name="GUI Scale" val="1.000000" />
            <Param name="Toggle Tooltips" val="1.000000" />
            <Param name="GUI Layout" val="1.000000" />
            <Param name="Meter Mode" val="5.000000" />
            <Param name="Button Off/On" val="1.000000" />
            <Param name="Readout Off/On" val="1.000000" />
            <Param name="Theme" val="0.000000" />
            <Param name="Red Needle Mode" val="2.000000" />
            <Param name="PreGain Left" val="0.000000" />
            <Param name="PreGain Right" val="0.000000" />
            <Param name="Processing Mode" val="0.000000" />
            <Param name="Processing Mode1" val="0.000000" />
            <Param name="Reset" val="0.000000" />
            <Param name="RefLevel Peak" val="0.000000" />
            <Param name="RefLevel EBU" val="-23.000000" />
            <Param name="RefLevel RMS" val="-12.000000" />
            <Param name="RefLevel VU" val="-18.000000" />
            <Param name="RefLevel PPM" val="-18.000000" />
            <Param name="RefLevel EBU PPM" val="-18.000000" />
            <Param name="Delay" val="0.000000" />
            <Param name="FPS" val="60.000000" />
            <Param name="Gain Link" val="1.000000" />
            <Param name="GainMatch" val="0.000000" />
            <Param name="Online Update Check" val="1.000000" />
            <Param name="Show config page" val="0.000000" />
            <Param name="OL LED mode" val="0.000000" />
            <Param name="OL LED level" val="0.000000" />
            <Param name="Needle hold time" val="2000.000000" />
            <Param name="DAW Sync" val="0.000000" />
        </Parameter>
    </Preset>
</PresetXMLTree>
)";

// The text of a preset document with the given "Param" lines (already indented) between
// the usual head and tail; vendor and name can be replaced to make foreign files.
inline std::string PresetXml(const std::string& params, const std::string& vendor = "Orvalen",
                             const std::string& name = "Quarvel2", const std::string& presetName = "Test")
{
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n    <PluginVendor>" + vendor +
         "</PluginVendor>\n    <PluginName>" + name + "</PluginName>\n    <PluginVersion>v2.7.0</PluginVersion>\n" +
         "    <Preset name=\"" + presetName + "\">\n        <Parameter>\n" + params +
         "        </Parameter>\n    </Preset>\n</PresetXMLTree>\n";
}

inline std::string ParamLine(const std::string& name, const std::string& val)
{
  return "            <Param name=\"" + name + "\" val=\"" + val + "\" />\n";
}

// Little-endian field builders for expected chunks.
inline std::string LE32(uint32_t v)
{
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  return std::string(b, 4);
}

inline void PutLE32At(std::string& bytes, size_t pos, uint32_t v)
{
  bytes.replace(pos, 4, LE32(v));
}

// Where the "QVE0" sub-chunk of a host-state form starts.
inline size_t QveOffset(const std::string& bytes)
{
  return bytes.find("QVE0");
}

inline std::string Pad(size_t size)
{
  return (size & 1) ? std::string(1, '\0') : std::string();
}

// The host-state form as the format defines it, built field by field.
inline std::string HostStateBytes(const std::string& xml, const std::string& label)
{
  const std::string qvcs = "QVCS" + LE32(8 + xml.size()) + LE32(1) + LE32(xml.size()) + xml + Pad(8 + xml.size());
  const std::string qve0 = "QVE0" + LE32(8 + label.size()) + LE32(1) + LE32(label.size()) + label + Pad(8 + label.size());
  const std::string body = LE32(1) + "QVCM" + qvcs + qve0;
  return "RIFF" + LE32(body.size()) + body + Pad(body.size());
}

// The preset form: no "QVE0".
inline std::string PresetFormBytes(const std::string& xml)
{
  const std::string qvcs = "QVCS" + LE32(8 + xml.size()) + LE32(1) + LE32(xml.size()) + xml + Pad(8 + xml.size());
  const std::string body = LE32(1) + "QVCM" + qvcs;
  return "RIFF" + LE32(body.size()) + body + Pad(body.size());
}

inline IByteChunk ChunkOf(const std::string& bytes)
{
  IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return chunk;
}

inline std::string BytesOf(const IByteChunk& chunk, int from = 0)
{
  return std::string(reinterpret_cast<const char*>(chunk.GetData()) + from, static_cast<size_t>(chunk.Size() - from));
}

// The XML block of a state chunk: the text after its 32-bit length.
inline std::string XmlBlock(const std::string& xml)
{
  return LE32(static_cast<uint32_t>(xml.size())) + xml;
}

inline std::string ReadFileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What a load or restore can change: every parameter, the label and framework slot 0's name.
struct PlugSnapshot
{
  std::vector<double> values;
  std::string label;
  std::string presetName;

  static PlugSnapshot Of(Quarvel2& plug)
  {
    PlugSnapshot s;
    for (int i = 0; i < plug.NParams(); ++i) s.values.push_back(plug.GetParam(i)->Value());
    s.label = plug.GetTrackLabel();
    s.presetName = plug.GetPresetName(0);
    return s;
  }
  bool operator==(const PlugSnapshot& other) const = default;
};

inline void PrintTo(const PlugSnapshot& s, std::ostream* os)
{
  *os << "label \"" << s.label << "\", preset \"" << s.presetName << "\", values";
  for (double v : s.values) *os << ' ' << v;
}

// Moves every parameter away from its default (each to a value it can hold), so that a
// restore shows which parameters it touched.
inline void SetNonDefaults(Quarvel2& plug)
{
  for (int i = 0; i < plug.NParams(); ++i)
  {
    IParam* p = plug.GetParam(i);
    p->Set(p->GetDefault() == p->GetMax() ? p->GetMin() : p->GetMax());
  }
  plug.SetTrackLabel("Overheads");
}

// The host-state form of an instance with every value away from its default and this label.
inline std::string NonDefaultState(Quarvel2& plug, const std::string& label)
{
  SetNonDefaults(plug);
  plug.SetTrackLabel(label);
  IByteChunk chunk;
  EXPECT_TRUE(plug.SerializeState(chunk));
  return BytesOf(chunk);
}

// A throw-away user data folder: XDG_DATA_HOME points at it for the test's lifetime.
class TempDataHome : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/qv-presets-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mRoot = pattern;
    mDataHome = mRoot + "/data";
    ::setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
  }
  void TearDown() override
  {
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(mRoot, ec);
  }

  std::string ProductFolder() const { return mDataHome + "/Quarvel2"; }
  std::string VST3Folder() const { return ProductFolder() + "/VST3"; }

  std::string mRoot;
  std::string mDataHome;
};
