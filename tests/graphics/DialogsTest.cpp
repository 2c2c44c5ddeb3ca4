// File dialogs, message boxes, opened addresses and dropped files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/platform/ExternalPrograms.h"
#include "framework/platform/FileUri.h"
#include "framework/platform/IGraphicsX11.h"

namespace
{
using Log = std::vector<std::string>;

struct DialogFixture
{
  DialogFixture()
    : editor(dlg, res, 300, 200, 1.f, [this](IGraphics* g) {
        g->AttachControl(new ProbeControl(IRECT(0, 0, 300, 200), COLOR_BLACK, &events, "under"));
      })
  {
  }
  TestDelegate dlg;
  TestResources res;
  Log events;
  HeadlessEditor editor;
};

// A folder on PATH holding fake programs that write their arguments to a file and answer
// with a line of text and an exit status taken from the environment.
struct FakePrograms
{
  explicit FakePrograms(std::initializer_list<const char*> names)
  {
    for (const char* name : names)
    {
      const std::string path = bin.Path() + "/" + name;
      std::ofstream(path) << "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$QV_FAKE_LOG.tmp\"\n"
                             "mv \"$QV_FAKE_LOG.tmp\" \"$QV_FAKE_LOG\"\n"
                             "printf '%s\\n' \"$QV_FAKE_ANSWER\"\n"
                             "exit ${QV_FAKE_STATUS:-0}\n";
      chmod(path.c_str(), 0755);
    }
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.Path() + ":/usr/bin:/bin").c_str(), 1);
    setenv("QV_FAKE_LOG", (logDir.Path() + "/args").c_str(), 1);
  }
  ~FakePrograms()
  {
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("QV_FAKE_ANSWER");
    unsetenv("QV_FAKE_STATUS");
  }
  // The arguments the last fake program got, one per entry; waits for a program started
  // without waiting to write them.
  Log Arguments() const
  {
    const std::string path = logDir.Path() + "/args";
    for (int i = 0; i < 500 && access(path.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    Log args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }

  TestResources bin;
  TestResources logDir;
  std::string oldPath;
};
} // namespace

TEST(FileDialog, HeadlessAnswersFromItsScript)
{
  DialogFixture f;
  IGraphicsHeadless& g = f.editor.G();
  g.QueueFileDialogAnswer("/data/presets/Warm.qvs");
  g.QueueFileDialogAnswer("");
  std::string file = "stale";
  std::string folder = "/start";
  Log completions;
  auto done = [&](const std::string& chosen, const std::string& endFolder) { completions.push_back(chosen + "|" + endFolder); };
  EXPECT_TRUE(g.PromptForFile(file, folder, EFileAction::Open, "qvs", done));
  EXPECT_EQ(file, "/data/presets/Warm.qvs");
  EXPECT_EQ(folder, "/data/presets");
  EXPECT_TRUE(g.PromptForFile(file, folder, EFileAction::Save, "qvs", done));
  EXPECT_EQ(file, "");
  EXPECT_EQ(folder, "/data/presets");
  EXPECT_EQ(completions, (Log{"/data/presets/Warm.qvs|/data/presets", "|/data/presets"}));
  ASSERT_EQ(g.GetFileDialogRequests().size(), 2u);
  EXPECT_EQ(g.GetFileDialogRequests()[0].folder, "/start");
  EXPECT_EQ(g.GetFileDialogRequests()[1].action, EFileAction::Save);
  EXPECT_EQ(g.GetFileDialogRequests()[1].ext, "qvs");
}

TEST(FileDialog, WithoutADialogProgramAPathEntryOpensInTheEditor)
{
  struct Case
  {
    EFileAction action;
    const char* typed;
    int key;
    const char* expected;
  };
  const Case cases[] = {
    {EFileAction::Save, "Warm", kVK_RETURN, "/home/u/presets/Warm.qvs|/home/u/presets"},
    {EFileAction::Save, "Warm.qvs", kVK_RETURN, "/home/u/presets/Warm.qvs|/home/u/presets"},
    {EFileAction::Open, "Warm", kVK_RETURN, "/home/u/presets/Warm|/home/u/presets"},
    {EFileAction::Open, "Warm", kVK_ESCAPE, "|/home/u/presets"},
  };
  for (const Case& c : cases)
  {
    DialogFixture f;
    IGraphicsHeadless& g = f.editor.G();
    std::string file = "stale";
    std::string folder = "/home/u/presets";
    Log completions;
    EXPECT_FALSE(g.PromptForFile(file, folder, c.action, "qvs", [&](const std::string& chosen, const std::string& end) {
      completions.push_back(chosen + "|" + end);
    }));
    EXPECT_EQ(file, "");
    ASSERT_TRUE(g.GetTextEntryControl()->IsOpen());
    EXPECT_EQ(g.GetTextEntryControl()->GetEditedText(), "/home/u/presets/");
    f.editor.Type(c.typed, c.key);
    EXPECT_EQ(completions, (Log{c.expected})) << c.typed;
  }
}

TEST(MessageBox, IsRecordedShownModallyAndAnsweredByItsButtons)
{
  DialogFixture f;
  IGraphicsHeadless& g = f.editor.G();
  Log answers;
  EXPECT_EQ(g.ShowMessageBox("Plugin is up to date", "Check for update", kMB_OK,
                             [&](EMsgBoxResult r) { answers.push_back("first " + std::to_string(r)); }),
            kNoResult);
  g.ShowMessageBox("Sure?", "Question", kMB_OKCANCEL, [&](EMsgBoxResult r) { answers.push_back("second " + std::to_string(r)); });
  ASSERT_EQ(g.GetMessageBoxes().size(), 2u);
  EXPECT_EQ(g.GetMessageBoxes()[0].caption, "Check for update");
  EXPECT_EQ(g.GetMessageBoxes()[1].type, kMB_OKCANCEL);
  EXPECT_TRUE(g.IsMessageBoxOpen());

  // Modal: a press beside the box reaches no control.
  f.editor.Click(5, 5, 0.0);
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(answers.empty());

  // The single OK button, clicked.
  IMessageBoxControl* box = g.GetMessageBoxControl();
  ASSERT_EQ(box->NButtons(), 1);
  const IRECT ok = box->GetButtonRECT(0);
  f.editor.Click(ok.MW(), ok.MH(), 1000.0);
  EXPECT_EQ(answers, (Log{"first 1"}));
  // The second box follows; Escape answers with its last button.
  ASSERT_TRUE(g.IsMessageBoxOpen());
  EXPECT_EQ(box->NButtons(), 2);
  g.OnKeyDown(0, 0, IKeyPress("", kVK_ESCAPE));
  EXPECT_EQ(answers, (Log{"first 1", "second 2"}));
  EXPECT_FALSE(g.IsMessageBoxOpen());
  f.editor.Click(5, 5, 5000.0);
  EXPECT_EQ(f.events, (Log{"under down L", "under up"}));
}

TEST(OpenURL, HeadlessRecordsTheAddresses)
{
  DialogFixture f;
  EXPECT_TRUE(f.editor.G().OpenURL("https://www.orvalen.example/products/quarvel2#Changelog"));
  EXPECT_EQ(f.editor.G().GetOpenedURLs(), (Log{"https://www.orvalen.example/products/quarvel2#Changelog"}));
}

TEST(ExternalPrograms, FileDialogsGetTheFolderAsOneArgumentNeverThroughAShell)
{
  struct Case
  {
    const char* program;
    EFileAction action;
    const char* status;
    const char* expectedFile;
    Log expectedArgs;
  };
  const std::string folder = "/tmp/a b;$(touch pwned)";
  const Case cases[] = {
    {"zenity", EFileAction::Save, "0", "/chosen/Warm.qvs",
     {"--file-selection", "--title=Save file", "--save", "--filename=" + folder + "/", "--file-filter=*.qvs"}},
    {"zenity", EFileAction::Open, "1", "", {"--file-selection", "--title=Open file", "--filename=" + folder + "/", "--file-filter=*.qvs"}},
    {"kdialog", EFileAction::Open, "0", "/chosen/Warm.qvs", {"--getopenfilename", folder + "/", "*.qvs"}},
  };
  for (const Case& c : cases)
  {
    FakePrograms fake({c.program});
    setenv("QV_FAKE_ANSWER", "/chosen/Warm.qvs", 1);
    setenv("QV_FAKE_STATUS", c.status, 1);
    TestDelegate dlg;
    IGraphicsX11 g(dlg, 100, 100);
    std::string file;
    std::string dialogFolder = folder;
    EXPECT_TRUE(g.PromptForFile(file, dialogFolder, c.action, "qvs"));
    EXPECT_EQ(file, c.expectedFile) << c.program;
    EXPECT_EQ(fake.Arguments(), c.expectedArgs) << c.program;
    EXPECT_NE(access("pwned", F_OK), 0);
  }
}

TEST(ExternalPrograms, AddressesOpenWithXdgOpenAsItsOnlyArgument)
{
  FakePrograms fake({"xdg-open"});
  TestDelegate dlg;
  IGraphicsX11 g(dlg, 100, 100);
  EXPECT_FALSE(g.OpenURL(""));
  EXPECT_FALSE(g.OpenURL("--help"));
  EXPECT_TRUE(g.OpenURL("/Users/Shared/Documents/Quarvel2/Quarvel2 manual.pdf"));
  EXPECT_EQ(fake.Arguments(), (Log{"/Users/Shared/Documents/Quarvel2/Quarvel2 manual.pdf"}));
}

TEST(ExternalPrograms, RunCapturesTheOutputAndExitStatus)
{
  std::string out;
  EXPECT_EQ(RunProgramAndCapture({"printf", "%s|", "a b", "$HOME"}, out), 0);
  EXPECT_EQ(out, "a b|$HOME|");
  EXPECT_EQ(RunProgramAndCapture({"false"}, out), 1);
  EXPECT_EQ(RunProgramAndCapture({"no-such-program-qv"}, out), -1);
  EXPECT_FALSE(ProgramOnPath("no-such-program-qv"));
  EXPECT_TRUE(ProgramOnPath("sh"));
  EXPECT_FALSE(ProgramOnPath("/bin/sh"));
}

TEST(FileUri, TheFirstLocalFileOfAUriList)
{
  struct Case
  {
    const char* list;
    const char* expected;
  };
  const Case cases[] = {
    {"file:///home/u/Warm.qvs\r\n", "/home/u/Warm.qvs"},
    {"file://localhost/home/u/My%20Preset.qvs\r\n", "/home/u/My Preset.qvs"},
    {"# comment\r\nhttps://example.org/a\r\nfile:///second.qvs\r\n", "/second.qvs"},
    {"file://otherhost/share/a.qvs\r\nfile:///local.qvs", "/local.qvs"},
    {"file:///a.qvs\nfile:///b.qvs\n", "/a.qvs"},
    {"file:///bad%2\r\n", ""},
    {"file:///nul%00byte\r\n", ""},
    {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstLocalPathFromUriList(c.list), c.expected) << c.list;
}

TEST(Drop, ADroppedFileReachesTheControlUnderThePoint)
{
  TestDelegate dlg;
  TestResources res;
  Log events;
  HeadlessEditor editor(dlg, res, 200, 100, 1.f, [&](IGraphics* g) {
    g->AttachControl(new ProbeControl(IRECT(0, 0, 100, 100), COLOR_WHITE, &events, "left"));
    g->AttachControl(new ProbeControl(IRECT(100, 0, 200, 100), COLOR_WHITE, &events, "right"));
  });
  editor.G().OnDrop("/home/u/Warm.qvs", 150, 50);
  EXPECT_EQ(events, (Log{"right drop /home/u/Warm.qvs"}));
}
