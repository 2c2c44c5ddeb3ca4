#include <clocale>
#include <cmath>

#include "PresetTestSupport.h"
#include "GuardedAllocation.h"
#include "presets/XmlNodeTree.h"
#include "presets/XmlValueText.h"

TEST(XmlValueText, ReadsNumbersAsScanfDoesInTheCLocale)
{
  struct Row
  {
    const char* text;
    double value;
  };
  const Row rows[] = {
    {"1e1", 10.0}, {"abc", 0.0}, {"  -2.5dB", -2.5}, {"+3", 3.0}, {".5", 0.5}, {"7.", 7.0},
    {"0x10", 16.0}, {"-0x1p3", -8.0}, {"0x", 0.0}, {"+-1", 0.0}, {"", 0.0}, {"-", 0.0},
    // Not finite: never a value.
    {"nan", 0.0}, {"-nan(123)", 0.0}, {"inf", 0.0}, {"-Infinity", 0.0}, {"1e999", 0.0}, {"-1e999", 0.0},
  };
  for (const Row& row : rows) EXPECT_EQ(ParseXmlValue(row.text), row.value) << '"' << row.text << '"';
  EXPECT_EQ(ParseXmlValue(nullptr), 0.0);
}

TEST(XmlValueText, PrintsAsPercentF)
{
  struct Row
  {
    double value;
    const char* text;
  };
  const Row rows[] = {{0.0, "0.000000"}, {-23.0, "-23.000000"}, {1.0 / 3.0, "0.333333"}, {2.0000005, "2.000001"},
                      {-0.0, "-0.000000"}, {1e20, "100000000000000000000.000000"}, {1e-7, "0.000000"}};
  for (const Row& row : rows) EXPECT_EQ(FormatXmlValue(row.value), row.text);
  EXPECT_EQ(FormatXmlValue(-1.7976931348623157e308).size(), 1u + 309u + 7u);
}

namespace
{
class XmlReadTest : public TempDataHome
{
protected:
  void SetUp() override
  {
    TempDataHome::SetUp();
    plug = std::make_unique<Quarvel2>();
  }

  // Reads the XML text as the state chunk's block does.
  int Read(const std::string& xml, bool filter = false)
  {
    return IXMLParameters::ReadStateXml(*plug, ChunkOf(XmlBlock(xml)), 0, filter, SelectedParamTable);
  }
  double Value(int idx) const { return plug->GetParam(idx)->Value(); }

  std::unique_ptr<Quarvel2> plug;
};

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
  text.replace(text.find(from), from.size(), to);
  return text;
}
} // namespace

// Documents every reader refuses; nothing may change, not even the preset's name.
TEST_F(XmlReadTest, RefusedDocumentsChangeNothing)
{
  const std::string good = PresetXml(ParamLine("Meter Mode", "1") + ParamLine("Delay", "10"));
  struct Row
  {
    const char* what;
    std::string xml;
  };
  const Row rows[] = {
    {"vendor differs in letter case", Replace(good, "Orvalen", "orvalen")},
    {"vendor element without text", Replace(good, "<PluginVendor>Orvalen</PluginVendor>", "<PluginVendor />")},
    {"another plug-in", Replace(good, ">Quarvel2<", ">Quarvel3<")},
    {"no version element", Replace(good, "<PluginVersion>v2.7.0</PluginVersion>", "")},
    {"no root", Replace(Replace(good, "<PresetXMLTree version=\"1\">", "<Tree>"), "</PresetXMLTree>", "</Tree>")},
    {"first attribute of Preset is not name", Replace(good, "<Preset name=", "<Preset id=\"1\" name=")},
    {"comment before the first Param", Replace(good, "<Parameter>\n", "<Parameter><!-- x -->\n")},
    {"empty Parameter", Replace(Replace(good, ParamLine("Meter Mode", "1"), ""), ParamLine("Delay", "10"), "")},
    {"bad element after a good one", Replace(good, ParamLine("Delay", "10"), ParamLine("Delay", "10") + "<Other />\n")},
    {"bad element before a good one", Replace(good, ParamLine("Delay", "10"), "<Other />\n" + ParamLine("Delay", "10"))},
    {"not XML", "this is no preset"},
    {"cut off", good.substr(0, good.size() / 2)},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    const PlugSnapshot before = PlugSnapshot::Of(*plug);
    EXPECT_EQ(Read(row.xml), 0);
    EXPECT_EQ(PlugSnapshot::Of(*plug), before);
  }
  ASSERT_EQ(Read(good), static_cast<int>(4 + good.size())); // the base document itself reads
}

TEST_F(XmlReadTest, ValuesAreMatchedByNameSteppedAndClamped)
{
  struct Row
  {
    const char* what;
    std::string params;
    int idx;
    double expected;
  };
  const Row rows[] = {
    {"missing val reads 0, clamped to the minimum", "<Param name=\"GUI Scale\" />\n", kGuiScale, 0.5},
    {"later duplicate wins", ParamLine("Delay", "5") + ParamLine("Delay", "7"), kDelay, 7.0},
    {"unknown name skipped, later ones read", ParamLine("No Such", "1") + ParamLine("Delay", "9"), kDelay, 9.0},
    {"nameless Param skipped", "<Param val=\"3\" />\n" + ParamLine("Delay", "4"), kDelay, 4.0},
    {"comment between two Params skipped", ParamLine("Theme", "1") + "<!-- c -->\n" + ParamLine("Delay", "6"), kDelay, 6.0},
    {"exponent", ParamLine("Delay", "1e1"), kDelay, 10.0},
    {"not a number reads 0", ParamLine("Delay", "abc"), kDelay, 0.0},
    {"enumeration steps to the nearest entry", ParamLine("Meter Mode", "2.6"), kMeterMode, 3.0},
    {"reference level is only clamped", ParamLine("RefLevel VU", "-3.3"), kRefLevelVU, -3.3},
    {"reference level below its range", ParamLine("RefLevel VU", "-40"), kRefLevelVU, -36.0},
    {"nan never reaches the parameter", ParamLine("Delay", "nan"), kDelay, 0.0},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    plug->GetParam(kDelay)->Set(500.0);
    ASSERT_GT(Read(PresetXml(row.params)), 0);
    EXPECT_DOUBLE_EQ(Value(row.idx), row.expected);
  }
}

TEST_F(XmlReadTest, ASuccessfulReadNamesSlotZeroAndRunsTheRecallHandler)
{
  ASSERT_GT(Read(PresetXml(ParamLine("Meter Mode", "0"), "Orvalen", "Quarvel2", std::string(300, 'n'))), 0);
  EXPECT_EQ(std::string(plug->GetPresetName(0)), std::string(255, 'n'));
  EXPECT_EQ(plug->mMeterMode.load(), kModePeak);
}

TEST_F(XmlReadTest, TheFilterAdmitsOnlyTheMeterModeAndReferenceLevels)
{
  std::string params;
  for (int i = 0; i < kNumParams; ++i)
  {
    const IParam* p = plug->GetParam(i);
    params += ParamLine(p->GetName(), FormatXmlValue(p->GetDefault() == p->GetMin() ? p->GetMax() : p->GetMin()));
  }
  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  ASSERT_GT(Read(PresetXml(params), true), 0);
  for (int i = 0; i < kNumParams; ++i)
  {
    const bool admitted = i == kMeterMode || (i >= kRefLevelPeak && i <= kRefLevelEBUPPM);
    EXPECT_EQ(Value(i) != before.values[static_cast<size_t>(i)], admitted) << plug->GetParam(i)->GetName();
  }
}

// TinyXML walks nesting recursively; a text deep enough to exhaust the stack is refused.
TEST_F(XmlReadTest, DeeplyNestedOrHugeDocumentsAreRefused)
{
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  EXPECT_EQ(Read(deep), 0);

  std::string many;
  for (int i = 0; i < 3000; ++i) many += ParamLine("Delay", "1");
  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  EXPECT_EQ(Read(PresetXml(many)), 0);
  EXPECT_EQ(PlugSnapshot::Of(*plug), before);
}

// TinyXML steps over a UTF-8 character by the length its lead byte announces, also when
// the text ends inside the character; the node tree parses with that detection. The text's
// buffer ends at a page that cannot be read, so a step past its end stops the test.
TEST_F(XmlReadTest, TextsEndingInsideAUtf8CharacterAreReadWithinTheirEnd)
{
  const std::string head = "<?xml version=\"1.0\" ?>\n";
  for (const std::string& body : {std::string("<a>\xF0"), std::string("<a>x\xF4"), std::string("<a>\xEA\xEA"),
                                  std::string("<a b='\xF0")})
  {
    SCOPED_TRACE(body);
    const std::string xml = head + body;
    GuardedAllocationScope guard(xml.size() + 1);
    const std::string text = xml;
    EXPECT_EQ(ParseXmlTree(text.c_str(), text.size(), nullptr), nullptr);
    EXPECT_GT(GuardedAllocationScope::GuardedCount(), 0);
  }
}

// The block is read as the bytes the printer wrote, as a preset file is: a preset name that
// is not UTF-8 (a file named in another encoding) must not cost the state its values.
TEST_F(XmlReadTest, PresetNamesReadBackAsTheirBytes)
{
  for (const std::string& name : {std::string("Plain"), std::string("Caf\xC3\xA9"), std::string("Caf\xE9"),
                                  std::string("\xF0&x"), std::string("\xE0<\"\xE9\""), std::string("\xFF\xFE\x01")})
  {
    SCOPED_TRACE(name);
    Quarvel2 source;
    source.GetPreset(0)->mName = name;
    source.GetParam(kDelay)->Set(77.0);
    IByteChunk chunk;
    ASSERT_TRUE(IXMLParameters::WriteStateXml(source, chunk));
    EXPECT_EQ(IXMLParameters::ReadStateXml(*plug, chunk, 0, false, nullptr), chunk.Size());
    EXPECT_EQ(plug->GetPresetName(0), name);
    EXPECT_EQ(Value(kDelay), 77.0);
    plug->GetParam(kDelay)->Set(0.0);
  }
}

TEST_F(XmlReadTest, BlockLengthsBeyondTheChunkReadNothing)
{
  const std::string xml = PresetXml(ParamLine("Delay", "3"));
  for (uint32_t length : {static_cast<uint32_t>(xml.size() + 1), 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
  {
    const std::string block = LE32(length) + xml;
    EXPECT_EQ(IXMLParameters::ReadStateXml(*plug, ChunkOf(block), 0, false, nullptr), 0) << length;
  }
  EXPECT_EQ(IXMLParameters::ReadStateXml(*plug, ChunkOf(XmlBlock(xml)), -1, false, nullptr), 0);
  EXPECT_EQ(IXMLParameters::ReadStateXml(*plug, ChunkOf("ab"), 0, false, nullptr), 0);
  EXPECT_NE(Value(kDelay), 3.0);
}

// With a decimal comma in the C locale, numbers are still written and read with a point.
TEST_F(XmlReadTest, NumbersIgnoreTheCLocale)
{
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") || std::string(std::localeconv()->decimal_point) != ",")
  {
    std::setlocale(LC_ALL, saved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  IByteChunk chunk;
  const bool written = IXMLParameters::WriteStateXml(*plug, chunk);
  const int read = Read(PresetXml(ParamLine("RefLevel VU", "-3.5")));
  const double value = Value(kRefLevelVU);
  std::setlocale(LC_ALL, saved.c_str());

  ASSERT_TRUE(written);
  EXPECT_EQ(BytesOf(chunk), XmlBlock(kFreshXml));
  EXPECT_GT(read, 0);
  EXPECT_EQ(value, -3.5);
}
