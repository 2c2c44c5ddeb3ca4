#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "PresetTestSupport.h"
#include "presets/PresetFiles.h"
#include "presets/PresetFileIO.h"
#include "support/RecordingHost.h"

namespace
{
class PresetFilesTest : public TempDataHome
{
protected:
  void SetUp() override
  {
    TempDataHome::SetUp();
    plug = std::make_unique<Quarvel2>();
    plug->SetAPIHost(&host);
  }
  double Value(int idx) const { return plug->GetParam(idx)->Value(); }
  std::string UserFile(const std::string& name) const { return ProductFolder() + "/" + name; }

  bool Load(const std::string& path)
  {
    std::string name;
    return plug->GetXMLPreset().LoadPresetFileAndApply(*plug, path.c_str(), &name, false, false, false, false, nullptr);
  }
  bool Save(const std::string& path)
  {
    return plug->GetXMLPreset().SavePresetFile(*plug, path.c_str(), PresetNameFromPath(path.c_str()).c_str(), false,
                                               false, nullptr);
  }

  RecordingHost host;
  std::unique_ptr<Quarvel2> plug;
};

std::vector<std::string> Names(const std::vector<std::unique_ptr<PresetEntry>>& entries)
{
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e->mName);
  return names;
}
} // namespace

// A file and a state block with the same content are identical byte for byte.
TEST_F(PresetFilesTest, SavedFileIsTheStateXmlByteForByte)
{
  ASSERT_TRUE(plug->GetXMLPreset().SaveDefaultPreset(*plug, plug->GetVST3Folder(), false, false, nullptr));
  EXPECT_EQ(ReadFileBytes(VST3Folder() + "/default.qvs"), kFreshXml);

  plug->GetParam(kMeterMode)->Set(kModePeak);
  ASSERT_TRUE(Save(UserFile("My.Live.qvs")));
  IByteChunk chunk;
  plug->GetPreset(0)->mName = "My.Live";
  ASSERT_TRUE(IXMLParameters::WriteStateXml(*plug, chunk));
  EXPECT_EQ(XmlBlock(ReadFileBytes(UserFile("My.Live.qvs"))), BytesOf(chunk));
}

TEST_F(PresetFilesTest, LoadResetsTheFilterParametersFirstAndTakesTheFilesName)
{
  // A file without "RefLevel VU" and "PreGain Left".
  WriteFileBytes(UserFile("part.qvs"), PresetXml(ParamLine("Meter Mode", "1") + ParamLine("Delay", "42"), "Orvalen",
                                                 "Quarvel2", "Partial &quot;Mix&quot;"));
  plug->GetParam(kRefLevelVU)->Set(-5.0);
  plug->GetParam(kPreGainLeft)->Set(6.0);
  ASSERT_TRUE(Load(UserFile("part.qvs")));
  EXPECT_EQ(Value(kRefLevelVU), -18.0);
  EXPECT_EQ(Value(kPreGainLeft), 6.0);
  EXPECT_EQ(Value(kMeterMode), kModeRMS);
  EXPECT_EQ(Value(kDelay), 42.0);
  EXPECT_EQ(plug->mMeterMode.load(), kModeRMS); // the handler saw the recall
  EXPECT_STREQ(plug->GetPresetName(0), "Partial \"Mix\"");
  EXPECT_EQ(host.Count('p'), kNumParams);
  EXPECT_EQ(host.Count('s'), 1); // the preset name is kept only in the saved state

  // The next state written for the host names the preset.
  IByteChunk chunk;
  ASSERT_TRUE(plug->SerializeState(chunk));
  EXPECT_NE(BytesOf(chunk).find("<Preset name='Partial &quot;Mix&quot;'>"), std::string::npos);
}

TEST_F(PresetFilesTest, ANameWithADoubleQuoteIsWrittenInSingleQuotesAndReadsBack)
{
  const std::string path = UserFile("q.qvs");
  ASSERT_TRUE(plug->GetXMLPreset().SavePresetFile(*plug, path.c_str(), "Say \"Hi\" & <go>", false, false, nullptr));
  EXPECT_NE(ReadFileBytes(path).find("<Preset name='Say &quot;Hi&quot; &amp; &lt;go&gt;'>"), std::string::npos);
  std::string name;
  ASSERT_TRUE(plug->GetXMLPreset().LoadPresetFileAndApply(*plug, path.c_str(), &name, false, true, false, false, nullptr));
  EXPECT_EQ(name, "Say \"Hi\" & <go>");
}

TEST_F(PresetFilesTest, FilesThatFailToLoadChangeNothing)
{
  const std::string other = PresetXml(ParamLine("Meter Mode", "1"), "Orvalen", "Quarvel3");
  std::string many;
  for (int i = 0; i < 3000; ++i) many += ParamLine("Delay", "1");
  struct Row
  {
    const char* what;
    std::string file; // written into the product folder unless empty
  };
  const Row rows[] = {
    {"missing", ""},
    {"empty", " "},
    {"not XML", "RIFF\x01\x02 no preset at all"},
    {"another product", other},
    {"bad element part-way", PresetXml(ParamLine("Meter Mode", "1") + "<Bad />\n" + ParamLine("Delay", "3"))},
    {"cut off", PresetXml(ParamLine("Meter Mode", "1")).substr(0, 200)},
    {"too many elements", PresetXml(many)},
    {"larger than any preset", std::string(kMaxPresetFileBytes + 1, ' ') + PresetXml(ParamLine("Delay", "1"))},
  };
  SetNonDefaults(*plug);
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    const std::string path = UserFile("f.qvs");
    ::unlink(path.c_str());
    if (!row.file.empty()) WriteFileBytes(path, row.file);
    const PlugSnapshot before = PlugSnapshot::Of(*plug);
    EXPECT_FALSE(Load(path));
    EXPECT_EQ(PlugSnapshot::Of(*plug), before);
  }
  // Things dropped on the editor that are not files.
  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  ASSERT_EQ(::mkfifo(UserFile("pipe.qvs").c_str(), 0600), 0);
  for (const std::string& path : {ProductFolder(), UserFile("pipe.qvs"), std::string("/dev/zero"), std::string()})
  {
    EXPECT_FALSE(Load(path)) << path;
    EXPECT_EQ(PlugSnapshot::Of(*plug), before);
  }
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PresetFilesTest, AFailedSaveLeavesTheOldFileAndNoOtherFile)
{
  ASSERT_TRUE(Save(UserFile("keep.qvs")));
  const std::string old = ReadFileBytes(UserFile("keep.qvs"));
  ::chmod(UserFile("keep.qvs").c_str(), 0640);
  plug->GetParam(kDelay)->Set(77.0);
  // Over an existing file: replaced whole, keeping its mode.
  ASSERT_TRUE(Save(UserFile("keep.qvs")));
  EXPECT_NE(ReadFileBytes(UserFile("keep.qvs")), old);
  struct stat st{};
  ASSERT_EQ(::stat(UserFile("keep.qvs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A folder of that name, and a folder that does not exist: false, nothing left behind.
  ASSERT_EQ(::mkdir(UserFile("dir.qvs").c_str(), 0700), 0);
  EXPECT_FALSE(Save(UserFile("dir.qvs")));
  EXPECT_FALSE(Save(UserFile("missing/x.qvs")));
  // With no product folder (neither XDG_DATA_HOME nor HOME) the reason given is a missing
  // folder, never a stale errno.
  errno = 0;
  EXPECT_FALSE(plug->GetXMLPreset().SaveDefaultPreset(*plug, "", false, false, nullptr));
  EXPECT_EQ(errno, ENOENT);
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(ProductFolder())) entries.push_back(e.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"VST3", "dir.qvs", "keep.qvs"}));
}

// A preset or default preset kept elsewhere behind a link (or a chain of links, relative or
// absolute, even one whose target does not exist yet) is saved into the final target, and
// every link stays a link.
TEST_F(PresetFilesTest, SavingThroughSymbolicLinksUpdatesTheTargetAndKeepsTheLinks)
{
  const std::string store = ProductFolder() + "/store";
  ASSERT_EQ(::mkdir(store.c_str(), 0700), 0);
  struct Row
  {
    const char* what;
    std::string link;
    std::vector<std::pair<std::string, std::string>> links; // link path, text of the link
    std::string target;
    bool isDefault;
  };
  const Row rows[] = {
    {"absolute link", UserFile("abs.qvs"), {{UserFile("abs.qvs"), store + "/abs.qvs"}}, store + "/abs.qvs", false},
    {"relative link", UserFile("rel.qvs"), {{UserFile("rel.qvs"), "store/rel.qvs"}}, store + "/rel.qvs", false},
    {"chain of links", UserFile("chain.qvs"),
     {{UserFile("chain.qvs"), "hop.qvs"}, {UserFile("hop.qvs"), "store/chain.qvs"}}, store + "/chain.qvs", false},
    {"default preset", VST3Folder() + "/default.qvs", {{VST3Folder() + "/default.qvs", "../store/default.qvs"}},
     store + "/default.qvs", true},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    for (const auto& [path, text] : row.links) ASSERT_EQ(::symlink(text.c_str(), path.c_str()), 0) << path;
    for (bool targetExists : {false, true})
    {
      plug->GetParam(kDelay)->Set(targetExists ? 12.0 : 34.0);
      if (row.isDefault)
        ASSERT_TRUE(plug->GetXMLPreset().SaveDefaultPreset(*plug, plug->GetVST3Folder(), false, false, nullptr));
      else
        ASSERT_TRUE(Save(row.link));
      EXPECT_NE(ReadFileBytes(row.target).find(targetExists ? "\"Delay\" val=\"12.000000\"" : "\"Delay\" val=\"34.000000\""),
                std::string::npos);
      for (const auto& [path, text] : row.links)
      {
        struct stat st{};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << path;
      }
    }
  }
}

TEST(PresetNameFromPath, TakesTheFileNameWithoutItsExtension)
{
  struct Row
  {
    const char* path;
    const char* name;
  };
  const Row rows[] = {{"/a/b/My.Live.qvs", "My.Live"}, {"/a/Mix", "Mix"}, {"/a/.qvs", ".qvs"}, {"plain.qvs", "plain"},
                      {"/a.b/c", "c"}, {"/a/", ""}, {"", ""}};
  for (const Row& row : rows) EXPECT_EQ(PresetNameFromPath(row.path), row.name) << row.path;
  EXPECT_EQ(PresetNameFromPath(("/" + std::string(2000, 'x') + ".qvs").c_str()).size(), 1023u);
}

TEST_F(PresetFilesTest, RescanListsCheckedRegularPresetFilesInOrder)
{
  const std::string good = PresetXml(ParamLine("Delay", "12") + ParamLine("Meter Mode", "0"));
  WriteFileBytes(UserFile("b.qvs"), PresetXml(ParamLine("Delay", "12"), "Orvalen", "Quarvel2", "B"));
  WriteFileBytes(UserFile("a.qvs.bak"), PresetXml(ParamLine("Delay", "13"), "Orvalen", "Quarvel2", "A"));
  WriteFileBytes(UserFile(".qvs"), PresetXml(ParamLine("Delay", "14"), "Orvalen", "Quarvel2", "Dot"));
  WriteFileBytes(UserFile("c.txt"), good);
  WriteFileBytes(UserFile("foreign.qvs"), PresetXml(ParamLine("Delay", "1"), "Other"));
  ASSERT_EQ(::mkdir(UserFile("d.qvs").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(UserFile("b.qvs").c_str(), UserFile("e.qvs").c_str()), 0);

  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  RescanUserPresets(plug->GetXMLPreset(), *plug, plug->mPresetBank, plug->GetProductFolder());
  EXPECT_EQ(Names(plug->mPresetBank.mUserPresets), (std::vector<std::string>{"Dot", "A", "B"}));
  EXPECT_EQ(PlugSnapshot::Of(*plug), before);

  // An entry keeps every value of its file, not only the filter's.
  plug->mPresetBank.mPresetMenuRecall = false;
  CopyPresetToSlot(*plug, *plug->mPresetBank.mUserPresets[2], 0);
  ASSERT_TRUE(plug->RestorePreset(0));
  EXPECT_EQ(Value(kDelay), 12.0);

  ::unlink(UserFile("b.qvs").c_str());
  RescanUserPresets(plug->GetXMLPreset(), *plug, plug->mPresetBank, plug->GetProductFolder());
  EXPECT_EQ(Names(plug->mPresetBank.mUserPresets), (std::vector<std::string>{"Dot", "A"}));
}

TEST_F(PresetFilesTest, TheDefaultPresetAppliesAtConstruction)
{
  WriteFileBytes(VST3Folder() + "/default.qvs",
                 PresetXml(ParamLine("GUI Layout", "0") + ParamLine("Meter Mode", "6"), "Orvalen", "Quarvel2", "Mine"));
  Quarvel2 fresh;
  EXPECT_EQ(fresh.GetParam(kGuiLayout)->Value(), kLayoutSingle);
  EXPECT_EQ(fresh.GetParam(kMeterMode)->Value(), kModePPMBBC);
  EXPECT_EQ(fresh.GetParam(kRefLevelVU)->Value(), -18.0);
  EXPECT_EQ(fresh.mLayoutWidthFactor, 0.5f);
  EXPECT_STREQ(fresh.GetPresetName(0), "Mine");
  // The initialisation's reset copies the loaded values into the mirrors.
  fresh.OnParamReset(kReset);
  EXPECT_EQ(fresh.mMeterMode.load(), kModePPMBBC);

  // A broken default preset leaves every default.
  WriteFileBytes(VST3Folder() + "/default.qvs", "<PresetXMLTree>");
  Quarvel2 plain;
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(plain.GetParam(i)->Value(), plain.GetParam(i)->GetDefault());
  EXPECT_STREQ(plain.GetPresetName(0), "Init");
}
