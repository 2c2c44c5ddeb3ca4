// Which control gets which mouse event.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

namespace
{
// Replays scripted mouse events against a headless editor and compares what each probe control
// logs with the expected strings. The editor holds two probes, a at (0,0,100,100) and b at
// (50,50,150,150), and each case's Setup changes b or adds an empty control before any event.
// RunCase builds a fresh editor per case, sends each Ev to the matching IGraphics handler and
// filters hover lines from press-led cases. The last two tests check the delegate's own log of
// gesture begins and ends instead.
struct Ev
{
  char type; // D press, U release, M move with the button held, O move without, X leave, W wheel
  float x, y;
  // Press time, read only for 'D' events; the double-click cases set it and the others leave it at
  // 0.
  double t;
  IMouseMod mod;
};

// The default IMouseMod(true) is logged by the probes as "down L".
Ev Down(float x, float y, double t = 0.0, IMouseMod mod = IMouseMod(true)) { return {'D', x, y, t, mod}; }
Ev Up(float x, float y) { return {'U', x, y, 0.0, IMouseMod(true)}; }
Ev Drag(float x, float y) { return {'M', x, y, 0.0, IMouseMod(true)}; }
Ev Over(float x, float y) { return {'O', x, y, 0.0, IMouseMod()}; }
Ev Leave() { return {'X', 0.f, 0.f, 0.0, IMouseMod()}; }
Ev Wheel(float x, float y) { return {'W', x, y, 0.0, IMouseMod()}; }

// Each value changes one thing before the events arrive. kEmptyOnTop attaches a third probe with
// an empty IRECT after b, so it is last in the list yet never hit.
enum Setup
{
  kPlain,
  kBHidden,
  kBIgnoresMouse,
  kBDisabled,
  kBDblAsSingle,
  kEmptyOnTop
};

struct Case
{
  const char* name;
  Setup setup;
  std::vector<Ev> events;
  std::vector<std::string> expected;
};

void RunCase(const Case& c)
{
  TestDelegate dlg;
  TestResources res;
  std::vector<std::string> log;
  // a is attached before b, so at a point in both, such as (75,75), the later control b is the one
  // expected to receive the event.
  HeadlessEditor editor(dlg, res, 200, 200, 1.f, [&](IGraphics* g) {
    g->EnableMouseOver(true);
    auto* a = new ProbeControl(IRECT(0, 0, 100, 100), COLOR_WHITE, &log, "a");
    auto* b = new ProbeControl(IRECT(50, 50, 150, 150), COLOR_GRAY, &log, "b");
    g->AttachControl(a);
    g->AttachControl(b);
    if (c.setup == kBHidden) b->Hide(true);
    if (c.setup == kBIgnoresMouse) b->SetIgnoreMouse(true);
    if (c.setup == kBDisabled) b->SetDisabled(true);
    if (c.setup == kBDblAsSingle) b->SetDblAsSingleClick(true);
    if (c.setup == kEmptyOnTop) g->AttachControl(new ProbeControl(IRECT(), COLOR_WHITE, &log, "empty"));
  });
  IGraphics& g = editor.G();
  // Starts at the origin, so a drag sent first gets its position as its delta: Drag(20,20) yields
  // dx = dy = 20.
  float lastX = 0.f, lastY = 0.f;
  for (const Ev& e : c.events)
  {
    switch (e.type)
    {
      case 'D': g.OnMouseDown(e.x, e.y, e.mod, e.t); break;
      case 'U': g.OnMouseUp(e.x, e.y, e.mod); break;
      case 'M': g.OnMouseDrag(e.x, e.y, e.x - lastX, e.y - lastY, e.mod); break;
      case 'O': g.OnMouseOver(e.x, e.y, e.mod); break;
      case 'X': g.OnMouseOut(); break;
      case 'W': g.OnMouseWheel(e.x, e.y, e.mod, 1.f); break;
    }
    // Updated after every event type, including Leave, which carries (0,0), so a drag after a
    // leave is measured from the origin.
    lastX = e.x;
    lastY = e.y;
  }
  // Hover events that follow a release are not what these cases look at.
  std::vector<std::string> got;
  // Hover lines are dropped only when the case starts with a press, so the hover cases, which
  // start with Over, keep them.
  for (const std::string& s : log)
    if (c.events.front().type != 'D' || (s.find(" over") == std::string::npos && s.find(" out") == std::string::npos))
      got.push_back(s);
  EXPECT_EQ(got, c.expected) << c.name;
}
} // namespace

TEST(MouseRouting, TheLastVisibleControlThatTakesTheMouseGetsIt)
{
  const Case cases[] = {
    {"overlap: the later control", kPlain, {Down(75, 75), Up(75, 75)}, {"b down L", "b up"}},
    {"a hidden control is passed over", kBHidden, {Down(75, 75), Up(75, 75)}, {"a down L", "a up"}},
    {"a control ignoring the mouse is passed over", kBIgnoresMouse, {Down(75, 75), Up(75, 75)}, {"a down L", "a up"}},
    {"a disabled control is passed over", kBDisabled, {Down(75, 75), Up(75, 75)}, {"a down L", "a up"}},
    {"an empty rectangle is never hit", kEmptyOnTop, {Down(0, 0), Up(0, 0)}, {"a down L", "a up"}},
    {"outside every control", kPlain, {Down(180, 20), Up(180, 20)}, {}},
    {"modifiers and the right button", kPlain, {Down(20, 20, 0.0, IMouseMod(false, true, false, true, false)), Up(20, 20)},
     {"a down RC", "a up"}},
  };
  for (const Case& c : cases) RunCase(c);
}

// "release outside" expects a to get both drags and the release even at (190,190). "no press, no
// drag" expects a drag with no prior press to reach no control.
TEST(MouseRouting, DragsAndTheReleaseGoToThePressedControl)
{
  const Case cases[] = {
    {"release outside", kPlain, {Down(20, 20), Drag(120, 120), Drag(190, 190), Up(190, 190)},
     {"a down L", "a drag", "a drag", "a up"}},
    {"no press, no drag", kPlain, {Drag(20, 20), Up(20, 20)}, {}},
  };
  for (const Case& c : cases) RunCase(c);
}

// Thresholds show only through cases: 300 ms and about two points apart is a double click, 500 ms
// or 20 points apart is not. The third press, 200 ms after the double click, counts as a new
// press.
TEST(MouseRouting, TwoQuickPressesMakeADoubleClick)
{
  const Case cases[] = {
    {"quick and close", kPlain, {Down(20, 20, 1000), Up(20, 20), Down(22, 21, 1300), Up(22, 21)},
     {"a down L", "a up", "a dbl", "a up"}},
    {"too slow", kPlain, {Down(20, 20, 1000), Up(20, 20), Down(20, 20, 1500), Up(20, 20)},
     {"a down L", "a up", "a down L", "a up"}},
    {"too far apart", kPlain, {Down(20, 20, 1000), Up(20, 20), Down(40, 20, 1100), Up(40, 20)},
     {"a down L", "a up", "a down L", "a up"}},
    {"a third press starts anew", kPlain,
     {Down(20, 20, 1000), Up(20, 20), Down(20, 20, 1200), Up(20, 20), Down(20, 20, 1400), Up(20, 20)},
     {"a down L", "a up", "a dbl", "a up", "a down L", "a up"}},
    {"delivered as a press when the control asks", kBDblAsSingle,
     {Down(120, 120, 1000), Up(120, 120), Down(120, 120, 1100), Up(120, 120)},
     {"b down L", "b up", "b down L", "b up"}},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(MouseRouting, WheelAndHoverGoToTheControlUnderThePointer)
{
  const Case cases[] = {
    {"wheel over both", kPlain, {Wheel(75, 75)}, {"b wheel 1"}},
    {"wheel with the upper one hidden", kBHidden, {Wheel(75, 75)}, {"a wheel 1"}},
    {"hover moves from control to control", kPlain, {Over(20, 20), Over(30, 30), Over(75, 75), Over(190, 190)},
     {"a over", "a out", "b over", "b out"}},
    {"leaving the editor", kPlain, {Over(20, 20), Leave()}, {"a over", "a out"}},
  };
  for (const Case& c : cases) RunCase(c);
}

// "bound" is tied to parameter 3 and "free" to none. A press-to-release gesture logs one begin/end
// pair even when the release lands on "free". A wheel notch logs a pair of its own. A click on
// "free", timed far from the earlier press, and a wheel notch over it log nothing.
TEST(MouseRouting, TellsTheHostOfOneEditPerGestureOfABoundControl)
{
  TestDelegate dlg;
  TestResources res;
  std::vector<std::string> log;
  HeadlessEditor editor(dlg, res, 200, 200, 1.f, [&](IGraphics* g) {
    g->AttachControl(new ProbeControl(IRECT(0, 0, 100, 100), COLOR_WHITE, &log, "bound", 3));
    g->AttachControl(new ProbeControl(IRECT(100, 0, 200, 100), COLOR_WHITE, &log, "free"));
  });
  IGraphics& g = editor.G();
  // Cleared so that only the events sent below are compared.
  dlg.mLog.clear();
  g.OnMouseDown(10, 10, IMouseMod(true), 0.0);
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"begin 3"}));
  g.OnMouseDrag(30, 30, 20, 20, IMouseMod(true));
  g.OnMouseUp(150, 10, IMouseMod(true));
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"begin 3", "end 3"}));
  g.OnMouseWheel(10, 10, IMouseMod(), -1.f);
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"begin 3", "end 3", "begin 3", "end 3"}));
  dlg.mLog.clear();
  editor.Click(150, 10, 5000.0);
  g.OnMouseWheel(150, 10, IMouseMod(), 1.f);
  EXPECT_TRUE(dlg.mLog.empty());
}

// Destroying the editor mid-gesture must log "close" before "end 2".
TEST(MouseRouting, ClosingTheEditorEndsAGestureInProgress)
{
  TestDelegate dlg;
  TestResources res;
  std::vector<std::string> log;
  auto editor = std::make_unique<HeadlessEditor>(dlg, res, 200, 200, 1.f, [&](IGraphics* g) {
    g->AttachControl(new ProbeControl(IRECT(0, 0, 100, 100), COLOR_WHITE, &log, "bound", 2));
  });
  editor->G().OnMouseDown(10, 10, IMouseMod(true), 0.0);
  dlg.mLog.clear();
  editor.reset();
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"close", "end 2"}));
}
