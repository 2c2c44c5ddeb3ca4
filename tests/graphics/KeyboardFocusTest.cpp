// The keyboard the editor takes while a text entry, popup menu or message box of its own is
// open: taken once when the first opens, given back once when the last closes, however they
// follow and nest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"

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
  Down,
  Return,
  Escape,
  ClickOutside,
  CloseEditor
};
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
    TestDelegate dlg;
    TestResources res;
    Chooser* chooser = nullptr;
    HeadlessEditor editor(dlg, res, 300, 200, 1.f, [&](IGraphics* g) {
      g->AttachPopupMenuControl(IText(14.f, COLOR_BLACK));
      chooser = new Chooser;
      g->AttachControl(chooser);
    });
    IGraphicsHeadless& g = editor.G();
    for (size_t i = 0; i < c.steps.size(); ++i)
    {
      SCOPED_TRACE(testing::Message() << "step " << i);
      switch (c.steps[i])
      {
        case S::OpenMenu: chooser->OpenMenu(); break;
        case S::OpenEntry: chooser->OpenEntry(); break;
        case S::Ask: chooser->Ask(true); break;
        case S::Down: g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_DOWN)); break;
        case S::Return: g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_RETURN)); break;
        case S::Escape: g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_ESCAPE)); break;
        case S::ClickOutside: editor.Click(290.f, 190.f, 1000.0 * static_cast<double>(i + 1)); break;
        case S::CloseEditor: g.CloseWindow(); break;
      }
      const std::vector<bool> held{true}, givenBack{true, false};
      EXPECT_EQ(g.GetKeyboardFocusChanges(), i + 1 == c.steps.size() ? givenBack : held);
    }
    EXPECT_FALSE(g.IsPopupMenuOpen());
    EXPECT_FALSE(g.IsMessageBoxOpen());
    EXPECT_EQ(g.GetControlInTextEntry(), nullptr);
  }
}
