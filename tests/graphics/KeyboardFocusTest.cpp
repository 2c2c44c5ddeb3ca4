// The keyboard the editor takes while a text entry, popup menu or message box of its own is
// open: taken once when the first opens, given back once when the last closes, however they
// follow and nest; let go when the host takes it, even while a message box waits; left alone by
// a message box opening on its own while the user is at another program's window.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IMessageBoxControl.h"

namespace
{
const IRECT kChooserRect(10, 10, 60, 30);

// A button whose menu's items open what a real editor's do: the rename entry, a question whose
// answer asks once more, the path entry that stands in for a file dialog. A name committed is
// questioned (as a preset saved over another).
class Chooser : public IControl
{
public:
  Chooser() : IControl(kChooserRect)
  {
    for (const char* item : {"plain", "rename", "ask", "file"}) mMenu.AddItem(item);
  }
  void OpenMenu() { GetUI()->CreatePopupMenu(*this, mMenu, mRECT); }
  void OpenEntry() { GetUI()->CreateTextEntry(*this, mText, mRECT, "old"); }
  void Ask(bool again)
  {
    GetUI()->ShowMessageBox("Sure?", "Question", kMB_OKCANCEL, [this, again](EMsgBoxResult) {
      if (again) Ask(false);
    });
  }
  void OnPopupMenuSelection(IPopupMenu* pChosenIn, int) override
  {
    const std::string item = pChosenIn ? pChosenIn->GetChosenItem()->GetText() : "";
    if (item == "rename") OpenEntry();
    if (item == "ask") Ask(true);
    if (item == "file")
    {
      std::string name, folder = "/tmp";
      GetUI()->PromptForFile(name, folder, EFileAction::Open, "qvpreset");
    }
  }
  void OnTextEntryCompletion(const char*, int) override { Ask(false); }
  void Draw(IGraphics&) override {}

private:
  IPopupMenu mMenu;
};

enum class Step
{
  OpenMenu,
  OpenEntry,
  Ask,
  AskOnce,
  Down,
  Return,
  Escape,
  ClickOutside,
  ClickBox, // beside the message box's buttons
  ClickOK,
  HostTakesTheKeyboard,
  // The user turns to another program's window: the focus leaves the host's.
  FocusElsewhere,
  CloseEditor
};

// Builds an editor with a Chooser and applies the steps to it.
class Steps
{
public:
  Steps()
    : mEditor(mDlg, mRes, 300, 200, 1.f, [this](IGraphics* g) {
        g->AttachPopupMenuControl(IText(14.f, COLOR_BLACK));
        mChooser = new Chooser;
        g->AttachControl(mChooser);
      })
  {
  }
  IGraphicsHeadless& G() { return mEditor.G(); }
  void Apply(Step step)
  {
    IGraphicsHeadless& g = G();
    const double timeMs = 1000.0 * static_cast<double>(++mClicks);
    const IMessageBoxControl* box = g.GetMessageBoxControl();
    switch (step)
    {
      case Step::OpenMenu: mChooser->OpenMenu(); break;
      case Step::OpenEntry: mChooser->OpenEntry(); break;
      case Step::Ask: mChooser->Ask(true); break;
      case Step::AskOnce: mChooser->Ask(false); break;
      case Step::Down: g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_DOWN)); break;
      case Step::Return: g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_RETURN)); break;
      case Step::Escape: g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_ESCAPE)); break;
      case Step::ClickOutside: mEditor.Click(290.f, 190.f, timeMs); break;
      case Step::ClickBox: mEditor.Click(box->GetBoxRECT().MW(), box->GetBoxRECT().T + 2.f, timeMs); break;
      case Step::ClickOK: mEditor.Click(box->GetButtonRECT(0).MW(), box->GetButtonRECT(0).MH(), timeMs); break;
      case Step::HostTakesTheKeyboard: g.KeyboardTakenAway(); break;
      case Step::FocusElsewhere: g.SetFocusInsideHost(false); break;
      case Step::CloseEditor: g.CloseWindow(); break;
    }
  }

private:
  TestDelegate mDlg;
  TestResources mRes;
  Chooser* mChooser = nullptr;
  HeadlessEditor mEditor;
  int mClicks = 0;
};

// Applies each step to a fresh editor and checks how many times the keyboard was taken or let go
// after it: taken, let go, taken, ..., never twice the same way in a row. Nothing stays open.
void ExpectKeyboardChanges(const std::vector<std::pair<Step, size_t>>& steps)
{
  Steps editor;
  IGraphicsHeadless& g = editor.G();
  for (size_t i = 0; i < steps.size(); ++i)
  {
    SCOPED_TRACE(testing::Message() << "step " << i);
    editor.Apply(steps[i].first);
    std::vector<bool> expected;
    for (size_t n = 0; n < steps[i].second; ++n) expected.push_back(n % 2 == 0);
    EXPECT_EQ(g.GetKeyboardFocusChanges(), expected);
  }
  EXPECT_FALSE(g.IsPopupMenuOpen());
  EXPECT_FALSE(g.IsMessageBoxOpen());
  EXPECT_EQ(g.GetControlInTextEntry(), nullptr);
}
} // namespace

TEST(KeyboardFocus, IsTakenOnceAndGivenBackOnceWhenTheLastOverlayCloses)
{
  struct Case
  {
    const char* name;
    std::vector<Step> steps;
  };
  using S = Step;
  const Case cases[] = {
    {"a menu item chosen", {S::OpenMenu, S::Down, S::Return}},
    {"a menu dismissed with Escape", {S::OpenMenu, S::Escape}},
    {"a menu dismissed by a click outside", {S::OpenMenu, S::ClickOutside}},
    {"a menu open as the editor closes", {S::OpenMenu, S::Ask, S::CloseEditor}},
    {"a menu item opening the rename entry", {S::OpenMenu, S::Down, S::Down, S::Return, S::Return, S::Return}},
    {"a menu item opening the path entry", {S::OpenMenu, S::Down, S::Down, S::Down, S::Down, S::Return, S::Escape}},
    {"a menu item asking twice", {S::OpenMenu, S::Down, S::Down, S::Down, S::Return, S::Return, S::Escape}},
    {"a menu opened over another", {S::OpenMenu, S::OpenMenu, S::Escape}},
    {"an entry opened over another", {S::OpenEntry, S::OpenEntry, S::Return, S::Escape}},
    {"a message box over a menu, each closed", {S::OpenMenu, S::Ask, S::Escape, S::Escape, S::Escape}},
    {"a message box over an entry, each closed", {S::OpenEntry, S::Ask, S::Return, S::Return, S::Return, S::Return}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Held from the first step on, given back by the last.
    std::vector<std::pair<Step, size_t>> steps;
    for (size_t i = 0; i < c.steps.size(); ++i) steps.emplace_back(c.steps[i], i + 1 == c.steps.size() ? 2 : 1);
    ExpectKeyboardChanges(steps);
  }
}

// Once the host takes the keyboard a message box waits without it, so that the host's shortcuts
// reach the host; it is taken again only when the user turns back to the editor: a press on it
// that leaves it open, or the next box, menu or entry opening. Each step is followed by how
// many times the keyboard was taken or let go so far.
TEST(KeyboardFocus, IsLetGoWhenTheHostTakesItWhileAMessageBoxWaits)
{
  struct Case
  {
    const char* name;
    std::vector<std::pair<Step, size_t>> steps;
  };
  using S = Step;
  const Case cases[] = {
    {"answered with a click", {{S::AskOnce, 1}, {S::HostTakesTheKeyboard, 2}, {S::ClickOK, 2}}},
    {"pressed beside its buttons, then answered with Escape",
     {{S::AskOnce, 1}, {S::HostTakesTheKeyboard, 2}, {S::ClickBox, 3}, {S::Escape, 4}}},
    {"answered with a click that asks again",
     {{S::Ask, 1}, {S::HostTakesTheKeyboard, 2}, {S::ClickOK, 3}, {S::Return, 4}}},
    {"a second question queued while it waits",
     {{S::AskOnce, 1}, {S::HostTakesTheKeyboard, 2}, {S::AskOnce, 2}, {S::ClickOK, 3}, {S::Return, 4}}},
    {"over an entry, which the host cancels",
     {{S::OpenEntry, 1}, {S::AskOnce, 1}, {S::HostTakesTheKeyboard, 2}, {S::ClickOK, 2}}},
    {"the host taking the keyboard again and again",
     {{S::AskOnce, 1},
      {S::HostTakesTheKeyboard, 2},
      {S::HostTakesTheKeyboard, 2},
      {S::ClickBox, 3},
      {S::HostTakesTheKeyboard, 4},
      {S::ClickOK, 4}}},
    {"the editor closing while it waits", {{S::AskOnce, 1}, {S::HostTakesTheKeyboard, 2}, {S::CloseEditor, 2}}},
    {"nothing open as the host takes it, then a menu",
     {{S::HostTakesTheKeyboard, 0}, {S::OpenMenu, 1}, {S::Escape, 2}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ExpectKeyboardChanges(c.steps);
  }
}

// A question asked from outside any press or key in the editor (Ask, AskOnce: as an answer the
// idle tick shows) while the focus is at another program's window opens without the keyboard,
// and a press on it takes it; a box opened by a press or key in the editor takes it at once.
// Each step is followed by how many times the keyboard was taken or let go so far.
TEST(KeyboardFocus, IsLeftAloneByAMessageBoxOpeningOnItsOwnWhileTheUserIsElsewhere)
{
  struct Case
  {
    const char* name;
    std::vector<std::pair<Step, size_t>> steps;
  };
  using S = Step;
  const Case cases[] = {
    {"answered with a click", {{S::FocusElsewhere, 0}, {S::AskOnce, 0}, {S::ClickOK, 0}}},
    {"pressed beside its buttons, then answered with Escape",
     {{S::FocusElsewhere, 0}, {S::AskOnce, 0}, {S::ClickBox, 1}, {S::Escape, 2}}},
    {"answered with a click that asks again", {{S::FocusElsewhere, 0}, {S::Ask, 0}, {S::ClickOK, 1}, {S::Return, 2}}},
    {"answered with Return after a press, which asks again",
     {{S::FocusElsewhere, 0}, {S::Ask, 0}, {S::ClickBox, 1}, {S::Return, 1}, {S::Escape, 2}}},
    {"a second question queued behind it",
     {{S::FocusElsewhere, 0}, {S::AskOnce, 0}, {S::AskOnce, 0}, {S::ClickOK, 1}, {S::Return, 2}}},
    {"the editor closing while it waits", {{S::FocusElsewhere, 0}, {S::AskOnce, 0}, {S::CloseEditor, 0}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ExpectKeyboardChanges(c.steps);
  }
}
