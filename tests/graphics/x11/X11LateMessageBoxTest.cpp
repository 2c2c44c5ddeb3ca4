// A message box that opens on its own, as an answer the idle tick shows long after the click
// that asked for it, while the user may be typing into another program: it takes the keyboard
// only when the focus is inside the host's window that holds the editor. Skipped without a
// display; CTest runs this suite under xvfb-run.

#include "tests/graphics/x11/X11EditorHost.h"

namespace
{
// Beside the host's frame, another program's top-level window with a window of its own inside,
// both asking for keys.
class X11LateMessageBoxTest : public X11EditorHost
{
protected:
  void SetUp() override
  {
    X11EditorHost::SetUp();
    if (!d) return;
    stranger = XCreateSimpleWindow(d, DefaultRootWindow(d), 450, 0, 300, 300, 0, 0, 0);
    strangerField = XCreateSimpleWindow(d, stranger, 20, 20, 100, 30, 0, 0, 0);
    for (Window w : {stranger, strangerField}) XSelectInput(d, w, KeyPressMask);
    XMapSubwindows(d, stranger);
    XMapWindow(d, stranger);
    XSync(d, False);
  }

  void TearDown() override
  {
    if (d) XDestroyWindow(d, stranger);
    X11EditorHost::TearDown();
  }

  // The keys the other program received until it has n of them (a bound catches a hang).
  std::vector<std::string> StrangerGot(size_t n)
  {
    std::vector<std::string> got;
    Until([&] {
      for (XEvent e; XCheckMaskEvent(d, KeyPressMask, &e);)
        if (e.xkey.window == stranger || e.xkey.window == strangerField)
          got.push_back(XKeysymToString(XLookupKeysym(&e.xkey, 0)));
      return got.size() >= n;
    });
    return got;
  }

  Window stranger = 0, strangerField = 0;
};
} // namespace

// Return and Escape typed for real while the box is open, then a press beside its buttons and
// Return: where the focus stays, who gets the keys, and what answers the box.
TEST_F(X11LateMessageBoxTest, TakesTheKeyboardOnlyFromInsideTheHostsWindow)
{
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) GTEST_SKIP() << "the X server cannot type keys";
  enum class Where
  {
    HostTopLevel,
    HostWidget,
    Stranger,
    StrangerField,
    FollowsPointer
  };
  struct Case
  {
    const char* name;
    Where focus;
    bool pointerOverStranger;
    bool openedByPress; // else on its own, from outside any event of the editor
    bool takes;
  };
  const Case cases[] = {
    {"the focus on the host's top-level window", Where::HostTopLevel, false, false, true},
    {"the focus on a widget of the host", Where::HostWidget, false, false, true},
    {"the focus following the pointer, over the editor", Where::FollowsPointer, false, false, true},
    {"the focus on another program's window", Where::Stranger, false, false, false},
    {"the focus on a window inside another program's", Where::StrangerField, true, false, false},
    {"the focus following the pointer, over another program", Where::FollowsPointer, true, false, false},
    {"the focus on another program's window, the box opened by a press", Where::Stranger, false, true, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    DestroyHost();
    BuildHost();
    MarkTopLevel();
    OpenEditor();
    mChosen.clear();
    const Window before = c.focus == Where::HostTopLevel    ? top
                          : c.focus == Where::HostWidget    ? widget
                          : c.focus == Where::Stranger      ? stranger
                          : c.focus == Where::StrangerField ? strangerField
                                                            : PointerRoot;
    XSetInputFocus(d, before, RevertToParent, CurrentTime);
    if (c.pointerOverStranger)
      XWarpPointer(d, None, strangerField, 0, 0, 0, 0, 10, 10);
    else
      XWarpPointer(d, None, editor, 0, 0, 0, 0, 196, 116);
    XSync(d, False);

    if (c.openedByPress)
      Click(static_cast<int>(kAskRect.MW()), static_cast<int>(kAskRect.MH()));
    else
      g->ShowMessageBox("A newer version is ready.", "Update", kMB_OKCANCEL,
                        [this](EMsgBoxResult r) { mChosen.push_back(r == kOK ? "ok" : "cancel"); });
    Until([this] { return g->IsMessageBoxOpen(); });
    ASSERT_TRUE(g->IsMessageBoxOpen());
    XSync(d, False);
    EXPECT_EQ(Focus(), c.takes ? editor : before);

    if (!c.takes)
    {
      TypeForReal({XK_Return, XK_Escape});
      EXPECT_EQ(StrangerGot(2), (std::vector<std::string>{"Return", "Escape"}));
      g->ProcessPlatformEvents();
      EXPECT_TRUE(g->IsMessageBoxOpen());
      EXPECT_EQ(mChosen, std::vector<std::string>{});
      // The user turns to the box.
      const IRECT boxRect = g->GetMessageBoxControl()->GetBoxRECT();
      Click(static_cast<int>(boxRect.MW()), static_cast<int>(boxRect.T) + 2);
      Until([this] { return Focus() == editor; });
      EXPECT_EQ(Focus(), editor);
    }
    TypeForReal({XK_Return});
    Until([this] { return !g->IsMessageBoxOpen(); });
    EXPECT_FALSE(g->IsMessageBoxOpen());
    EXPECT_EQ(mChosen, std::vector<std::string>{"ok"});
    EXPECT_EQ(Focus(), before);
    EXPECT_EQ(gHostErrors, 0);
  }
}
