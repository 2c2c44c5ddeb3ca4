#include <functional>

#include "PresetTestSupport.h"
#include "presets/StateChunk.h"

namespace
{
class StateChunkTest : public TempDataHome
{
protected:
  void SetUp() override
  {
    TempDataHome::SetUp();
    plug = std::make_unique<Quarvel2>();
  }
  std::unique_ptr<Quarvel2> plug;
};

std::string StateXmlOf(Quarvel2& plug)
{
  IByteChunk chunk;
  EXPECT_TRUE(IXMLParameters::WriteStateXml(plug, chunk));
  return BytesOf(chunk, 4);
}
} // namespace

TEST_F(StateChunkTest, FreshInstanceWritesTheExactXml)
{
  IByteChunk chunk;
  ASSERT_TRUE(IXMLParameters::WriteStateXml(*plug, chunk));
  EXPECT_EQ(BytesOf(chunk), XmlBlock(kFreshXml));
}

TEST_F(StateChunkTest, HostStateIsByteExactAtAnyStartPosition)
{
  struct Case
  {
    const char* what;
    std::string prefix; // what the chunk holds before the state
    std::string label;
  };
  const Case cases[] = {
    {"start 0, default label", "", "----------"},
    {"odd start, label of odd length", std::string("\x01\x02\x03", 3), "Bus"},
    {"start 4, empty label", "abcd", ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    plug->SetTrackLabel(c.label);
    IByteChunk chunk = ChunkOf(c.prefix);
    ASSERT_TRUE(plug->SerializeState(chunk));
    EXPECT_EQ(BytesOf(chunk), c.prefix + HostStateBytes(kFreshXml, c.label));
    // The bypass flag the adapter writes next is found right after the state.
    EXPECT_EQ(plug->UnserializeState(chunk, static_cast<int>(c.prefix.size())), chunk.Size());
  }
}

TEST_F(StateChunkTest, StateRestoresEveryParameterAndTheLabelInAnotherInstance)
{
  SetNonDefaults(*plug);
  plug->GetParam(kPreGainLeft)->Set(-3.3);
  plug->GetParam(kNeedleHoldTime)->Set(1234.0);
  plug->SetTrackLabel("Lead Vox & \"Gtr\" <2>");
  IByteChunk chunk;
  ASSERT_TRUE(plug->SerializeState(chunk));

  Quarvel2 other;
  EXPECT_EQ(other.UnserializeState(chunk, 0), chunk.Size());
  EXPECT_EQ(PlugSnapshot::Of(other), PlugSnapshot::Of(*plug));
  // The mirrors follow through the recall handler.
  EXPECT_EQ(other.mMeterMode.load(), static_cast<int>(plug->GetParam(kMeterMode)->Value()));
  EXPECT_DOUBLE_EQ(other.mPreGainLeft.load(), -3.3);

  IByteChunk again;
  ASSERT_TRUE(other.SerializeState(again));
  EXPECT_EQ(again, chunk);
}

TEST_F(StateChunkTest, PresetFormRestoresValuesButKeepsTheLabel)
{
  // What the preset form must hold: the XML of these values under the preset's name.
  Quarvel2 source;
  source.GetParam(kMeterMode)->Set(kModePPMBBC);
  source.GetParam(kDelay)->Set(250.0);
  source.GetPreset(0)->mName = "Odd";

  IByteChunk chunk = ChunkOf("xyz");
  std::vector<double> values(kNumParams, kValueNotSet);
  values[kMeterMode] = kModePPMBBC;
  values[kDelay] = 250.0;
  AppendPresetChunk(*plug, chunk, values, "Odd");
  EXPECT_EQ(BytesOf(chunk, 3), PresetFormBytes(StateXmlOf(source)));

  plug->SetTrackLabel("Keep me");
  EXPECT_EQ(plug->UnserializeState(chunk, 3), chunk.Size());
  EXPECT_EQ(plug->GetParam(kMeterMode)->Value(), kModePPMBBC);
  EXPECT_EQ(plug->GetParam(kDelay)->Value(), 250.0);
  EXPECT_EQ(plug->GetTrackLabel(), "Keep me");
  EXPECT_STREQ(plug->GetPresetName(0), "Odd");
}

TEST_F(StateChunkTest, LabelStopsAtItsFirstZeroByte)
{
  const std::string bytes = HostStateBytes(kFreshXml, std::string("Bus\0more", 8));
  EXPECT_EQ(plug->UnserializeState(ChunkOf(bytes), 0), static_cast<int>(bytes.size()));
  EXPECT_EQ(plug->GetTrackLabel(), "Bus");
}

namespace
{
// Offsets in the host-state form of the fresh XML, which has an even length.
constexpr int kQvcsSizePos = 20;
constexpr int kXmlLengthPos = 28;

enum class Outcome
{
  kNoChunk,     // returns the start position, nothing read
  kRejected,    // returns -1, nothing changed
  kLabelOnly,   // the XML block does not read: the label is restored, no parameter changes
  kParamsOnly,  // a preset-form chunk, or damage after the XML block: parameters restored, label kept
};

struct Damage
{
  const char* what;
  std::function<void(std::string&)> apply;
  Outcome outcome;
};

std::string StateXmlWithMeterMode(const std::string& val)
{
  std::string xml = kFreshXml;
  const std::string from = "name=\"Meter Mode\" val=\"5.000000\"";
  xml.replace(xml.find(from), from.size(), "name=\"Meter Mode\" val=\"" + val + "\"");
  return xml;
}
} // namespace

// Every damaged state: never a crash, and either nothing restored or exactly what the
// outcome says. The source state differs from the instance in every value and the label.
TEST_F(StateChunkTest, DamagedStatesChangeNothingTheyShouldNot)
{
  Quarvel2 source;
  const std::string valid = NonDefaultState(source, "Odd");
  const std::string xml = StateXmlOf(source);
  ASSERT_EQ(xml.size() % 2, 0u) << "the offsets below assume an XML text of even length";

  const Damage cases[] = {
    {"empty chunk", [](std::string& b) { b.clear(); }, Outcome::kNoChunk},
    {"another tag at the start", [](std::string& b) { b[3] = 'X'; }, Outcome::kNoChunk},
    {"cut inside the RIFF size", [](std::string& b) { b.resize(6); }, Outcome::kRejected},
    {"RIFF version 2", [](std::string& b) { PutLE32At(b, 8, 2); }, Outcome::kRejected},
    {"form type not QVCM", [](std::string& b) { b[15] = 'X'; }, Outcome::kRejected},
    {"first sub-chunk not QVCS", [](std::string& b) { b[19] = 'X'; }, Outcome::kRejected},
    {"QVCS version 2", [](std::string& b) { PutLE32At(b, 24, 2); }, Outcome::kRejected},
    {"QVCS size 0", [](std::string& b) { PutLE32At(b, kQvcsSizePos, 0); }, Outcome::kRejected},
    {"QVCS size one more than its text", [&](std::string& b) { PutLE32At(b, kQvcsSizePos, 9 + xml.size()); }, Outcome::kRejected},
    {"QVCS size huge", [](std::string& b) { PutLE32At(b, kQvcsSizePos, 0xFFFFFFF0u); }, Outcome::kRejected},
    {"XML length huge", [](std::string& b) { PutLE32At(b, kXmlLengthPos, 0x7FFFFFFFu); }, Outcome::kRejected},
    {"XML length negative", [](std::string& b) { PutLE32At(b, kXmlLengthPos, 0xFFFFFFFFu); }, Outcome::kRejected},
    {"RIFF size huge", [](std::string& b) { PutLE32At(b, 4, 0xFFFFFFFFu); }, Outcome::kRejected},
    {"RIFF size odd, no pad byte", [&](std::string& b) { PutLE32At(b, 4, static_cast<uint32_t>(b.size() - 8 + 1)); }, Outcome::kRejected},
    {"RIFF size ends at the QVE0 tag", [&](std::string& b) { PutLE32At(b, 4, static_cast<uint32_t>(QveOffset(b) - 8)); }, Outcome::kRejected},
    {"RIFF size ends inside QVE0", [&](std::string& b) { PutLE32At(b, 4, static_cast<uint32_t>(QveOffset(b) + 6 - 8)); }, Outcome::kRejected},
    {"RIFF size ends at the label's text", [&](std::string& b) { PutLE32At(b, 4, static_cast<uint32_t>(QveOffset(b) + 16 - 8)); }, Outcome::kRejected},
    {"RIFF size huge, cut inside the label", [](std::string& b) { b.resize(QveOffset(b) + 10); PutLE32At(b, 4, 0xFFFFFFF0u); }, Outcome::kRejected},
    {"QVE0 version 2", [](std::string& b) { PutLE32At(b, QveOffset(b) + 8, 2); }, Outcome::kParamsOnly},
    {"QVE0 size 0", [](std::string& b) { PutLE32At(b, QveOffset(b) + 4, 0); }, Outcome::kParamsOnly},
    {"label length beyond the chunk", [](std::string& b) { PutLE32At(b, QveOffset(b) + 12, 1000); PutLE32At(b, QveOffset(b) + 4, 1008); }, Outcome::kParamsOnly},
    {"label length huge", [](std::string& b) { PutLE32At(b, QveOffset(b) + 12, 0xFFFFFFFFu); PutLE32At(b, QveOffset(b) + 4, 7); }, Outcome::kParamsOnly},
    {"label length and QVE0 size disagree", [](std::string& b) { PutLE32At(b, QveOffset(b) + 12, 2); }, Outcome::kParamsOnly},
    {"XML not parsable", [](std::string& b) { b[b.find("</PresetXMLTree>") + 2] = 'X'; }, Outcome::kLabelOnly},
    {"another vendor", [](std::string& b) { b[b.find("Orvalen")] = 'o'; }, Outcome::kLabelOnly},
    {"bad element part-way",
     [](std::string& b) { const size_t at = b.find("<Param name=\"Theme\""); b.replace(at, 6, "<Xaram"); },
     Outcome::kLabelOnly},
    {"sub-chunk after QVCS is not QVE0", [](std::string& b) { b[QveOffset(b) + 3] = '1'; }, Outcome::kParamsOnly},
  };

  for (const Damage& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::string bytes = valid;
    c.apply(bytes);
    Quarvel2 target;
    const PlugSnapshot before = PlugSnapshot::Of(target);
    const int pos = target.UnserializeState(ChunkOf(bytes), 0);
    const PlugSnapshot after = PlugSnapshot::Of(target);
    switch (c.outcome)
    {
      case Outcome::kNoChunk:
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(after, before);
        break;
      case Outcome::kRejected:
        EXPECT_EQ(pos, -1);
        EXPECT_EQ(after, before);
        break;
      case Outcome::kLabelOnly:
        EXPECT_EQ(pos, static_cast<int>(bytes.size()));
        EXPECT_EQ(after.values, before.values);
        EXPECT_EQ(after.presetName, before.presetName);
        EXPECT_EQ(after.label, "Odd");
        break;
      case Outcome::kParamsOnly:
        EXPECT_EQ(pos, static_cast<int>(bytes.size()));
        EXPECT_EQ(after.values, PlugSnapshot::Of(source).values);
        EXPECT_EQ(after.label, before.label);
        break;
    }
  }
}

// A state cut after any byte is never read past its end. Cut anywhere up to the end of
// its XML block it restores nothing; cut inside the label it restores every parameter,
// keeps the label and answers the end its RIFF size gives, where no bypass flag follows.
TEST_F(StateChunkTest, TruncatedStatesRestoreTheParametersOnceTheXmlBlockIsWhole)
{
  Quarvel2 source;
  const std::string valid = NonDefaultState(source, "Odd");
  const size_t xmlEnd = QveOffset(valid);
  const std::vector<double> saved = PlugSnapshot::Of(source).values;
  IByteChunk fresh;
  ASSERT_TRUE(plug->SerializeState(fresh));
  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  for (size_t length = 0; length < valid.size(); ++length)
  {
    ASSERT_EQ(plug->UnserializeState(fresh, 0), fresh.Size());
    const int pos = plug->UnserializeState(ChunkOf(valid.substr(0, length)), 0);
    const PlugSnapshot after = PlugSnapshot::Of(*plug);
    if (length < xmlEnd)
    {
      ASSERT_EQ(pos, length < 4 ? 0 : -1) << "cut after " << length << " bytes";
      ASSERT_EQ(after, before) << "cut after " << length << " bytes";
    }
    else
    {
      ASSERT_EQ(pos, static_cast<int>(valid.size())) << "cut after " << length << " bytes";
      ASSERT_EQ(after.values, saved) << "cut after " << length << " bytes";
      ASSERT_EQ(after.label, before.label) << "cut after " << length << " bytes";
    }
  }
}

// Values that are not finite numbers read as 0, which the parameter then clamps.
TEST_F(StateChunkTest, NonFiniteValuesNeverReachAParameter)
{
  for (const char* val : {"nan", "-nan", "inf", "-inf", "infinity", "1e999"})
  {
    SCOPED_TRACE(val);
    const std::string bytes = HostStateBytes(StateXmlWithMeterMode(val), "x");
    Quarvel2 target;
    EXPECT_EQ(target.UnserializeState(ChunkOf(bytes), 0), static_cast<int>(bytes.size()));
    EXPECT_EQ(target.GetParam(kMeterMode)->Value(), 0.0);
  }
}

TEST_F(StateChunkTest, StartPositionsOutsideTheChunkReadNothing)
{
  IByteChunk chunk;
  ASSERT_TRUE(plug->SerializeState(chunk));
  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  for (int start : {-1, chunk.Size(), chunk.Size() + 100, 0x7FFFFFFF})
  {
    EXPECT_EQ(plug->UnserializeState(chunk, start), start);
    EXPECT_EQ(PlugSnapshot::Of(*plug), before);
  }
}
