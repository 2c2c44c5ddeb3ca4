// Typing into the editor's text entry in a real X server: keys sent to the editor's window as
// the server's own key codes go through the back end's key translation into the entry; the
// keyboard focus the entry, a menu or a message box borrows goes back where the host had it.
// Skipped without a display; CTest runs this suite under xvfb-run.

#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/platform/IGraphicsX11.h"
#include "tests/graphics/x11/X11Suite.h"

// Xlib's macros (None, Bool, ...) clash with other headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
const IRECT kBoxRect(10, 10, 190, 40);

// A box that opens an entry on "old" when pressed and keeps what each entry committed.
class EntryBox : public IControl
{
public:
  EntryBox() : IControl(kBoxRect)
  {
    mText = IText(12.f, COLOR_WHITE, "Test");
    SetTextEntryLength(128);
  }
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->CreateTextEntry(*this, mText, mRECT, "old", 0); }
  void OnTextEntryCompletion(const char* str, int) override { mCommitted.push_back(str); }
  void Draw(IGraphics&) override {}

  std::vector<std::string> mCommitted;
};

const IRECT kAskRect(10, 50, 190, 80);
const IRECT kMenuRect(10, 96, 60, 116);

// A box that opens a menu when pressed and notes the item chosen ("none": dismissed). The menu
// opens above it, clear of the press, so that no item is highlighted before the keys move. Its
// last item renames: it opens the entry box's text entry.
class MenuBox : public IControl
{
public:
  MenuBox(EntryBox& entry, std::vector<std::string>& chosen) : IControl(kMenuRect), mEntry(entry), mChosen(chosen)
  {
    for (const char* item : {"first", "second", "rename"}) mMenu.AddItem(item);
  }
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->CreatePopupMenu(*this, mMenu, mRECT); }
  void OnPopupMenuSelection(IPopupMenu* pChosenIn, int) override
  {
    const std::string item = pChosenIn ? pChosenIn->GetChosenItem()->GetText() : "none";
    mChosen.push_back(item);
    if (item == "rename") GetUI()->CreateTextEntry(mEntry, mEntry.GetText(), mEntry.GetRECT(), "old", 0);
  }
  void Draw(IGraphics&) override {}

private:
  IPopupMenu mMenu;
  EntryBox& mEntry;
  std::vector<std::string>& mChosen;
};

// A box that asks OK or Cancel in a message box when pressed and notes the answer.
class AskBox : public IControl
{
public:
  explicit AskBox(std::vector<std::string>& answers) : IControl(kAskRect), mAnswers(answers) {}
  void OnMouseDown(float, float, const IMouseMod&) override
  {
    GetUI()->ShowMessageBox("Go on?", "Question", kMB_OKCANCEL,
                            [this](EMsgBoxResult r) { mAnswers.push_back(r == kOK ? "ok" : "cancel"); });
  }
  void Draw(IGraphics&) override {}

private:
  std::vector<std::string>& mAnswers;
};

// The host's windows: a window manager's frame on the root, the host's top-level window in it
// (marked with WM_STATE as a window manager marks its clients' when asked), and in that the
// window the editor is embedded into and two widgets of the host.
class X11TextEntryTest : public X11Suite
{
protected:
  void SetUp() override
  {
    d = sDisplay;
    if (!d) GTEST_SKIP() << "no X display";
    gHostErrors = 0;
    mHostHandler = XSetErrorHandler(&CountHostError);
    mRes.CopyFont("TestSans.ttf");
    BuildHost();
  }

  void TearDown() override
  {
    if (!d) return;
    DestroyHost();
    XSetErrorHandler(mHostHandler);
  }

  void BuildHost()
  {
    frame = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 400, 300, 0, 0, 0);
    top = XCreateSimpleWindow(d, frame, 0, 20, 400, 280, 0, 0, 0);
    container = XCreateSimpleWindow(d, top, 0, 0, 200, 120, 0, 0, 0);
    widget = XCreateSimpleWindow(d, top, 250, 0, 50, 50, 0, 0, 0);
    other = XCreateSimpleWindow(d, top, 250, 100, 50, 50, 0, 0, 0);
    XMapSubwindows(d, top);
    XMapSubwindows(d, frame);
    XMapWindow(d, frame);
    XSync(d, False);
  }

  void DestroyHost()
  {
    if (mDlg.GetUI()) mDlg.CloseWindow();
    XDestroyWindow(d, frame);
    XSync(d, False);
  }

  void MarkTopLevel()
  {
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const long state[2] = {NormalState, 0};
    XChangeProperty(d, top, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state), 2);
    XSync(d, False);
  }

  void OpenEditor()
  {
    const std::string path = mRes.Path();
    mDlg.mMakeGraphicsFunc = [this, path]() {
      auto* g = new IGraphicsX11(mDlg, 200, 120);
      g->SetResourcePath(path);
      return g;
    };
    mDlg.mLayoutFunc = [this](IGraphics* g) {
      g->LoadFont("Test", "TestSans.ttf");
      g->AttachTextEntryControl();
      g->AttachPanelBackground(COLOR_BLACK);
      box = new EntryBox;
      g->AttachControl(box);
      g->AttachControl(new MenuBox(*box, mChosen));
      g->AttachControl(new AskBox(mChosen));
    };
    ASSERT_NE(mDlg.OpenWindow(reinterpret_cast<void*>(container)), nullptr);
    g = static_cast<IGraphicsX11*>(mDlg.GetUI());
    editor = g->GetWindowID();
  }

  // Hands the editor what reached its connection until done() holds (a bound catches a hang).
  void Until(const std::function<bool()>& done, int maxRounds = 250)
  {
    XSync(d, False);
    for (int i = 0; i < maxRounds && !done(); ++i)
    {
      // With the editor closed only the host's own events are waited for.
      pollfd p{mDlg.GetUI() ? g->GetEventFD() : -1, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) g->ProcessPlatformEvents();
    }
  }

  void Send(int type, long mask, const std::function<void(XEvent&)>& fill)
  {
    XEvent e{};
    e.type = type;
    e.xany.display = d;
    e.xany.window = editor;
    fill(e);
    XSendEvent(d, editor, False, mask, &e);
  }

  void Click(int x, int y)
  {
    for (int type : {ButtonPress, ButtonRelease})
    {
      Send(type, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, [&](XEvent& e) {
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.time = mTime += 1000;
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        e.xbutton.same_screen = True;
      });
    }
  }

  void OpenEntry()
  {
    Click(50, 25);
    Until([this] { return g->GetControlInTextEntry() == box; });
    ASSERT_EQ(g->GetControlInTextEntry(), box);
  }

  // A key as the server sends it: its key code, with Shift when the symbol is the key's
  // second, or with Num Lock (a keypad key's second symbol).
  void Key(KeySym sym, bool numLock = false)
  {
    const KeyCode code = XKeysymToKeycode(d, sym);
    ASSERT_NE(code, 0) << "no key for symbol " << sym;
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(d, code, 1, &perCode);
    const bool shifted = perCode > 1 && syms[0] != sym && syms[1] == sym;
    XFree(syms);
    SendKey(code, numLock ? NumLockMask() : shifted ? ShiftMask : 0);
  }

  void SendKey(KeyCode code, unsigned int state = 0)
  {
    for (int type : {KeyPress, KeyRelease})
    {
      Send(type, type == KeyPress ? KeyPressMask : KeyReleaseMask, [&](XEvent& e) {
        e.xkey.root = DefaultRootWindow(d);
        e.xkey.time = ++mTime;
        e.xkey.keycode = code;
        e.xkey.state = state;
        e.xkey.same_screen = True;
      });
    }
  }

  // Keys really typed: the server delivers each where the focus and the windows' wishes send
  // it. Each symbol is pressed with the Control key when ctrl holds.
  void TypeForReal(std::initializer_list<KeySym> syms, bool ctrl = false)
  {
    const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
    if (ctrl) XTestFakeKeyEvent(d, control, True, CurrentTime);
    for (KeySym sym : syms)
    {
      const KeyCode code = XKeysymToKeycode(d, sym);
      ASSERT_NE(code, 0) << "no key for symbol " << sym;
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
    }
    if (ctrl) XTestFakeKeyEvent(d, control, False, CurrentTime);
    XSync(d, False);
  }

  // Printable ASCII characters are their own key symbols.
  void Type(const std::string& text)
  {
    for (char c : text) Key(static_cast<KeySym>(static_cast<unsigned char>(c)));
  }

  // The modifier bit the server gives the Num Lock key.
  unsigned int NumLockMask() const
  {
    const KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(d);
    unsigned int mask = 0;
    for (int m = 0; m < 8; ++m)
      for (int k = 0; k < map->max_keypermod; ++k)
        if (numLock != 0 && map->modifiermap[m * map->max_keypermod + k] == numLock) mask = 1u << m;
    XFreeModifiermap(map);
    return mask;
  }

  Window Focus(int* revert = nullptr) const
  {
    Window focus = 0;
    int mode = 0;
    XGetInputFocus(d, &focus, &mode);
    if (revert) *revert = mode;
    return focus;
  }

  Display* d = nullptr;
  XErrorHandler mHostHandler = nullptr;
  Window frame = 0, top = 0, container = 0, widget = 0, other = 0;
  Window editor = 0;
  TestDelegate mDlg;
  TestResources mRes;
  IGraphicsX11* g = nullptr;
  EntryBox* box = nullptr;
  // What the editor's menus and message boxes answered.
  std::vector<std::string> mChosen;
  Time mTime = 1000;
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
