// The in-editor popup menu: choosing, submenus, dismissal, prompts of enumerated parameters.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IPopupMenuControl.h"

namespace
{
// A button that opens its own menu and records what the menu reports.
class MenuButton : public IControl
{
public:
  MenuButton(const IRECT& r, int* reports) : IControl(r), mReports(reports)
  {
    mMenu.AddItem("Title", -1, IPopupMenu::Item::kTitle);
    mMenu.AddItem("One");
    mMenu.AddSeparator();
    mMenu.AddItem("Two", -1, IPopupMenu::Item::kChecked);
    mSub = new IPopupMenu();
    mSub->AddItem("S1");
    mSub->AddItem("S2");
    mMenu.AddItem("Sub", mSub);
    mMenu.AddItem("Off", -1, IPopupMenu::Item::kDisabled);
  }
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->CreatePopupMenu(*this, mMenu, mRECT, 0); }
  void OnPopupMenuSelection(IPopupMenu* menu, int) override
  {
    ++*mReports;
    mChosenIn = menu;
    mChosen = menu ? menu->GetChosenItemIdx() : -1;
  }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }

  IPopupMenu mMenu;
  IPopupMenu* mSub;
  int* mReports;
  IPopupMenu* mChosenIn = nullptr;
  int mChosen = -1;
};

// A button bound to a parameter whose press prompts for the value.
class PromptButton : public IControl
{
public:
  PromptButton(const IRECT& r, int paramIdx) : IControl(r, paramIdx) { mDisablePrompt = false; }
  void OnMouseDown(float, float, const IMouseMod&) override { PromptUserInput(0); }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }
};

struct MenuFixture
{
  MenuFixture()
    : editor(dlg, res, 300, 300, 1.f, [this](IGraphics* g) {
        g->AttachPopupMenuControl(IText(14.f, COLOR_BLACK));
        button = new MenuButton(IRECT(10, 10, 60, 30), &reports);
        prompt = new PromptButton(IRECT(200, 10, 250, 30), 2);
        g->AttachControl(button);
        g->AttachControl(prompt);
      })
  {
  }
  IRECT Item(const IPopupMenu& menu, int idx) const { return editor.G().GetPopupMenuControl()->GetItemRECT(menu, idx); }
  void PressOn(const IRECT& r) { editor.G().OnMouseDown(r.MW(), r.MH(), IMouseMod(true), t += 1000.0); editor.G().OnMouseUp(r.MW(), r.MH(), IMouseMod(true)); }

  TestDelegate dlg;
  TestResources res;
  int reports = 0;
  MenuButton* button = nullptr;
  PromptButton* prompt = nullptr;
  HeadlessEditor editor;
  double t = 0.0;
};
} // namespace

TEST(PopupMenu, ChoosingAnItemOfASubmenuReportsTheSubmenu)
{
  MenuFixture f;
  IGraphicsHeadless& g = f.editor.G();
  f.PressOn(f.button->GetRECT());
  ASSERT_TRUE(g.IsPopupMenuOpen());
  EXPECT_GT(g.GetPopupMenuControl()->GetState(), 0);
  EXPECT_TRUE(f.Item(*f.button->mSub, 0).Empty());
  const IRECT sub = f.Item(f.button->mMenu, 4);
  g.OnMouseOver(sub.MW(), sub.MH(), IMouseMod());
  const IRECT s2 = f.Item(*f.button->mSub, 1);
  ASSERT_FALSE(s2.Empty());
  // The pointer crosses other items of the submenu on its way.
  g.OnMouseOver(s2.MW(), s2.MH() - 3.f, IMouseMod());
  f.PressOn(s2);
  EXPECT_FALSE(g.IsPopupMenuOpen());
  EXPECT_EQ(g.GetPopupMenuControl()->GetState(), IPopupMenuControl::kCollapsed);
  EXPECT_EQ(f.reports, 1);
  EXPECT_EQ(f.button->mChosenIn, f.button->mSub);
  EXPECT_EQ(f.button->mChosen, 1);
  EXPECT_EQ(f.button->mMenu.GetChosenItemIdx(), -1);
}

TEST(PopupMenu, ChoosingATopLevelItemReportsTheMenuAndItsIndex)
{
  MenuFixture f;
  f.PressOn(f.button->GetRECT());
  f.PressOn(f.Item(f.button->mMenu, 3));
  EXPECT_EQ(f.button->mChosenIn, &f.button->mMenu);
  EXPECT_EQ(f.button->mChosen, 3);
}

TEST(PopupMenu, TitlesSeparatorsAndDisabledItemsCannotBeChosen)
{
  MenuFixture f;
  f.PressOn(f.button->GetRECT());
  for (int idx : {0, 2, 5}) f.PressOn(f.Item(f.button->mMenu, idx));
  EXPECT_TRUE(f.editor.G().IsPopupMenuOpen());
  EXPECT_EQ(f.reports, 0);
}

TEST(PopupMenu, ADismissalIsReportedAsNoMenu)
{
  for (bool byKey : {false, true})
  {
    MenuFixture f;
    IGraphicsHeadless& g = f.editor.G();
    f.PressOn(f.button->GetRECT());
    if (byKey)
      EXPECT_TRUE(g.OnKeyDown(0, 0, IKeyPress("", kVK_ESCAPE)));
    else
      f.PressOn(IRECT(280, 280, 290, 290));
    EXPECT_FALSE(g.IsPopupMenuOpen());
    EXPECT_EQ(f.reports, 1);
    EXPECT_EQ(f.button->mChosenIn, nullptr);
  }
}

TEST(PopupMenu, WhileOpenItTakesTheMouseFromTheControls)
{
  MenuFixture f;
  f.PressOn(f.button->GetRECT());
  f.dlg.mLog.clear();
  // The press lands on the prompt button's place: it dismisses, nothing else.
  f.PressOn(f.prompt->GetRECT());
  EXPECT_FALSE(f.editor.G().IsPopupMenuOpen());
  EXPECT_TRUE(f.dlg.mLog.empty());
}

TEST(PopupMenu, ClosingTheEditorReportsNothing)
{
  MenuFixture f;
  f.PressOn(f.button->GetRECT());
  f.dlg.CloseWindow();
  EXPECT_EQ(f.reports, 0);
}

TEST(PopupMenu, PromptsAnEnumeratedParameterWithItsTextsTitleAndCheckMark)
{
  MenuFixture f;
  IGraphicsHeadless& g = f.editor.G();
  f.PressOn(f.prompt->GetRECT());
  IPopupMenu* menu = g.GetPopupMenuControl()->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->GetRootTitle(), "Mode");
  ASSERT_EQ(menu->NItems(), 4);
  const char* texts[] = {"Alpha", "Beta", "Gamma", "Delta"};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_STREQ(menu->GetItemText(i), texts[i]);
    EXPECT_EQ(menu->GetItem(i)->GetChecked(), i == 1) << i;
  }
  f.dlg.mLog.clear();
  f.PressOn(f.Item(*menu, 2));
  EXPECT_FALSE(g.IsPopupMenuOpen());
  EXPECT_DOUBLE_EQ(f.dlg.GetParam(2)->Value(), 2.0);
  EXPECT_EQ(f.dlg.mLog, (std::vector<std::string>{"begin 2", "ui 2 0.6667", "change 2 3", "end 2"}));

  // Choosing the entry already set tells nobody.
  f.PressOn(f.prompt->GetRECT());
  f.dlg.mLog.clear();
  f.PressOn(f.Item(*g.GetPopupMenuControl()->GetMenu(), 2));
  EXPECT_TRUE(f.dlg.mLog.empty());
}
