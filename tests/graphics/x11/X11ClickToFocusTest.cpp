// A window manager that focuses on click, as most desktops' do, while the editor holds the
// keyboard: at a press on the host's window it focuses the host's top-level window, then passes
// the press on (holding it back meanwhile with a grab on its frame), or it passes the press on
// first and focuses after. The press is the user's and is for what the editor has open; a press
// on the host's own widget still takes the keyboard away. The pointer and the button are the
// server's own (XTest). Skipped without a display; CTest runs this suite under xvfb-run.

#include "framework/graphics/IPopupMenuControl.h"
#include "tests/graphics/x11/X11EditorHost.h"

namespace
{
class X11ClickToFocusTest : public X11EditorHost
{
protected:
  // What the editor's connection holds now, handled (nothing is waited for).
  void HandleWaiting()
  {
    XSync(d, False);
    for (pollfd p{g->GetEventFD(), POLLIN, 0}; poll(&p, 1, 0) > 0;) g->ProcessPlatformEvents();
  }
};
} // namespace

TEST_F(X11ClickToFocusTest, APressThatMovesTheFocusIsForWhatIsOpen)
{
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) GTEST_SKIP() << "the X server cannot type keys";
  enum class Aim
  {
    MenuSecond, // the menu's second item
    MenuRename, // the menu's item that opens the entry
    EntryStart, // the start of the entry's text, where the caret goes
    BoxOk,
    BoxBody, // the box beside its buttons
    HostWidget,
  };
  enum class Order
  {
    FocusFirst, // the manager holds the press until the focus has moved
    PressFirst, // the focus moves while the button is down
  };
  struct Case
  {
    const char* name;
    IRECT opener;
    Aim aim;
    Order order;
    std::vector<KeySym> keys; // typed for real after the release
    std::vector<std::string> chosen;
    std::vector<std::string> committed;
  };
  const Case cases[] = {
    {"a menu item, focus first", kMenuRect, Aim::MenuSecond, Order::FocusFirst, {}, {"second"}, {}},
    {"a menu item that opens the entry, press first",
     kMenuRect,
     Aim::MenuRename,
     Order::PressFirst,
     {XK_o, XK_k, XK_Return},
     {"rename"},
     {"ok"}},
    {"the entry's caret, focus first", kBoxRect, Aim::EntryStart, Order::FocusFirst, {XK_x, XK_Return}, {}, {"xold"}},
    {"the entry's caret, press first", kBoxRect, Aim::EntryStart, Order::PressFirst, {XK_x, XK_Return}, {}, {"xold"}},
    {"the box's OK, focus first", kAskRect, Aim::BoxOk, Order::FocusFirst, {}, {"ok"}, {}},
    {"the box beside its buttons, press first", kAskRect, Aim::BoxBody, Order::PressFirst, {XK_Return}, {"ok"}, {}},
    // The user turns to the host: the menu is dismissed, the entry cancelled.
    {"a menu, the host's widget pressed", kMenuRect, Aim::HostWidget, Order::FocusFirst, {}, {"none"}, {}},
    {"an entry, the host's widget pressed", kBoxRect, Aim::HostWidget, Order::PressFirst, {}, {}, {}},
  };
  const auto holding = [this] {
    return g->GetControlInTextEntry() != nullptr || g->IsPopupMenuOpen() || g->IsMessageBoxOpen();
  };
  // Where the press goes, in the editor's window (the host's widget: in its own).
  const auto target = [this](Aim aim) -> IRECT {
    IPopupMenuControl* menu = g->GetPopupMenuControl();
    IMessageBoxControl* box = g->GetMessageBoxControl();
    switch (aim)
    {
      case Aim::MenuSecond: return menu->GetItemRECT(*menu->GetMenu(), 1);
      case Aim::MenuRename: return menu->GetItemRECT(*menu->GetMenu(), 2);
      case Aim::EntryStart: return IRECT(kBoxRect.L, kBoxRect.T, kBoxRect.L + 2.f, kBoxRect.B);
      case Aim::BoxOk: return box->GetButtonRECT(0);
      case Aim::BoxBody:
      {
        const IRECT r = box->GetBoxRECT();
        return IRECT(r.L, r.T, r.R, r.T + 4.f);
      }
      case Aim::HostWidget: return IRECT(0, 0, 50, 50);
    }
    return IRECT();
  };
  // What reached the host's window.
  const auto hostKeys = [this](size_t n) {
    std::vector<std::string> got;
    Until([&] {
      for (XEvent e; XCheckWindowEvent(d, top, KeyPressMask, &e);)
        got.push_back(XKeysymToString(XLookupKeysym(&e.xkey, 0)));
      return got.size() >= n;
    });
    return got;
  };
  for (bool oneBatch : {false, true})
  {
    for (const Case& c : cases)
    {
      SCOPED_TRACE(testing::Message() << c.name << (oneBatch ? ", in one batch" : ", handled step by step"));
      DestroyHost();
      BuildHost();
      MarkTopLevel();
      OpenEditor();
      XSelectInput(d, top, KeyPressMask);
      XSetInputFocus(d, top, RevertToParent, CurrentTime);
      XWarpPointer(d, None, editor, 0, 0, 0, 0, 196, 116);
      box->mCommitted.clear();
      mChosen.clear();
      Click(static_cast<int>(c.opener.MW()), static_cast<int>(c.opener.MH()));
      Until(holding);
      ASSERT_TRUE(holding());
      ASSERT_EQ(Focus(), editor);

      const IRECT aim = target(c.aim);
      ASSERT_FALSE(aim.Empty());
      XWarpPointer(d, None, c.aim == Aim::HostWidget ? widget : editor, 0, 0, 0, 0, static_cast<int>(aim.MW()),
                   static_cast<int>(aim.MH()));
      HandleWaiting();
      if (c.order == Order::FocusFirst)
      {
        XGrabButton(d, Button1, AnyModifier, frame, False, ButtonPressMask, GrabModeSync, GrabModeAsync, None, None);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XSync(d, False);
        XSetInputFocus(d, top, RevertToParent, CurrentTime);
        if (!oneBatch) Until([&] { return Focus() != top || !holding(); });
        XAllowEvents(d, ReplayPointer, CurrentTime);
        XUngrabButton(d, Button1, AnyModifier, frame);
      }
      else
      {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        if (!oneBatch) HandleWaiting();
        XSetInputFocus(d, top, RevertToParent, CurrentTime);
        if (!oneBatch) HandleWaiting();
      }
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      // The keys are typed once the editor has taken the keyboard again or let it go.
      Until([&] { return Focus() == editor || !holding(); });
      for (KeySym k : c.keys) TypeForReal({k});
      Until([&] { return !holding(); });

      // Nothing under the menu or the box got the press: all is closed.
      EXPECT_FALSE(holding());
      EXPECT_EQ(mChosen, c.chosen);
      EXPECT_EQ(box->mCommitted, c.committed);
      TypeForReal({XK_space});
      EXPECT_EQ(hostKeys(1), std::vector<std::string>{"space"});
      EXPECT_EQ(Focus(), top);
      for (XEvent e; XCheckMaskEvent(d, ButtonPressMask, &e);)
      {
      }
    }
  }
  EXPECT_EQ(gHostErrors, 0);
}
