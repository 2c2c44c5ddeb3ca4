#pragma once

// An editor inside a host's windows in a real X server, for the suites that type into it and
// watch where the keyboard focus goes: the host's windows, the editor with a text entry, a menu
// and a question, and the ways the user and the server reach it.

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
class X11EditorHost : public X11Suite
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
