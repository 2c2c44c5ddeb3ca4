#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "PresetTestSupport.h"
#include "presets/PlugPaths.h"

namespace
{
mode_t ModeOf(const std::string& path)
{
  struct stat st{};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Sets the umask for a scope and puts the old one back.
struct UmaskScope
{
  explicit UmaskScope(mode_t mask) : mOld(::umask(mask)) {}
  ~UmaskScope() { ::umask(mOld); }
  mode_t mOld;
};

class PlugPathsTest : public TempDataHome
{
};
} // namespace

TEST_F(PlugPathsTest, MissingFoldersAreCreatedWithTheirParentsNeverWorldWritable)
{
  for (mode_t mask : {mode_t{022}, mode_t{0}, mode_t{077}, mode_t{002}})
  {
    SCOPED_TRACE(mask);
    std::filesystem::remove_all(mDataHome);
    {
      UmaskScope scope(mask);
      Quarvel2 plug;
      EXPECT_EQ(plug.GetProductFolder(), ProductFolder());
      EXPECT_EQ(plug.GetVST3Folder(), VST3Folder());
      EXPECT_EQ(::umask(mask), mask); // the plug-in left the process's mask alone
    }
    EXPECT_EQ(ModeOf(ProductFolder()), 0777u & ~mask & ~mode_t{S_IWOTH});
    EXPECT_EQ(ModeOf(VST3Folder()), 0777u & ~mask & ~mode_t{S_IWOTH});
    EXPECT_EQ(ModeOf(mDataHome) & 077, 0u); // a missing parent is the user's alone
  }
}

TEST_F(PlugPathsTest, ExistingFoldersAreLeftAsTheyAre)
{
  std::filesystem::create_directories(VST3Folder());
  ::chmod(ProductFolder().c_str(), 0700);
  ::chmod(VST3Folder().c_str(), 0751);
  Quarvel2 plug;
  EXPECT_EQ(ModeOf(ProductFolder()), 0700u);
  EXPECT_EQ(ModeOf(VST3Folder()), 0751u);
}

TEST_F(PlugPathsTest, TheDataFolderComesFromXdgDataHomeOrTheHomeFolder)
{
  EXPECT_EQ(AppSupportPath(), mDataHome);
  ::setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
  const char* home = std::getenv("HOME");
  ::setenv("HOME", (mRoot + "/home").c_str(), 1);
  EXPECT_EQ(AppSupportPath(), mRoot + "/home/.local/share");
  if (home)
    ::setenv("HOME", home, 1);
  else
    ::unsetenv("HOME");
}

TEST(ReadIniInt, TheLastLineWithTheKeyAnEqualsSignAndAnIntegerWins)
{
  struct Row
  {
    const char* text;
    int expected;
  };
  const Row rows[] = {
    {"[GUI]\nHasUI=0\n", 0},
    {"[Other]\nHasUI=0\n", 0},
    {"HasUI = 0\n", 1},
    {"  HasUI=0\n", 1},
    {"hasui=0\n", 1},
    {"HasUI=0\nHasUI=1\n", 1},
    {"HasUI=1\nHasUI=0", 0},
    {"HasUI=0 ; no editor\n", 0},
    {"HasUI=\n", 1},
    {"HasUI=x\n", 1},
    {"HasUI= -7\n", -7},
    {"HasUI=+3\n", 3},
    {"HasUI=99999999999\n", 1},
    {"HasUIX=0\n", 1},
    {"", 1},
  };
  for (const Row& row : rows)
  {
    std::string text = row.text;
    FILE* file = ::fmemopen(text.data(), text.size() + 1, "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadIniIntFromStream(file, "HasUI", 1), row.expected) << '"' << row.text << '"';
    std::fclose(file);
  }
}

TEST(ReadIniInt, ALongLineArrivesInPiecesAndEachPieceCounts)
{
  std::string text = std::string(2047, 'x') + "HasUI=0\n";
  FILE* file = ::fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadIniIntFromStream(file, "HasUI", 1), 0);
  std::fclose(file);
}

// Only the start of the file is read: a line beyond the bound counts for nothing, even in a
// file of a gigabyte (sparse, so the test writes nothing of it).
TEST_F(PlugPathsTest, OnlyTheStartOfAHugeSettingsFileIsRead)
{
  std::filesystem::create_directories(ProductFolder());
  const std::string path = ProductFolder() + "/plugin.ini";
  constexpr off_t kHuge = off_t{1} << 30;
  struct Row
  {
    const char* what;
    off_t lineAt;
    bool hasUI;
  };
  const Row rows[] = {
    {"line at the start", 0, false},
    {"line just inside the bound", kMaxIniFileBytes - 1, false},
    {"line just beyond the bound", kMaxIniFileBytes, true},
    {"line at the end", kHuge - 8, true},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(path);
    {
      std::ofstream file(path, std::ios::binary);
      // The line starts exactly at lineAt, after the end of the zeros before it.
      if (row.lineAt > 0)
      {
        file.seekp(row.lineAt - 1);
        file << '\n';
      }
      file << "HasUI=0\n";
    }
    std::filesystem::resize_file(path, kHuge);
    Quarvel2 plug;
    EXPECT_EQ(plug.HasUI(), row.hasUI);
  }
}

TEST_F(PlugPathsTest, HasUIZeroSwitchesTheEditorOff)
{
  std::filesystem::create_directories(ProductFolder());
  {
    Quarvel2 plug;
    EXPECT_TRUE(plug.HasUI());
  }
  WriteFileBytes(ProductFolder() + "/plugin.ini", "[GUI]\nHasUI=0\n");
  Quarvel2 plug;
  EXPECT_FALSE(plug.HasUI());
  EXPECT_EQ(plug.NParams(), kNumParams);
}
