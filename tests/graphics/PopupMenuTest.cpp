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

namespace
{
// A button whose menu holds more items than a 300-point editor can show, one of them far too
// long for its width, and a submenu as tall.
class LongMenuButton : public IControl
{
public:
  // separated: a title and a separator after every second item, rows of two heights as in
  // the plug-in menu.
  LongMenuButton(const IRECT& r, bool separated) : IControl(r)
  {
    if (separated) mMenu.AddItem(">> Title <<", -1, IPopupMenu::Item::kTitle);
    for (int i = 0; i < 30; ++i)
    {
      mMenu.AddItem(("Item " + std::to_string(i)).c_str());
      if (separated && i % 2 == 1) mMenu.AddSeparator();
    }
    mMenu.AddItem((std::string("Long") + std::string(250, 'x') + "End").c_str());
    mSub = new IPopupMenu();
    for (int i = 0; i < 30; ++i) mSub->AddItem(("Sub " + std::to_string(i)).c_str());
    mMenu.AddItem("More", mSub);
  }
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->CreatePopupMenu(*this, mMenu, mRECT, 0); }
  void OnPopupMenuSelection(IPopupMenu* menu, int) override
  {
    mChosenIn = menu;
    mChosen = menu ? menu->GetChosenItemIdx() : -1;
  }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }

  IPopupMenu mMenu;
  IPopupMenu* mSub;
  IPopupMenu* mChosenIn = nullptr;
  int mChosen = -1;
};

// A 300-point editor with a font, whose button's menu is open with the pointer gone.
template <class Button>
struct FontMenuFixture
{
  explicit FontMenuFixture(bool option = false)
    : editor(dlg, FontResources(res), 300, 300, 1.f, [this, option](IGraphics* g) {
        g->LoadFont("Test", "TestSans.ttf");
        g->AttachPopupMenuControl(IText(14.f, COLOR_BLACK, "Test"));
        button = new Button(IRECT(10, 10, 60, 30), option);
        g->AttachControl(button);
      })
  {
    G().OnMouseDown(20, 20, IMouseMod(true), 0.0);
    G().OnMouseUp(20, 20, IMouseMod(true));
    // The pointer leaves: nothing stays highlighted under it.
    G().OnMouseOut();
  }
  static const TestResources& FontResources(const TestResources& res)
  {
    res.CopyFont("TestSans.ttf");
    return res;
  }
  IGraphicsHeadless& G() { return editor.G(); }
  IPopupMenuControl& Menu() { return *G().GetPopupMenuControl(); }
  void Key(int vk) { G().OnKeyDown(0, 0, IKeyPress("", vk)); }

  TestDelegate dlg;
  TestResources res;
  Button* button = nullptr;
  HeadlessEditor editor;
};
using LongMenuFixture = FontMenuFixture<LongMenuButton>;
} // namespace

TEST(PopupMenu, AMenuTallerAndWiderThanTheEditorStaysInsideIt)
{
  LongMenuFixture f;
  const IRECT shown = f.Menu().GetRECT();
  EXPECT_GE(shown.L, 0.f);
  EXPECT_GE(shown.T, 0.f);
  EXPECT_LE(shown.R, 300.f);
  EXPECT_LE(shown.B, 300.f);
  const std::string text = f.Menu().GetShownItemText(f.button->mMenu, 30);
  EXPECT_TRUE(text.starts_with("Long")) << text;
  EXPECT_TRUE(text.ends_with("End")) << text;
  EXPECT_NE(text.find("\u2026"), std::string::npos) << text;
  EXPECT_FALSE(f.Menu().GetItemRECT(f.button->mMenu, 0).Empty());
  EXPECT_TRUE(f.Menu().GetItemRECT(f.button->mMenu, 31).Empty()) << "the last item starts out of view";
  EXPECT_FALSE(f.Menu().GetScrollArrowRECT(f.button->mMenu, true).Empty());
}

TEST(PopupMenu, ThePointerRestingOnAnArrowRowScrollsWithTheTimerUntilTheEnd)
{
  LongMenuFixture f;
  const IRECT down = f.Menu().GetScrollArrowRECT(f.button->mMenu, true);
  f.G().OnMouseOver(down.MW(), down.MH(), IMouseMod());
  for (int tick = 0; tick < 400; ++tick) f.G().OnRedrawTimer();
  EXPECT_FALSE(f.Menu().GetItemRECT(f.button->mMenu, 31).Empty());
  EXPECT_TRUE(f.Menu().GetItemRECT(f.button->mMenu, 0).Empty());
  // Back up: the top arrow row, then the wheel, to the first item.
  const IRECT up = f.Menu().GetScrollArrowRECT(f.button->mMenu, false);
  f.G().OnMouseOver(up.MW(), up.MH(), IMouseMod());
  for (int tick = 0; tick < 8; ++tick) f.G().OnRedrawTimer();
  f.G().OnMouseOver(-1, -1, IMouseMod());
  for (int notch = 0; notch < 40; ++notch) f.G().OnMouseWheel(up.MW(), up.MH() + 40.f, IMouseMod(), 1.f);
  EXPECT_FALSE(f.Menu().GetItemRECT(f.button->mMenu, 0).Empty());
  EXPECT_TRUE(f.G().IsPopupMenuOpen());
}

TEST(PopupMenu, KeysWalkIntoASubmenuBackOutAndChoose)
{
  LongMenuFixture f;
  // Up from nothing highlights the last item, the submenu, which Return opens on its first item.
  f.Key(kVK_UP);
  f.Key(kVK_RETURN);
  EXPECT_FALSE(f.Menu().GetItemRECT(*f.button->mSub, 0).Empty());
  for (int i = 0; i < 29; ++i) f.Key(kVK_DOWN);
  EXPECT_FALSE(f.Menu().GetItemRECT(*f.button->mSub, 29).Empty()) << "the highlight is scrolled into view";
  // Escape closes the submenu only; Left would too.
  f.Key(kVK_ESCAPE);
  EXPECT_TRUE(f.G().IsPopupMenuOpen());
  EXPECT_TRUE(f.Menu().GetItemRECT(*f.button->mSub, 0).Empty());
  f.Key(kVK_UP);
  f.Key(kVK_RETURN);
  EXPECT_FALSE(f.G().IsPopupMenuOpen());
  EXPECT_EQ(f.button->mChosenIn, &f.button->mMenu);
  EXPECT_EQ(f.button->mChosen, 30);
}

// A scrolling panel holds whole rows: the last row shown ends where the lower arrow row begins,
// at the top of the list and at its end, in the menu and in its submenu. The panel once kept
// the whole height of the editor and left part of a row empty above the arrow.
TEST(PopupMenu, AScrollingPanelLeavesNoEmptyRowAboveItsLowerArrow)
{
  LongMenuFixture f;
  auto gapAboveArrow = [&](const IPopupMenu& menu) {
    float lastBottom = 0.f;
    for (int i = 0; i < menu.NItems(); ++i)
    {
      const IRECT r = f.Menu().GetItemRECT(menu, i);
      if (!r.Empty()) lastBottom = std::max(lastBottom, r.B);
    }
    return f.Menu().GetScrollArrowRECT(menu, true).T - lastBottom;
  };
  const IRECT limit = f.G().GetBounds();
  // The menu, then the submenu that its last item opens, each at its top and scrolled to its end.
  for (const IPopupMenu* menu : {&f.button->mMenu, f.button->mSub})
  {
    const std::string which = menu == &f.button->mMenu ? "menu" : "submenu";
    if (menu == f.button->mSub) f.Key(kVK_RETURN);
    ASSERT_FALSE(f.Menu().GetScrollArrowRECT(*menu, true).Empty()) << which;
    EXPECT_NEAR(gapAboveArrow(*menu), 0.f, 0.01f) << which << " at the top";
    for (int i = 0; i < menu->NItems(); ++i) f.Key(kVK_DOWN);
    ASSERT_FALSE(f.Menu().GetItemRECT(*menu, menu->NItems() - 1).Empty()) << which;
    EXPECT_NEAR(gapAboveArrow(*menu), 0.f, 0.01f) << which << " at the end";
    EXPECT_GE(f.Menu().GetRECT().T, limit.T) << which;
    EXPECT_LE(f.Menu().GetRECT().B, limit.B) << which;
  }
}

// The same with rows of two heights, at every place the keys scroll the menu to: the panel was
// cut to whole item rows, so with separators among them part of a row stayed empty above the
// lower arrow (27.5 points in the plug-in menu).
TEST(PopupMenu, AScrollingPanelWithSeparatorsEndsAtItsLastRowWhereverItIsScrolled)
{
  LongMenuFixture f(true);
  const IPopupMenu& menu = f.button->mMenu;
  const IRECT limit = f.G().GetBounds();
  ASSERT_FALSE(f.Menu().GetScrollArrowRECT(menu, true).Empty());
  // 32 items can be highlighted: the 30, the long one and the submenu's.
  for (int press = 0; press <= 32; ++press)
  {
    if (press > 0) f.Key(kVK_DOWN);
    float lastBottom = 0.f;
    int shown = 0;
    for (int i = 0; i < menu.NItems(); ++i)
    {
      const IRECT r = f.Menu().GetItemRECT(menu, i);
      if (r.Empty()) continue;
      lastBottom = std::max(lastBottom, r.B);
      ++shown;
    }
    const IRECT down = f.Menu().GetScrollArrowRECT(menu, true);
    const std::string where = "after " + std::to_string(press) + " presses";
    ASSERT_GT(shown, 0) << where;
    EXPECT_NEAR(down.T - lastBottom, 0.f, 0.01f) << where;
    EXPECT_GE(f.Menu().GetRECT().T, limit.T) << where;
    EXPECT_LE(f.Menu().GetRECT().B, limit.B) << where;
  }
  EXPECT_FALSE(f.Menu().GetItemRECT(menu, menu.NItems() - 1).Empty()) << "the keys reached the last item";
}

// The rows scroll between arrow rows that keep their place; a row cut at the view's lower
// edge shows its upper part, and a press takes what shows there: the row above the edge, the
// arrow row below it. Panels once held whole rows only and moved their lower arrow instead.
TEST(PopupMenu, APressOnARowCutAtTheViewsEdgeTakesWhatShowsThere)
{
  LongMenuFixture f(true);
  const IPopupMenu& menu = f.button->mMenu;
  const IRECT down = f.Menu().GetScrollArrowRECT(menu, true);
  const float rowH = f.Menu().GetItemRECT(menu, 1).H();
  // Down the list until a row is cut at the arrow row.
  int cut = -1;
  for (int press = 0; press < menu.NItems() && cut < 0; ++press)
  {
    f.G().OnMouseDown(down.MW(), down.MH(), IMouseMod(true), 1000.0 * press);
    f.G().OnMouseUp(down.MW(), down.MH(), IMouseMod(true));
    ASSERT_EQ(f.Menu().GetScrollArrowRECT(menu, true), down) << "after " << press + 1 << " presses";
    for (int i = 0; i < menu.NItems(); ++i)
    {
      const IRECT r = f.Menu().GetItemRECT(menu, i);
      if (!menu.GetItem(i)->GetIsSeparator() && !r.Empty() && r.H() < rowH - 1.f && r.B == down.T) cut = i;
    }
  }
  ASSERT_GE(cut, 0) << "no row was cut at the lower arrow";
  const IRECT shown = f.Menu().GetItemRECT(menu, cut);
  // Just below the edge the arrow row scrolls on; the menu stays open.
  f.G().OnMouseDown(shown.MW(), down.T + 1.f, IMouseMod(true), 1.0e6);
  EXPECT_TRUE(f.G().IsPopupMenuOpen());
  EXPECT_EQ(f.Menu().GetScrollArrowRECT(menu, true), down);
  // Scrolled on, the row lies higher; in the part of it that shows, a press chooses it.
  const IRECT now = f.Menu().GetItemRECT(menu, cut);
  ASSERT_FALSE(now.Empty());
  f.G().OnMouseDown(now.MW(), now.T + 1.f, IMouseMod(true), 2.0e6);
  EXPECT_FALSE(f.G().IsPopupMenuOpen());
  EXPECT_EQ(f.button->mChosenIn, &menu);
  EXPECT_EQ(f.button->mChosen, cut);
}

namespace
{
// A menu whose submenu is too wide for either side of it and too tall to go above or below
// the row that opens it: it opens over that row.
class CoveringMenuButton : public IControl
{
public:
  CoveringMenuButton(const IRECT& r, bool) : IControl(r)
  {
    for (const char* text : {"One", "Two", "Three"}) mMenu.AddItem(text);
    mSub = new IPopupMenu();
    for (int i = 0; i < 12; ++i)
      mSub->AddItem(("A submenu entry as wide as the whole editor or wider, number " + std::to_string(i)).c_str());
    mMenu.AddItem("Sub", mSub);
  }
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->CreatePopupMenu(*this, mMenu, mRECT, 0); }
  void OnPopupMenuSelection(IPopupMenu* menu, int) override
  {
    ++mReports;
    mChosenIn = menu;
    mChosen = menu ? menu->GetChosenItemIdx() : -1;
  }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }

  IPopupMenu mMenu;
  IPopupMenu* mSub;
  int mReports = 0;
  IPopupMenu* mChosenIn = nullptr;
  int mChosen = -1;
};
using CoveringMenuFixture = FontMenuFixture<CoveringMenuButton>;
} // namespace

// The submenu comes to lie under the pointer resting on its row. Pressing there, however the
// pointer came to rest, chose the submenu's entry nobody had pointed at; now a press chooses
// only after the pointer moved, and the keys choose as always.
TEST(PopupMenu, ASubmenuOpenedUnderTheRestingPointerOffersNothingUntilItMoves)
{
  enum class Rest
  {
    kHover,         // the pointer came onto the row and opened the submenu
    kHoverReported, // the same place reported again, as after a release or a window change
    kPress,         // a press on the row opened the submenu
    kSecondPress,   // ... and a second press at once
  };
  for (Rest rest : {Rest::kHover, Rest::kHoverReported, Rest::kPress, Rest::kSecondPress})
  {
    const std::string where = "rest " + std::to_string(static_cast<int>(rest));
    CoveringMenuFixture f;
    IGraphicsHeadless& g = f.G();
    const IRECT row = f.Menu().GetItemRECT(f.button->mMenu, 3);
    const float x = row.MW();
    const float y = row.MH();
    if (rest == Rest::kPress || rest == Rest::kSecondPress)
      g.OnMouseDown(x, y, IMouseMod(true), 1000.0);
    else
      g.OnMouseOver(x, y, IMouseMod());
    if (rest == Rest::kHoverReported) g.OnMouseOver(x, y, IMouseMod());
    ASSERT_FALSE(f.Menu().GetItemRECT(*f.button->mSub, 0).Empty()) << where;
    int under = -1;
    for (int i = 0; i < f.button->mSub->NItems(); ++i)
      if (f.Menu().GetItemRECT(*f.button->mSub, i).Contains(x, y)) under = i;
    ASSERT_GE(under, 0) << where << ": the submenu lies over the row";

    g.OnMouseDown(x, y, IMouseMod(true), rest == Rest::kSecondPress ? 1200.0 : 5000.0);
    g.OnMouseUp(x, y, IMouseMod(true));
    EXPECT_TRUE(g.IsPopupMenuOpen()) << where;
    EXPECT_EQ(f.button->mReports, 0) << where;

    // A move within the same entry is a move.
    g.OnMouseOver(x + 1.f, y, IMouseMod());
    g.OnMouseDown(x + 1.f, y, IMouseMod(true), 9000.0);
    EXPECT_FALSE(g.IsPopupMenuOpen()) << where;
    EXPECT_EQ(f.button->mChosenIn, f.button->mSub) << where;
    EXPECT_EQ(f.button->mChosen, under) << where;
  }

  // Return opens the submenu under the resting pointer on its first entry, and chooses it.
  CoveringMenuFixture f;
  const IRECT row = f.Menu().GetItemRECT(f.button->mMenu, 3);
  f.G().OnMouseOver(row.MW(), row.MH(), IMouseMod());
  f.Key(kVK_RETURN);
  f.Key(kVK_RETURN);
  EXPECT_FALSE(f.G().IsPopupMenuOpen());
  EXPECT_EQ(f.button->mChosenIn, f.button->mSub);
  EXPECT_EQ(f.button->mChosen, 0);
}
