// File dialogs, message boxes, opened addresses and dropped files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "framework/plug/ChildPrograms.h"
#include "support/Watchdog.h"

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

// A folder on PATH holding fake programs that write their arguments and process id to files,
// hold their answer while QV_FAKE_HOLD names a file that does not exist, and answer with a
// line of text and an exit status taken from the environment; with QV_FAKE_FLOOD they write
// that many bytes of "y" lines after the answer, or without end ("endless").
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
                             "echo $$ > \"$QV_FAKE_LOG.pid.tmp\"\n"
                             "mv \"$QV_FAKE_LOG.pid.tmp\" \"$QV_FAKE_LOG.pid\"\n"
                             "while [ -n \"$QV_FAKE_HOLD\" ] && [ ! -e \"$QV_FAKE_HOLD\" ]; do sleep 0.01; done\n"
                             "printf '%s\\n' \"$QV_FAKE_ANSWER\"\n"
                             "case \"$QV_FAKE_FLOOD\" in\n"
                             "  '') ;;\n"
                             "  endless) exec yes ;;\n"
                             "  *) yes | head -c \"$QV_FAKE_FLOOD\" ;;\n"
                             "esac\n"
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
    unsetenv("QV_FAKE_HOLD");
    unsetenv("QV_FAKE_FLOOD");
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

  // The process id of the last fake program started (after Arguments()).
  pid_t Pid() const
  {
    const std::string path = logDir.Path() + "/args.pid";
    for (int i = 0; i < 500 && access(path.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid_t pid = 0;
    std::ifstream(path) >> pid;
    return pid;
  }

  TestResources bin;
  TestResources logDir;
  std::string oldPath;
};

// Runs the editor's timer until the dialog has answered (a bound catches a hang).
void TimerUntil(IGraphicsX11& g, const Log& answers)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answers.empty() && std::chrono::steady_clock::now() < deadline)
  {
    g.OnRedrawTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The bytes this process has had from read calls so far (the kernel's accounting, which adds
// those of a child process when it is collected).
long BytesReadByThisProcess()
{
  std::ifstream in("/proc/self/io");
  std::string key;
  long value = -1;
  while (in >> key >> value)
    if (key == "rchar:") return value;
  ADD_FAILURE() << "no read accounting in /proc/self/io";
  return 0;
}

// Whether the process is gone entirely: neither running nor left uncollected.
bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }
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

// A path has no blank to break at: in "could not be saved to" it kept a line of its own and
// ran past the box's right edge. It is broken between its characters, each line's ink stays
// inside the line's rectangle, and no character is lost.
TEST(MessageBox, ALongPathIsBrokenInsideTheBox)
{
  // The box's face, which the other tests here leave out.
  TestDelegate dlg;
  TestResources res;
  res.CopyFont("TestSans.ttf");
  HeadlessEditor editor(dlg, res, 300, 200, 1.f, [](IGraphics* g) { g->LoadFont(DEFAULT_FONT, "TestSans.ttf"); });
  IGraphicsHeadless& g = editor.G();
  const std::string text = "The preset could not be saved to "
                           "\"/home/user/.local/share/Quarvel2/Broadcast-mix-for-the-evening-news/Mine.qvs\": "
                           "No space left on device.";
  g.ShowMessageBox(text.c_str(), "Save preset", kMB_OK);
  editor.Tick();
  const IMessageBoxControl& box = *g.GetMessageBoxControl();
  ASSERT_FALSE(box.GetLines().empty());
  std::string shown;
  for (const auto& line : box.GetLines()) shown += line.text;
  auto noBlanks = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  EXPECT_EQ(noBlanks(shown), noBlanks(text));
  // Each line draws ink in its rectangle, and none in the strip right of it, short of the
  // next column and of the box's frame: the box is light grey, the text black.
  constexpr int kStrip = 8;
  auto darkPixels = [&](int l, int r, const IRECT& line) {
    int dark = 0;
    for (int y = static_cast<int>(line.T); y < static_cast<int>(line.B); ++y)
      for (int x = l; x < r; ++x) dark += Blue(g.GetPixel(x, y)) < 128 ? 1 : 0;
    return dark;
  };
  for (const auto& line : box.GetLines())
  {
    const int r = static_cast<int>(line.rect.R);
    EXPECT_GT(darkPixels(static_cast<int>(line.rect.L), r, line.rect), 0) << "\"" << line.text << "\"";
    EXPECT_EQ(darkPixels(r + 1, std::min(r + kStrip, static_cast<int>(box.GetBoxRECT().R) - 2), line.rect), 0)
      << "\"" << line.text << "\" runs past x = " << line.rect.R;
  }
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
    const char* answer;
    const char* status;
    std::string expected;
    Log expectedArgs;
  };
  const std::string folder = "/tmp/a b;$(touch pwned)";
  const Case cases[] = {
    {"zenity", EFileAction::Save, "/chosen/Warm.qvs", "0", "/chosen/Warm.qvs|/chosen",
     {"--file-selection", "--title=Save file", "--save", "--confirm-overwrite", "--filename=" + folder + "/",
      "--file-filter=*.qvs"}},
    // A name typed without the extension is saved with it, as the product lists only those.
    {"zenity", EFileAction::Save, "/chosen/Warm", "0", "/chosen/Warm.qvs|/chosen",
     {"--file-selection", "--title=Save file", "--save", "--confirm-overwrite", "--filename=" + folder + "/",
      "--file-filter=*.qvs"}},
    {"zenity", EFileAction::Open, "/chosen/Warm.qvs", "1", "|" + folder,
     {"--file-selection", "--title=Open file", "--filename=" + folder + "/", "--file-filter=*.qvs"}},
    {"kdialog", EFileAction::Open, "/chosen/Warm.qvs", "0", "/chosen/Warm.qvs|/chosen",
     {"--getopenfilename", folder + "/", "*.qvs"}},
    {"kdialog", EFileAction::Save, "/chosen/Warm", "0", "/chosen/Warm.qvs|/chosen",
     {"--getsavefilename", folder + "/", "*.qvs"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.program) + " " + c.answer);
    FakePrograms fake({c.program});
    setenv("QV_FAKE_ANSWER", c.answer, 1);
    setenv("QV_FAKE_STATUS", c.status, 1);
    TestDelegate dlg;
    IGraphicsX11 g(dlg, 100, 100);
    std::string file = "stale";
    std::string dialogFolder = folder;
    Log answers;
    EXPECT_FALSE(g.PromptForFile(file, dialogFolder, c.action, "qvs", [&](const std::string& chosen, const std::string& end) {
      answers.push_back(chosen + "|" + end);
    }));
    EXPECT_EQ(file, "");
    TimerUntil(g, answers);
    EXPECT_EQ(answers, Log{c.expected});
    EXPECT_EQ(fake.Arguments(), c.expectedArgs);
    EXPECT_NE(access("pwned", F_OK), 0);
  }
}

// A dialog the user keeps open holds nothing: the caller returns and the editor's timer goes
// on while the program still holds its answer, and the answer arrives through the completion
// once given; a second request meanwhile is answered as cancelled.
TEST(ExternalPrograms, AnOpenDialogDoesNotHoldTheEditor)
{
  FakePrograms fake({"zenity"});
  const std::string hold = fake.logDir.Path() + "/answer now";
  setenv("QV_FAKE_ANSWER", "/chosen/Late.qvs", 1);
  setenv("QV_FAKE_HOLD", hold.c_str(), 1);
  // A call that waits for the dialog comes back only when this lets the program answer.
  Watchdog watchdog(std::chrono::seconds(10), [&] { std::ofstream{hold}; });
  TestDelegate dlg;
  IGraphicsX11 g(dlg, 100, 100);
  std::string file;
  std::string folder = "/start";
  Log answers;
  g.PromptForFile(file, folder, EFileAction::Open, "qvs", [&](const std::string& chosen, const std::string&) {
    answers.push_back(chosen);
  });
  g.PromptForFile(file, folder, EFileAction::Save, "qvs", [&](const std::string& chosen, const std::string&) {
    answers.push_back("second " + chosen);
  });
  EXPECT_EQ(answers, Log{"second "});
  answers.clear();
  const pid_t pid = fake.Pid();
  for (int tick = 0; tick < 50; ++tick) g.OnRedrawTimer();
  EXPECT_FALSE(watchdog.Fired()) << "the editor waited for the dialog";
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(Gone(pid));

  std::ofstream{hold};
  TimerUntil(g, answers);
  EXPECT_EQ(answers, Log{"/chosen/Late.qvs"});
  EXPECT_TRUE(Gone(pid));
}

// A dialog program that floods its output after the answer: a tick of the editor reads at
// most 64 KiB of it and keeps only the first line, and the answer still arrives.
TEST(ExternalPrograms, AFloodingDialogIsReadABoundedAmountATickAndOnlyItsAnswerKept)
{
  // What a tick may read: the 64 KiB of the output and the accounting read itself.
  constexpr long kMostReadATick = (64 << 10) + 4096;
  FakePrograms fake({"zenity"});
  setenv("QV_FAKE_ANSWER", "/chosen/Flood.qvs", 1);
  {
    setenv("QV_FAKE_FLOOD", "endless", 1);
    CapturedProgram program;
    ASSERT_TRUE(program.Start({"zenity"}));
    // Ticks until 4 MiB of the flood have been read (a bound catches a hang).
    const long start = BytesReadByThisProcess();
    const long accounting = BytesReadByThisProcess() - start;
    long total = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (total < (4 << 20) && std::chrono::steady_clock::now() < deadline)
    {
      const long before = BytesReadByThisProcess();
      ASSERT_FALSE(program.Poll());
      const long read = BytesReadByThisProcess() - before;
      ASSERT_LE(read, kMostReadATick);
      total += read - accounting;
      if (!program.Output().empty())
      {
        ASSERT_EQ(program.Output(), "/chosen/Flood.qvs");
      }
    }
    EXPECT_GE(total, 4 << 20);
    EXPECT_EQ(program.Output(), "/chosen/Flood.qvs");
  }

  // A flood that ends: the dialog answers with the first line.
  setenv("QV_FAKE_FLOOD", "4000000", 1);
  TestDelegate dlg;
  IGraphicsX11 g(dlg, 100, 100);
  std::string file;
  std::string folder = "/start";
  Log answers;
  g.PromptForFile(file, folder, EFileAction::Open, "qvs", [&](const std::string& chosen, const std::string& end) {
    answers.push_back(chosen + "|" + end);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answers.empty() && std::chrono::steady_clock::now() < deadline)
  {
    const long before = BytesReadByThisProcess();
    g.OnRedrawTimer();
    // The tick that collects the ended program also gets the reads of its processes counted.
    if (answers.empty())
    {
      ASSERT_LE(BytesReadByThisProcess() - before, kMostReadATick);
    }
  }
  EXPECT_EQ(answers, Log{"/chosen/Flood.qvs|/chosen"});
}

// The editor closes while its dialog is open: the dialog ends, is collected, and its answer
// goes nowhere.
TEST(ExternalPrograms, ClosingTheEditorEndsItsDialog)
{
  FakePrograms fake({"zenity"});
  setenv("QV_FAKE_ANSWER", "/chosen/Never.qvs", 1);
  setenv("QV_FAKE_HOLD", (fake.logDir.Path() + "/never").c_str(), 1);
  TestDelegate dlg;
  Log answers;
  pid_t pid = 0;
  {
    IGraphicsX11 g(dlg, 100, 100);
    std::string file;
    std::string folder = "/start";
    g.PromptForFile(file, folder, EFileAction::Open, "qvs", [&](const std::string& chosen, const std::string&) {
      answers.push_back(chosen);
    });
    fake.Arguments();
    pid = fake.Pid();
    ASSERT_GT(pid, 0);
    g.OnRedrawTimer();
    EXPECT_FALSE(Gone(pid));
  }
  EXPECT_TRUE(Gone(pid));
  EXPECT_TRUE(answers.empty());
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
  // The opener outlives the editor; the module collects it (ChildPrograms).
  const pid_t pid = fake.Pid();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Gone(pid) && std::chrono::steady_clock::now() < deadline)
  {
    ReapEndedChildren();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(Gone(pid));
}

TEST(ExternalPrograms, RunCapturesTheOutputAndExitStatus)
{
  struct Case
  {
    std::vector<std::string> argv;
    int status;
    const char* output;
  };
  const Case cases[] = {
    {{"printf", "%s|", "a b", "$HOME"}, 0, "a b|$HOME|"},
    {{"false"}, 1, ""},
    {{"sh", "-c", "kill -9 $$"}, -1, ""},
  };
  for (const Case& c : cases)
  {
    CapturedProgram program;
    ASSERT_TRUE(program.Start(c.argv));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!program.Poll() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(program.ExitStatus(), c.status) << c.argv[0];
    EXPECT_EQ(program.Output(), c.output) << c.argv[0];
  }
  CapturedProgram missing;
  EXPECT_FALSE(missing.Start({"no-such-program-qv"}));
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
