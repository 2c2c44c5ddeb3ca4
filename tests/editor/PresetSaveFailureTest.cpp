// Saves that fail part-way, as a full disk or a folder turned read-only makes them fail: the
// user is told which file could not be saved and the system's reason, and the file of before
// stays as it was. The failures are injected: this executable is linked with the write, fsync
// and rename calls of its own code wrapped (tests/CMakeLists.txt), and a wrapper fails the one
// call a test arms with the error it gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "controls/PresetFileCommands.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "presets/PresetFiles.h"
#include "presets/PresetTestSupport.h"

namespace
{
enum class Call
{
  kNone,
  kWrite,
  kFsync,
  kRename,
};

struct ArmedFailure
{
  Call call = Call::kNone;
  int error = 0;
};
ArmedFailure gArmed;

// Whether this call is the armed one; it then fails once with the armed error.
bool FailsNow(Call call)
{
  if (gArmed.call != call) return false;
  gArmed.call = Call::kNone;
  errno = gArmed.error;
  return true;
}
} // namespace

extern "C"
{
  ssize_t __real_write(int fd, const void* buffer, size_t count);
  int __real_fsync(int fd);
  int __real_rename(const char* from, const char* to);

  ssize_t __wrap_write(int fd, const void* buffer, size_t count)
  {
    return FailsNow(Call::kWrite) ? -1 : __real_write(fd, buffer, count);
  }

  int __wrap_fsync(int fd)
  {
    return FailsNow(Call::kFsync) ? -1 : __real_fsync(fd);
  }

  int __wrap_rename(const char* from, const char* to)
  {
    return FailsNow(Call::kRename) ? -1 : __real_rename(from, to);
  }
}

namespace
{
std::vector<std::string> FileNames(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Opens the preset menu with a click on the preset name and chooses the item with this text.
void ChooseInPresetMenu(BundleEditor& e, const std::string& text)
{
  const IRECT name = e.g->GetControlWithTag(3)->GetRECT();
  e.Click(name.L + 4.f, name.MH());
  IPopupMenuControl* popup = e.g->GetPopupMenuControl();
  ASSERT_TRUE(popup && popup->GetMenu());
  const IPopupMenu& menu = *popup->GetMenu();
  for (int i = 0; i < menu.NItems(); ++i)
  {
    if (menu.GetItemText(i) != text) continue;
    e.Click(popup->GetItemRECT(menu, i));
    return;
  }
  FAIL() << "no item \"" << text << "\" in the preset menu";
}
} // namespace

TEST(PresetSaveFailure, TheUserIsToldWhyAndTheFileOfBeforeStays)
{
  struct Command
  {
    const char* item;
    const char* title;
    bool toDefault;
  };
  const Command commands[] = {
    {"Save preset ...", kSavePresetFailedTitle, false},
    {"Save as default", kSaveDefaultFailedTitle, true},
  };
  struct Failure
  {
    const char* what;
    Call call;
    int error;
  };
  const Failure failures[] = {
    {"saved", Call::kNone, 0},
    {"the disk is full", Call::kWrite, ENOSPC},
    {"the data cannot be written out", Call::kFsync, EIO},
    {"the folder became read-only", Call::kRename, EROFS},
  };
  BundleEditor e(0, 1, 1.0);
  for (const Command& command : commands)
  {
    const std::string folder = command.toDefault ? e.plug->GetVST3Folder() : e.plug->GetProductFolder();
    const std::string path = command.toDefault ? DefaultPresetPath(folder) : folder + "/Mine.qvs";
    for (const Failure& failure : failures)
    {
      SCOPED_TRACE(testing::Message() << command.item << ", " << failure.what);
      const std::string before = "the preset saved before";
      WriteFileBytes(path, before);
      const std::vector<std::string> names = FileNames(folder);
      const size_t shown = e.g->GetMessageBoxes().size();

      gArmed = {failure.call, failure.error};
      if (!command.toDefault) e.g->QueueFileDialogAnswer(path);
      ChooseInPresetMenu(e, command.item);
      e.plug->OnIdle();
      EXPECT_EQ(gArmed.call, Call::kNone) << "the save never made the call that was to fail";
      gArmed = {};

      EXPECT_EQ(FileNames(folder), names);
      if (failure.call == Call::kNone)
      {
        EXPECT_EQ(e.g->GetMessageBoxes().size(), shown);
        EXPECT_NE(ReadFileBytes(path).find("<PresetXMLTree"), std::string::npos);
        continue;
      }
      EXPECT_EQ(ReadFileBytes(path), before);
      EXPECT_EQ(e.g->GetMessageBoxes().size(), shown + 1);
      if (e.g->GetMessageBoxes().size() != shown + 1) continue;
      const auto& box = e.g->GetMessageBoxes().back();
      EXPECT_EQ(box.text, "The preset could not be saved to \"" + path + "\": " + std::strerror(failure.error) + ".");
      EXPECT_EQ(box.caption, command.title);
      EXPECT_EQ(box.type, kMB_OK);
      e.Key(kVK_RETURN);
      EXPECT_FALSE(e.g->IsMessageBoxOpen());
    }
  }
}

// Without a user data folder (neither XDG_DATA_HOME nor a home folder) the plug-in has no
// folder for the default preset: the user is told so, not of a path that was never tried.
TEST(PresetSaveFailure, SaveAsDefaultWithoutAPresetFolderSaysThereIsNone)
{
  BundleEditor e(0, 1, 1.0);
  // As the plug-in's construction leaves the folders when no home folder is known.
  e.plug->GetPlugPaths().mProductFolder.clear();
  e.plug->GetPlugPaths().mVST3Folder.clear();
  const size_t shown = e.g->GetMessageBoxes().size();

  ChooseInPresetMenu(e, "Save as default");
  e.plug->OnIdle();

  ASSERT_EQ(e.g->GetMessageBoxes().size(), shown + 1);
  const auto& box = e.g->GetMessageBoxes().back();
  EXPECT_EQ(box.text, "There is no folder for presets: neither XDG_DATA_HOME nor HOME names one.");
  EXPECT_EQ(box.caption, kSaveDefaultFailedTitle);
  EXPECT_EQ(box.type, kMB_OK);
}
