// Typing into the editor's text entry in a real X server: keys sent to the editor's window as
// the server's own key codes go through the back end's key translation into the entry; the
// keyboard focus the entry, a menu or a message box borrows goes back where the host had it.
// Skipped without a display; CTest runs this suite under xvfb-run.

#include "tests/graphics/x11/X11EditorHost.h"

namespace
{
class X11TextEntryTest : public X11EditorHost
{
};
} // namespace

TEST_F(X11TextEntryTest, EveryPrintableCharacterIsTypedAndTheEditingKeysStillEdit)
{
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) printable += c;
  struct Case
  {
    const char* name;
    std::function<void()> keys;
    const char* committed; // nullptr: cancelled
  };
  const Case cases[] = {
    {"a reference level", [this] { Type("-20.5"); }, "-20.5"},
    {"punctuation between letters", [this] { Type("A.B#C$D%E&F'G(H"); }, "A.B#C$D%E&F'G(H"},
    {"all of printable ASCII", [&] { Type(printable); }, printable.c_str()},
    {"editing keys",
     [this] {
       Type("abc");
       for (KeySym k : {XK_Left, XK_Left, XK_BackSpace, XK_Delete, XK_End, XK_Tab}) Key(k);
       Type("d");
       Key(XK_Home);
       Type("%");
     },
     "%cd"},
    {"the keypad with Num Lock",
     [this] {
       for (KeySym k :
            {XK_KP_Subtract, XK_KP_1, XK_KP_2, XK_KP_Decimal, XK_KP_5, XK_KP_Multiply, XK_KP_Divide, XK_KP_Add})
         Key(k, true);
     },
     "-12.5*/+"},
    {"Escape cancels",
     [this] {
       Type("x.y");
       Key(XK_Escape);
     },
     nullptr},
  };
  OpenEditor();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    box->mCommitted.clear();
    OpenEntry();
    c.keys();
    if (c.committed) Key(XK_Return);
    Until([this] { return g->GetControlInTextEntry() == nullptr; });
    EXPECT_EQ(g->GetControlInTextEntry(), nullptr);
    EXPECT_EQ(box->mCommitted, c.committed ? std::vector<std::string>{c.committed} : std::vector<std::string>{});
  }
  EXPECT_EQ(gHostErrors, 0);
}

TEST_F(X11TextEntryTest, TheFocusGoesBackWhereTheHostHadIt)
{
  enum class End
  {
    Return,
    Escape,
    ClickOutside,
    EditorCloses,
    HostTakesTheFocus
  };
  enum class Where
  {
    Widget,
    FollowsPointer,
    TopLevel,
    Frame,
    Other
  };
  struct Case
  {
    const char* name;
    Where before;
    int revert;
    bool marked;          // the host's top-level window carries WM_STATE
    bool widgetDestroyed; // while the entry is open
    End end;
    Where after;
  };
  const Case cases[] = {
    {"Return", Where::Widget, RevertToPointerRoot, true, false, End::Return, Where::Widget},
    {"Escape", Where::Widget, RevertToNone, true, false, End::Escape, Where::Widget},
    {"a click outside", Where::Widget, RevertToPointerRoot, true, false, End::ClickOutside, Where::Widget},
    {"the editor closing", Where::Widget, RevertToPointerRoot, true, false, End::EditorCloses, Where::Widget},
    {"focus following the pointer", Where::FollowsPointer, RevertToPointerRoot, true, false, End::Return,
     Where::FollowsPointer},
    {"widget gone, top-level marked", Where::Widget, RevertToPointerRoot, true, true, End::Return, Where::TopLevel},
    {"widget gone, no window manager", Where::Widget, RevertToPointerRoot, false, true, End::Escape, Where::Frame},
    {"the host moves the focus itself", Where::Widget, RevertToPointerRoot, true, false, End::HostTakesTheFocus,
     Where::Other},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    DestroyHost();
    BuildHost();
    if (c.marked) MarkTopLevel();
    const auto window = [&](Where w) -> Window {
      switch (w)
      {
        case Where::Widget: return widget;
        case Where::FollowsPointer: return PointerRoot;
        case Where::TopLevel: return top;
        case Where::Frame: return frame;
        case Where::Other: return other;
      }
      return 0;
    };
    OpenEditor();
    XSetInputFocus(d, window(c.before), c.revert, CurrentTime);
    OpenEntry();
    EXPECT_EQ(Focus(), editor);
    if (c.widgetDestroyed) XDestroyWindow(d, widget);
    switch (c.end)
    {
      case End::Return: Key(XK_Return); break;
      case End::Escape: Key(XK_Escape); break;
      case End::ClickOutside: Click(100, 100); break;
      case End::EditorCloses: mDlg.CloseWindow(); break;
      case End::HostTakesTheFocus: XSetInputFocus(d, other, RevertToParent, CurrentTime); break;
    }
    if (c.end != End::EditorCloses)
    {
      Until([this] { return g->GetControlInTextEntry() == nullptr; });
      EXPECT_EQ(g->GetControlInTextEntry(), nullptr);
    }
    int revert = -1;
    EXPECT_EQ(Focus(&revert), window(c.after));
    if (c.after == c.before && c.before != Where::FollowsPointer)
    {
      EXPECT_EQ(revert, c.revert);
    }
    EXPECT_EQ(gHostErrors, 0);
  }
}

// The editor asks for keys only while its entry, menu or message box holds the keyboard: with
// the host's window focused, the host's shortcuts reach the host before any of them opens and
// after it ended however it ended, and while it is open what is typed steers it, the pointer
// resting on the editor or elsewhere.
TEST_F(X11TextEntryTest, KeysOverTheEditorReachTheHostUnlessTheEditorHoldsTheKeyboard)
{
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) GTEST_SKIP() << "the X server cannot type keys";
  enum class End
  {
    Keys,
    ClickOutside,
    HostTakesTheFocus,
    // The box stays open for its answer; the keys are the host's until it is answered with a
    // click on OK.
    HostTakesTheFocusFromTheBox,
    EditorCloses
  };
  struct Case
  {
    const char* name;
    IRECT opener;
    // Typed for real one batch after another, each once what the last one chose is noted.
    std::vector<std::vector<KeySym>> keys;
    End end;
    std::vector<std::string> chosen;    // by menus and message boxes
    std::vector<std::string> committed; // by the entry
  };
  const Case cases[] = {
    {"an entry ended with Return", kBoxRect, {{XK_o, XK_k, XK_Return}}, End::Keys, {}, {"ok"}},
    {"an entry ended with Escape", kBoxRect, {{XK_o, XK_k, XK_Escape}}, End::Keys, {}, {}},
    {"a menu item chosen with Return", kMenuRect, {{XK_Down, XK_Down, XK_Return}}, End::Keys, {"second"}, {}},
    {"a menu closed with Escape", kMenuRect, {{XK_Down, XK_Escape}}, End::Keys, {"none"}, {}},
    {"a menu closed by a click outside it", kMenuRect, {}, End::ClickOutside, {"none"}, {}},
    {"a menu open as the host takes the focus", kMenuRect, {}, End::HostTakesTheFocus, {"none"}, {}},
    {"a menu open as the editor closes", kMenuRect, {}, End::EditorCloses, {}, {}},
    {"a menu item that opens an entry",
     kMenuRect,
     {{XK_Down, XK_Down, XK_Down, XK_Return}, {XK_o, XK_k, XK_Return}},
     End::Keys,
     {"rename"},
     {"ok"}},
    {"a message box answered with Return", kAskRect, {{XK_Return}}, End::Keys, {"ok"}, {}},
    {"a message box answered with Escape", kAskRect, {{XK_Escape}}, End::Keys, {"cancel"}, {}},
    {"a message box open as the editor closes", kAskRect, {}, End::EditorCloses, {}, {}},
    {"a message box open as the host takes the focus", kAskRect, {}, End::HostTakesTheFocusFromTheBox, {"ok"}, {}},
  };
  // What reached the host's window: "space" or "ctrl+s".
  std::vector<std::string> host;
  const auto hostGot = [&](size_t n) {
    Until([&] {
      for (XEvent e; XCheckWindowEvent(d, top, KeyPressMask, &e);)
      {
        const KeySym sym = XLookupKeysym(&e.xkey, 0);
        if (IsModifierKey(sym)) continue;
        host.push_back(std::string((e.xkey.state & ControlMask) ? "ctrl+" : "") + XKeysymToString(sym));
      }
      return host.size() >= n;
    });
  };
  const std::vector<std::string> shortcuts{"space", "ctrl+s"};
  const auto shortcutsReachTheHost = [&](const char* when) {
    SCOPED_TRACE(when);
    host.clear();
    TypeForReal({XK_space});
    TypeForReal({XK_s}, true);
    hostGot(2);
    EXPECT_EQ(host, shortcuts);
    EXPECT_EQ(Focus(), top);
  };
  const auto holding = [this] {
    return g->GetControlInTextEntry() != nullptr || g->IsPopupMenuOpen() || g->IsMessageBoxOpen();
  };
  // Whether any client (the editor: the test's connection selects nothing there) asks X for the
  // keys typed over the editor's window.
  const auto editorAsksForKeys = [this] {
    XWindowAttributes attrs{};
    XGetWindowAttributes(d, editor, &attrs);
    return (attrs.all_event_masks & KeyPressMask) != 0;
  };
  // Clear of the menu, which opens above its box.
  constexpr int kRestX = 196, kRestY = 116;
  for (bool overEditor : {true, false})
  {
    for (const Case& c : cases)
    {
      SCOPED_TRACE(testing::Message() << c.name << (overEditor ? ", pointer over the editor" : ", pointer elsewhere"));
      DestroyHost();
      BuildHost();
      OpenEditor();
      XSelectInput(d, top, KeyPressMask);
      XSetInputFocus(d, top, RevertToParent, CurrentTime);
      if (overEditor)
        XWarpPointer(d, None, editor, 0, 0, 0, 0, kRestX, kRestY);
      else
        XWarpPointer(d, None, other, 0, 0, 0, 0, 25, 25);
      XSync(d, False);
      box->mCommitted.clear();
      mChosen.clear();
      shortcutsReachTheHost("before it opens");
      Click(static_cast<int>(c.opener.MW()), static_cast<int>(c.opener.MH()));
      Until(holding);
      EXPECT_TRUE(holding());
      EXPECT_EQ(Focus(), editor);
      for (const std::vector<KeySym>& batch : c.keys)
      {
        const size_t noted = mChosen.size() + box->mCommitted.size();
        for (KeySym k : batch) TypeForReal({k});
        Until([&] { return mChosen.size() + box->mCommitted.size() > noted || !holding(); });
      }
      if (c.end == End::ClickOutside) Click(kRestX, kRestY);
      if (c.end == End::HostTakesTheFocus || c.end == End::HostTakesTheFocusFromTheBox)
        XSetInputFocus(d, top, RevertToParent, CurrentTime);
      if (c.end == End::HostTakesTheFocusFromTheBox)
      {
        Until([&] { return !editorAsksForKeys(); });
        shortcutsReachTheHost("while the box waits for its answer");
        ASSERT_TRUE(g->IsMessageBoxOpen());
        const IRECT ok = g->GetMessageBoxControl()->GetButtonRECT(0);
        Click(static_cast<int>(ok.MW()), static_cast<int>(ok.MH()));
      }
      // The editor's controls go with it.
      const std::vector<std::string> committed = box->mCommitted;
      if (c.end == End::EditorCloses)
        mDlg.CloseWindow();
      else
        Until([&] { return !holding(); });
      if (mDlg.GetUI())
      {
        EXPECT_FALSE(holding());
      }
      EXPECT_EQ(mChosen, c.chosen);
      EXPECT_EQ(committed, c.committed);
      shortcutsReachTheHost("after it ended");
    }
  }
  EXPECT_EQ(gHostErrors, 0);
}

// Letters of every keyboard's layout are typed as their characters, also one the font lacks;
// keys that give no character, or a control character, type nothing.
TEST_F(X11TextEntryTest, TheLettersOfEveryKeyboardAreTyped)
{
  struct Case
  {
    KeySym sym;
    const char* committed; // the old text stays selected and is committed when nothing is typed
  };
  const Case cases[] = {
    {XK_ccaron, "\u010d"},   {XK_Cyrillic_zhe, "\u0436"}, {XK_Greek_alpha, "\u03b1"},
    {XK_EuroSign, "\u20ac"}, {XK_hebrew_aleph, "\u05d0"}, {XK_kana_A, "\u30a2"},
    {0x1006F22, "\u6f22"},   {XK_KP_Space, " "},          {XK_Linefeed, "old"},
    {XK_F5, "old"},
  };
  OpenEditor();
  std::vector<KeySym> syms;
  for (const Case& c : cases) syms.push_back(c.sym);
  const SpareKeys keys(d, syms);
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    SCOPED_TRACE(testing::Message() << "key symbol 0x" << std::hex << cases[i].sym);
    ASSERT_NE(keys.Code(i), 0);
    box->mCommitted.clear();
    OpenEntry();
    SendKey(keys.Code(i));
    Key(XK_Return);
    Until([this] { return g->GetControlInTextEntry() == nullptr; });
    EXPECT_EQ(box->mCommitted, std::vector<std::string>{cases[i].committed});
  }
  EXPECT_EQ(gHostErrors, 0);
}
