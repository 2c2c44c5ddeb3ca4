#include "PresetTestSupport.h"
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst2Import.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

namespace
{
std::string BE32(uint32_t v)
{
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  return std::string(b, 4);
}

// A VST2 bank as a host hands it over, optionally behind the "VstW" header.
std::string Vst2Bank(const std::string& bankType, const std::string& chunk, int vstwBypass = -1,
                     uint32_t chunkSizeField = 0xFFFFFFFF)
{
  std::string bank = bankType + BE32(1) + BE32(0x51783135) + BE32(2) + BE32(1) + BE32(0) + std::string(124, '\0');
  if (bankType == "FBCh")
    bank += BE32(chunkSizeField == 0xFFFFFFFF ? static_cast<uint32_t>(chunk.size()) : chunkSizeField) + chunk;
  std::string bytes = "CcnK" + BE32(static_cast<uint32_t>(bank.size())) + bank;
  if (vstwBypass >= 0) bytes = "VstW" + BE32(8) + BE32(1) + BE32(static_cast<uint32_t>(vstwBypass)) + bytes;
  return bytes;
}

// The chunk the predecessor wrote: the framework's marker and version, a name, one byte,
// then the state chunk.
std::string PredecessorChunk(const std::string& state, bool withMarker, const std::string& name = "")
{
  std::string head = withMarker ? LE32(0x70666674) + LE32(0x00010000) : std::string();
  return head + LE32(static_cast<uint32_t>(name.size())) + name + "?" + state;
}

// The adapter over a real plug-in, released at the end of the scope.
struct Adapter
{
  Adapter() : plug(new Quarvel2()), vst(new IPlugVST3(plug)) {}
  ~Adapter() { vst->release(); }
  tresult SetState(const std::string& bytes)
  {
    MemoryStream stream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size()));
    return vst->setState(&stream);
  }
  std::string GetState()
  {
    MemoryStream stream;
    EXPECT_EQ(vst->getState(&stream), kResultOk);
    return std::string(stream.getData(), static_cast<size_t>(stream.getSize()));
  }
  Quarvel2* plug;
  IPlugVST3* vst;
};

class Vst2ImportTest : public TempDataHome
{
};
} // namespace

TEST(Vst2ImportPosition, SkipsTheMarkerTheNameAndOneByte)
{
  struct Row
  {
    const char* what;
    std::string chunk;
    int position;
  };
  const Row rows[] = {
    {"empty", "", -1},
    {"too short for the name length", "abc", -1},
    {"marker alone", LE32(0x70666674), -1},
    {"marker and version, no name length", LE32(0x70666674) + LE32(1), -1},
    {"marker, empty name, one byte", LE32(0x70666674) + LE32(1) + LE32(0) + "x", 13},
    {"empty name, one byte", LE32(0) + "x", 5},
    {"empty name, no byte after it", LE32(0), -1},
    {"name of three", LE32(3) + "abcx", 8},
    {"name longer than the chunk", LE32(10) + "abc", -1},
    {"huge name length", LE32(0x7FFFFFFF) + "abc", -1},
    {"name length reaching back before the start", LE32(0xFFFFFFF0) + "abcdefgh", -1},
  };
  for (const Row& row : rows) EXPECT_EQ(Vst2ImportPosition(ChunkOf(row.chunk)), row.position) << row.what;
}

TEST_F(Vst2ImportTest, PredecessorStatesAreImported)
{
  Quarvel2 source;
  SetNonDefaults(source);
  source.SetTrackLabel("Drums");
  IByteChunk state;
  ASSERT_TRUE(source.SerializeState(state));
  const PlugSnapshot expected = PlugSnapshot::Of(source);

  struct Row
  {
    const char* what;
    std::string stream;
    bool bypassed;
  };
  const Row rows[] = {
    {"marker form, bypass on", Vst2Bank("FBCh", PredecessorChunk(BytesOf(state), true), 1), true},
    {"without marker, no bypass header", Vst2Bank("FBCh", PredecessorChunk(BytesOf(state), false, "Old name")), false},
    {"bypass header off", Vst2Bank("FBCh", PredecessorChunk(BytesOf(state), true), 0), false},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    Adapter adapter;
    adapter.plug->SetBypassed(!row.bypassed);
    EXPECT_EQ(adapter.SetState(row.stream), kResultTrue);
    EXPECT_EQ(PlugSnapshot::Of(*adapter.plug), expected);
    EXPECT_EQ(adapter.plug->GetBypassed(), row.bypassed);
  }
}

TEST_F(Vst2ImportTest, BanksThatDoNotImportChangeNothing)
{
  Quarvel2 source;
  SetNonDefaults(source);
  IByteChunk state;
  ASSERT_TRUE(source.SerializeState(state));
  const std::string good = BytesOf(state);

  struct Row
  {
    const char* what;
    std::string stream;
  };
  const Row rows[] = {
    {"bank of programs", Vst2Bank("FxBk", "", 1)},
    {"empty chunk", Vst2Bank("FBCh", "", 1)},
    {"chunk too short for the name", Vst2Bank("FBCh", LE32(0x70666674) + LE32(1) + LE32(50), 1)},
    {"no state chunk after the name", Vst2Bank("FBCh", PredecessorChunk("not a state", true), 1)},
    {"state chunk cut off", Vst2Bank("FBCh", PredecessorChunk(good.substr(0, good.size() / 2), true), 1)},
    {"state chunk of a wrong version", Vst2Bank("FBCh", PredecessorChunk(good.substr(0, 8) + LE32(2) + good.substr(12), true), 1)},
    {"chunk size beyond the stream", Vst2Bank("FBCh", PredecessorChunk(good, true), 1, 0x7FFFFFFF)},
    {"negative chunk size", Vst2Bank("FBCh", PredecessorChunk(good, true), 1, 0x80000000)},
    {"bank header cut off", Vst2Bank("FBCh", PredecessorChunk(good, true), 1).substr(0, 60)},
    {"unknown bank type", Vst2Bank("FxCk", PredecessorChunk(good, true), 1)},
    {"VstW header with a short size", "VstW" + BE32(4) + BE32(1) + Vst2Bank("FBCh", PredecessorChunk(good, true))},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    Adapter adapter;
    const PlugSnapshot before = PlugSnapshot::Of(*adapter.plug);
    EXPECT_EQ(adapter.SetState(row.stream), kResultFalse);
    EXPECT_EQ(PlugSnapshot::Of(*adapter.plug), before);
    EXPECT_FALSE(adapter.plug->GetBypassed());
  }
}

// The plug-in's own state through the adapter: what getState writes restores everything in
// a fresh instance; a state the chunk reader rejects changes nothing, the bypass included.
TEST_F(Vst2ImportTest, OwnStatesRestoreWholeOrNotAtAll)
{
  Adapter source;
  SetNonDefaults(*source.plug);
  source.plug->SetTrackLabel("Room L");
  source.plug->SetBypassed(true);
  const std::string state = source.GetState();

  Adapter fresh;
  EXPECT_EQ(fresh.SetState(state), kResultOk);
  EXPECT_EQ(PlugSnapshot::Of(*fresh.plug), PlugSnapshot::Of(*source.plug));
  EXPECT_TRUE(fresh.plug->GetBypassed());
  EXPECT_EQ(fresh.GetState(), state);

  std::string wrongVersion = state;
  wrongVersion.replace(8, 4, LE32(2));
  std::string cut = state.substr(0, 100) ;
  for (const std::string& bytes : {wrongVersion, cut, std::string("RIFF"), std::string()})
  {
    Adapter target;
    const PlugSnapshot before = PlugSnapshot::Of(*target.plug);
    EXPECT_EQ(target.SetState(bytes), kResultFalse);
    EXPECT_EQ(PlugSnapshot::Of(*target.plug), before);
    EXPECT_FALSE(target.plug->GetBypassed());
  }
}
