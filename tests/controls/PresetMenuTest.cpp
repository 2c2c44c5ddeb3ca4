// The preset selector: browsing with the arrows, the preset menu, recalls that change only the
// selected parameters, reset to default, file dialogs, dropped files and the shortened name.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "PresetMenuTestSupport.h"
#include "controls/IBPresetMenuNewQx.h"
#include "presets/SelectedParamTable.h"

using namespace qxtest;

namespace
{
using Selector = IBPresetMenuNewQx<1>;

const IRECT kNameRect(377, 9, 553, 25);

class PresetMenuTest : public MenuTestBase
{
protected:
  // The selector as the editor builds it (tag 3).
  void Open(bool arrowsEnabled = true)
  {
    res.WriteStrip("prev01.png", 20, 16, {kRed, kGreen}, false);
    res.WriteStrip("next01.png", 20, 16, {kBlue, kWhite}, false);
    OpenEditor([&](IGraphics& g) {
      g.AttachPanelBackground(COLOR_BLACK);
      g.AttachPopupMenuControl();
      g.EnableMouseOver(true);
      selector = static_cast<Selector*>(g.AttachControl(
        new Selector(*plug, IRECT(377, 9, 606, 25), kNameRect, 558, 6, kNameRect, IText(12.f, COLOR_WHITE),
                     g.LoadBitmap("prev01.png", 2, false, 1), 582, 6, g.LoadBitmap("next01.png", 2, false, 1), {"Top"},
                     kCmdLoadPresetFile, kCmdSavePresetFile, kCmdSaveDefaultPreset, kCmdPresetMenuOpened, -1, -1,
                     plug->mPresetBank, plug->GetProductFolder(), "qvs", 22, false, arrowsEnabled, false),
        3));
    });
  }
  void Prev() { Click(568.f, 14.f); }
  void Next() { Click(592.f, 14.f); }
  std::string PresetName() const { return plug->GetPresetName(plug->GetCurrentPresetIdx()); }

  // Every parameter away from its default (a value it can hold), and a track label.
  void MoveAllAway()
  {
    for (int i = 0; i < plug->NParams(); ++i)
    {
      IParam* p = plug->GetParam(i);
      p->Set(p->GetDefault() == p->GetMax() ? p->GetMin() : p->GetMax());
    }
    plug->SetTrackLabel("Overheads");
  }
  std::vector<double> Values() const
  {
    std::vector<double> out;
    for (int i = 0; i < plug->NParams(); ++i) out.push_back(Value(i));
    return out;
  }
  // Saves the current values as a preset file of the product folder.
  std::string SaveUserFile(const std::string& fileName, const std::string& presetName, int meterMode, double preGain)
  {
    plug->GetParam(kMeterMode)->Set(meterMode);
    plug->GetParam(kRefLevelVU)->Set(-7.0);
    plug->GetParam(kPreGainLeft)->Set(preGain);
    const std::string path = ProductFolder() + "/" + fileName;
    EXPECT_TRUE(plug->GetXMLPreset().SavePresetFile(*plug, path.c_str(), presetName.c_str(), false, false, nullptr));
    return path;
  }
  // After a recall of the entry's values: the selected parameters took them, all others
  // kept the values of before.
  void ExpectOnlySelectedChanged(const std::vector<double>& before, const std::vector<double>& selectedValues) const
  {
    for (int i = 0; i < plug->NParams(); ++i)
    {
      if (FilterListsIndex(SelectedParamTable, i))
        EXPECT_DOUBLE_EQ(Value(i), selectedValues[static_cast<size_t>(i)]) << i;
      else
        EXPECT_DOUBLE_EQ(Value(i), before[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(plug->GetTrackLabel(), "Overheads");
    EXPECT_FALSE(plug->mPresetBank.mPresetMenuRecall);
  }
  // The values a factory entry holds.
  std::vector<double> EntryValues(int factoryPos)
  {
    const std::vector<double> saved = Values();
    const std::string label = plug->GetTrackLabel();
    CopyPresetToSlot(*plug, *plug->mPresetBank.mFactoryPresets[static_cast<size_t>(factoryPos)], 0);
    plug->RestorePreset(0);
    const std::vector<double> out = Values();
    for (int i = 0; i < plug->NParams(); ++i) plug->GetParam(i)->Set(saved[static_cast<size_t>(i)]);
    plug->SetTrackLabel(label);
    return out;
  }
  size_t NFactory() const { return plug->mPresetBank.mFactoryPresets.size(); }

  Selector* selector = nullptr;
};
} // namespace

TEST(ShortenWithEllipsis, KeepsShortNamesAndCutsTheMiddleOfLongOnes)
{
  struct Case
  {
    const char* text;
    int n;
    const char* shown;
  };
  const Case cases[] = {
    {"", 22, ""},
    {"ABCDEFGHIJKLMNOPQRSTU", 22, "ABCDEFGHIJKLMNOPQRSTU"}, // 21 characters: whole
    {"ABCDEFGHIJKLMNOPQRSTUV", 22, "ABCDEFGHI ... OPQRSTUV"}, // exactly 22
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 22, "ABCDEFGHI ... 23456789"},
    {"ABCDEFGHIJ", 6, "ABCDEFGHIJ"}, // n below 7: whole
    {"ABCDEFG", 7, "A ... G"},
    {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", 7, "\xC3\x84 ... \xC3\x84"}, // code points
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenWithEllipsis(c.text, c.n), c.shown) << c.text << " " << c.n;
}

TEST_F(PresetMenuTest, ArrowsStepThroughFactoryThenUserEntriesAndStopAtBothEnds)
{
  SaveUserFile("a.qvs", "User A", kModePeak, 3.0);
  SaveUserFile("b.qvs", "User B", kModeRMS, 3.0);
  Open();
  // The user list as the menu's rescan leaves it.
  Click(kNameRect);
  Choose({-1});
  proxy->mLog.clear();
  const int total = static_cast<int>(NFactory()) + 2;
  ASSERT_EQ(total, 14);

  struct Case
  {
    bool next;
    int entry;            // position afterwards
    const char* recalled; // preset name afterwards; null: nothing recalled
  };
  const Case cases[] = {
    {false, 0, nullptr}, // first entry: nothing before it
    {true, 1, "VU Standard"},
    {true, 2, "PPM (IIa - BBC)"},
    {false, 1, "VU Standard"},
  };
  for (const Case& c : cases)
  {
    const std::string nameBefore = PresetName();
    host.events.clear();
    c.next ? Next() : Prev();
    EXPECT_EQ(selector->GetCurrentEntry(), c.entry);
    EXPECT_EQ(PresetName(), c.recalled ? std::string(c.recalled) : nameBefore);
    EXPECT_EQ(host.events.empty(), c.recalled == nullptr);
    // The preset name is kept only in the saved state.
    EXPECT_EQ(host.Count('s'), c.recalled ? 1 : 0);
  }
  for (int i = 0; i < total; ++i) Next();
  EXPECT_EQ(selector->GetCurrentEntry(), total - 1);
  EXPECT_EQ(PresetName(), "User B");
  host.events.clear();
  Next();
  EXPECT_EQ(selector->GetCurrentEntry(), total - 1);
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(std::none_of(proxy->mLog.begin(), proxy->mLog.end(), [](const std::string& e) { return e[0] == 'c'; }));
}

TEST_F(PresetMenuTest, AnArrowRecallChangesOnlyTheSelectedParameters)
{
  Open();
  MoveAllAway();
  const std::vector<double> before = Values();
  const std::vector<double> rmsK14 = EntryValues(5);
  for (int i = 0; i < 5; ++i) Next();
  EXPECT_EQ(PresetName(), "RMS K-14");
  ExpectOnlySelectedChanged(before, rmsK14);
  EXPECT_EQ(plug->mMeterMode.load(), kModeRMS3dB);
}

TEST_F(PresetMenuTest, WithoutPresetsTheArrowsRecallNothingAndThePositionBecomesMinusOne)
{
  plug->mPresetBank.mFactoryPresets.clear();
  Open();
  for (const bool next : {false, true})
  {
    next ? Next() : Prev();
    EXPECT_EQ(selector->GetCurrentEntry(), -1);
  }
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PresetMenuTest, APressedArrowShowsItsSecondFrameUntilReleased)
{
  Open();
  const struct
  {
    float x;
    uint32_t released, pressed;
  } arrows[] = {{568.f, kRed, kGreen}, {592.f, kBlue, kWhite}};
  for (const auto& a : arrows)
  {
    Press(a.x, 14.f);
    G().OnRedrawTimer();
    EXPECT_EQ(Rgb(G().GetPixelAtPoint(a.x, 14.f)), Rgb(a.pressed));
    G().OnMouseUp(a.x, 14.f, IMouseMod(true));
    G().OnRedrawTimer();
    EXPECT_EQ(Rgb(G().GetPixelAtPoint(a.x, 14.f)), Rgb(a.released));
  }
}

TEST_F(PresetMenuTest, DisabledArrowsNeitherDrawNorStep)
{
  Open(false);
  Next();
  G().OnRedrawTimer();
  EXPECT_EQ(selector->GetCurrentEntry(), 0);
  EXPECT_EQ(Rgb(G().GetPixelAtPoint(592.f, 14.f)), 0u);
}

TEST_F(PresetMenuTest, APressOnTheNameRescansBeforeTheMenuListsFactoryAndUserEntries)
{
  Open();
  std::vector<std::string> menuAtRescan;
  proxy->mOnCommand = [&](int idx) {
    if (idx == kCmdPresetMenuOpened) menuAtRescan.push_back(ShownMenu() ? "open" : "closed");
  };
  const std::vector<std::string> head = {">> Preset menu <<", "-", "Load preset ...", "Reset to default", "-",
                                         "Save preset ...", "Save as default", "-", "Factory"};
  Click(kNameRect);
  ASSERT_NE(ShownMenu(), nullptr);
  EXPECT_EQ(ItemTexts(*ShownMenu()), head);
  const IPopupMenu* factory = ShownMenu()->GetItem(8)->GetSubmenu();
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->NItems(), 12);
  EXPECT_STREQ(factory->GetItemText(0), "Init");
  EXPECT_STREQ(factory->GetItemText(11), "Peak Standard");
  Choose({-1});

  // A file added meanwhile is listed at the next press.
  plug->GetParam(kMeterMode)->Set(kModePeak);
  SaveUserFile("mine.qvs", "Mine", kModePeak, 0.0);
  Click(kNameRect);
  std::vector<std::string> withUser = head;
  withUser.insert(withUser.end(), {"-", "User"});
  ASSERT_NE(ShownMenu(), nullptr);
  EXPECT_EQ(ItemTexts(*ShownMenu()), withUser);
  EXPECT_EQ(ItemTexts(*ShownMenu()->GetItem(10)->GetSubmenu()), std::vector<std::string>{"Mine"});
  EXPECT_EQ(menuAtRescan, (std::vector<std::string>{"closed", "closed"}));
  EXPECT_EQ(proxy->mLog, (std::vector<std::string>{"cmd 36", "cmd 36"}));
}

TEST_F(PresetMenuTest, MenuRecallsChangeOnlyTheSelectedParametersAndMoveThePosition)
{
  SaveUserFile("a.qvs", "User A", kModePeak, 5.0);
  Open();
  struct Case
  {
    std::vector<int> path;
    const char* name;
    int entry;
  };
  const Case cases[] = {
    {{8, 3}, "PPM (IIa - EBU)", 3},
    {{8, 11}, "Peak Standard", 11},
    {{10, 0}, "User A", 12},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    MoveAllAway();
    const std::vector<double> before = Values();
    std::vector<double> expected;
    if (c.entry < static_cast<int>(NFactory()))
      expected = EntryValues(c.entry);
    else
    {
      expected = before;
      expected[kMeterMode] = kModePeak;
      expected[kRefLevelVU] = -7.0;
      // The file holds all values; the other selected levels are those it was saved with.
      for (int i : {kRefLevelPeak, kRefLevelEBU, kRefLevelRMS, kRefLevelPPM, kRefLevelEBUPPM})
        expected[static_cast<size_t>(i)] = plug->GetParam(i)->GetDefault();
    }
    Click(kNameRect);
    Choose(c.path);
    EXPECT_EQ(PresetName(), c.name);
    EXPECT_EQ(selector->GetCurrentEntry(), c.entry);
    ExpectOnlySelectedChanged(before, expected);
  }
}

TEST_F(PresetMenuTest, ResetToDefaultRestoresEveryParameterButKeepsThePositionAndLabel)
{
  Open();
  Next();
  Next();
  MoveAllAway();
  host.events.clear();
  Click(kNameRect);
  Choose({3});
  for (int i = 0; i < plug->NParams(); ++i) EXPECT_DOUBLE_EQ(Value(i), plug->GetParam(i)->GetDefault()) << i;
  EXPECT_EQ(PresetName(), "Init");
  EXPECT_EQ(selector->GetCurrentEntry(), 2);
  EXPECT_EQ(plug->GetTrackLabel(), "Overheads");
  for (int i = 0; i < plug->NParams(); ++i) EXPECT_NE(host.KindsFor(i).find('p'), std::string::npos) << i;
}

TEST_F(PresetMenuTest, OtherMenuItemsSendTheirCommandOrNothing)
{
  Open();
  struct Case
  {
    int item;
    std::vector<std::string> log;
  };
  const Case cases[] = {{-1, {}}, {0, {}}, {6, {"cmd 35"}}};
  for (const Case& c : cases)
  {
    Click(kNameRect);
    proxy->mLog.clear();
    Choose({c.item});
    EXPECT_EQ(proxy->mLog, c.log) << c.item;
  }
  EXPECT_TRUE(G().GetFileDialogRequests().empty());
}

TEST_F(PresetMenuTest, LoadAndSaveRunTheDialogAndSendTheirCommandWithTheChosenPath)
{
  Open();
  const std::string saved = ProductFolder() + "/sub/My.Live.qvs";
  std::filesystem::create_directories(ProductFolder() + "/sub");
  std::vector<std::string> chosenAtCommand;
  proxy->mOnCommand = [&](int idx) {
    if (idx == kCmdLoadPresetFile || idx == kCmdSavePresetFile) chosenAtCommand.push_back(selector->GetChosenFile());
  };

  // Save with the values of this moment.
  plug->GetParam(kMeterMode)->Set(kModePPMBBC);
  plug->GetParam(kPreGainLeft)->Set(4.0);
  G().QueueFileDialogAnswer(saved);
  Click(kNameRect);
  Choose({5});
  ASSERT_TRUE(std::filesystem::exists(saved));

  // Load it back over other values; then a cancelled load changes nothing.
  plug->GetParam(kMeterMode)->Set(kModeVU);
  plug->GetParam(kPreGainLeft)->Set(-1.0);
  G().QueueFileDialogAnswer(saved);
  Click(kNameRect);
  Choose({2});
  EXPECT_EQ(plug->GetParam(kMeterMode)->Int(), kModePPMBBC);
  EXPECT_DOUBLE_EQ(Value(kPreGainLeft), 4.0);
  EXPECT_EQ(PresetName(), "My.Live");

  plug->GetParam(kPreGainLeft)->Set(-2.0);
  G().QueueFileDialogAnswer("");
  Click(kNameRect);
  Choose({2});
  EXPECT_DOUBLE_EQ(Value(kPreGainLeft), -2.0);

  EXPECT_EQ(chosenAtCommand, (std::vector<std::string>{saved, saved, ""}));
  ASSERT_EQ(G().GetFileDialogRequests().size(), 3u);
  const auto& requests = G().GetFileDialogRequests();
  EXPECT_EQ(requests[0].action, EFileAction::Save);
  EXPECT_EQ(requests[0].folder, ProductFolder());
  EXPECT_EQ(requests[1].action, EFileAction::Open);
  EXPECT_EQ(requests[1].folder, ProductFolder() + "/sub"); // where the last dialog ended
  for (const auto& r : requests) EXPECT_EQ(r.ext, "qvs");
}

// A name typed into the save dialog without the extension: the file gets it, so the preset
// is listed among the user presets like every other.
TEST_F(PresetMenuTest, ASavedNameWithoutTheExtensionIsSavedWithItAndListed)
{
  Open();
  G().QueueFileDialogAnswer(ProductFolder() + "/Mine");
  Click(kNameRect);
  Choose({5});
  EXPECT_TRUE(std::filesystem::exists(ProductFolder() + "/Mine.qvs"));
  EXPECT_FALSE(std::filesystem::exists(ProductFolder() + "/Mine"));
  Click(kNameRect);
  ASSERT_NE(ShownMenu(), nullptr);
  ASSERT_EQ(ShownMenu()->NItems(), 11);
  EXPECT_EQ(ItemTexts(*ShownMenu()->GetItem(10)->GetSubmenu()), std::vector<std::string>{"Mine"});
  Choose({-1});
}

// A save that fails (the chosen folder cannot hold the file) shows a message box that names
// the file and the system's reason, and creates nothing; a save that works shows none.
TEST_F(PresetMenuTest, AFailedSaveShowsTheFileAndTheReason)
{
  Open();
  std::filesystem::create_directories(ProductFolder());
  std::ofstream(ProductFolder() + "/notes.txt") << "text";
  struct Case
  {
    std::string path;
    int error; // 0: saved
  };
  const Case cases[] = {
    {ProductFolder() + "/Saved.qvs", 0},
    {ProductFolder() + "/notes.txt/Under a file.qvs", ENOTDIR},
    {ProductFolder() + "/missing/Nowhere.qvs", ENOENT},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.path);
    const size_t shown = G().GetMessageBoxes().size();
    G().QueueFileDialogAnswer(c.path);
    Click(kNameRect);
    Choose({5});
    EXPECT_EQ(std::filesystem::exists(c.path), c.error == 0);
    if (c.error == 0)
    {
      EXPECT_EQ(G().GetMessageBoxes().size(), shown);
      continue;
    }
    ASSERT_EQ(G().GetMessageBoxes().size(), shown + 1);
    const auto& box = G().GetMessageBoxes().back();
    EXPECT_EQ(box.text, "The preset could not be saved to \"" + c.path + "\": " + std::strerror(c.error) + ".");
    EXPECT_EQ(box.caption, "Save preset");
    EXPECT_EQ(box.type, kMB_OK);
    ASSERT_TRUE(G().IsMessageBoxOpen());
    G().OnKeyDown(0, 0, IKeyPress("", kVK_RETURN));
  }
}

TEST_F(PresetMenuTest, ADialogThatFinishesLaterSendsTheCommandOnlyThen)
{
  const std::string path = SaveUserFile("later.qvs", "Later", kModeEBUML, 0.0);
  plug->GetParam(kMeterMode)->Set(kModeVU);
  Open();
  Click(kNameRect);
  proxy->mLog.clear();
  Choose({2}); // no scripted answer: the in-editor path entry opens
  EXPECT_TRUE(proxy->mLog.empty());
  G().OnKeyDown(0, 0, IKeyPress("", kVK_BACK)); // the entry starts with the folder and "/"
  for (const char ch : std::string("/later.qvs"))
  {
    const char s[2] = {ch, 0};
    G().OnKeyDown(0, 0, IKeyPress(s, 0));
  }
  G().OnKeyDown(0, 0, IKeyPress("", kVK_RETURN));
  EXPECT_EQ(proxy->mLog, std::vector<std::string>{"cmd 33"});
  EXPECT_EQ(selector->GetChosenFile(), path);
  EXPECT_EQ(plug->GetParam(kMeterMode)->Int(), kModeEBUML);
}

TEST_F(PresetMenuTest, ADroppedPresetFileLoadsAndAnythingElseIsIgnored)
{
  const std::string good = SaveUserFile("dropped.qvs", "Dropped", kModeEBUSL, 0.0);
  const std::string other = ProductFolder() + "/notes.txt";
  std::ofstream(other) << "text";
  Open();
  struct Case
  {
    std::string dropped;
    bool loads;
  };
  const Case cases[] = {
    {other, false},
    {good + ".bak", false},
    {"", false},
    {"/" + std::string(2100, 'a') + ".qvs", false}, // too long to take whole
    {good, true},
  };
  for (const Case& c : cases)
  {
    plug->GetParam(kMeterMode)->Set(kModeVU);
    proxy->mLog.clear();
    G().OnDrop(c.dropped.c_str(), 400.f, 15.f);
    EXPECT_EQ(proxy->mLog.size(), c.loads ? 1u : 0u) << c.dropped;
    EXPECT_EQ(plug->GetParam(kMeterMode)->Int(), c.loads ? kModeEBUSL : kModeVU) << c.dropped;
  }
  EXPECT_EQ(selector->GetChosenFile(), good);
  EXPECT_EQ(PresetName(), "Dropped");
}

TEST_F(PresetMenuTest, TheNameShownIsTheCurrentPresetsAndTheTooltipCarriesItWhole)
{
  Open();
  for (int i = 0; i < 9; ++i) Next();
  G().OnRedrawTimer();
  EXPECT_EQ(PresetName(), "EBUR128 ML");
  EXPECT_STREQ(selector->GetTooltip(), "Preset menu: EBUR128 ML");
}
