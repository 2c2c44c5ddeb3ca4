// The VST3 editor view in a real X server: attached to a window of the test, drawn and read
// back, resized through the test's IPlugFrame, driven by synthesised input, detached.
// Skipped without a display; CTest runs this suite under xvfb-run.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "DemoLayout.h"
#include "core/Quarvel2.h"
#include "editor/EditorLayout.h"
#include "framework/platform/IGraphicsX11.h"
#include "framework/plug/IPlugBase.h"
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/KeyFilter.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "tests/graphics/x11/X11Suite.h"

// Xlib's macros (None, Bool, ...) clash with other headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace Steinberg;

namespace
{
using Log = std::vector<std::string>;

// The host's run loop: what the view registered, and a way to run it.
class TestRunLoop : public Linux::IRunLoop
{
public:
  // Answers for IRunLoop and FUnknown with itself and takes a reference, as a query must. Any
  // other id gets a null pointer and kNoInterface.
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
      *obj = this;
      addRef();
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  // The references are only counted and the object is never deleted. The attach test checks that
  // mRefs is back to 0, which shows the view returned every reference it took.
  uint32 PLUGIN_API addRef() override { return ++mRefs; }
  uint32 PLUGIN_API release() override { return --mRefs; }
  tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
  {
    // The loop holds a reference on each handler for as long as it stays registered.
    handler->addRef();
    mHandlers.push_back({handler, fd});
    return kResultTrue;
  }
  tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
  {
    // Removes only the first matching entry and releases the reference taken at registration. An
    // unknown handler gets kResultFalse.
    for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it)
    {
      if (it->first != handler) continue;
      mHandlers.erase(it);
      handler->release();
      return kResultTrue;
    }
    return kResultFalse;
  }
  tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
  {
    // The interval is recorded, but RunOnce ignores it and fires every timer once per round.
    handler->addRef();
    mTimers.push_back({handler, ms});
    return kResultTrue;
  }
  tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
  {
    for (auto it = mTimers.begin(); it != mTimers.end(); ++it)
    {
      if (it->first != handler) continue;
      mTimers.erase(it);
      handler->release();
      return kResultTrue;
    }
    return kResultFalse;
  }

  // Events waiting on a registered descriptor are handed over, then every timer fires once.
  void RunOnce()
  {
    // Iterates over a copy, because a handler may unregister itself from inside onFDIsSet, and
    // erasing from the live vector would break the loop. Each descriptor gets up to 20 ms to
    // become readable.
    for (auto [handler, fd] : std::vector<std::pair<Linux::IEventHandler*, int>>(mHandlers))
    {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) handler->onFDIsSet(fd);
    }
    // Fires each timer once per call; this is why Run(3) adds exactly three idle calls in the
    // tests.
    for (auto [timer, ms] : std::vector<std::pair<Linux::ITimerHandler*, Linux::TimerInterval>>(mTimers)) timer->onTimer();
  }

  std::vector<std::pair<Linux::IEventHandler*, int>> mHandlers;
  std::vector<std::pair<Linux::ITimerHandler*, Linux::TimerInterval>> mTimers;
  int mRefs = 0;
};

// The host's frame around the view: resizes are recorded and confirmed through onSize.
class TestFrame : public IPlugFrame
{
public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    // A view that asks its frame for IRunLoop reaches the host's loop this way.
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) return mLoop.queryInterface(iid, obj);
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
      *obj = this;
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  // The frame is a plain member of the fixture, so its count stays at 1 and it is never deleted.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* rect) override
  {
    // Records the request and applies it at once through onSize, as a host that accepts every
    // resize would.
    mResizes.push_back(*rect);
    view->onSize(rect);
    return kResultTrue;
  }

  TestRunLoop mLoop;
  std::vector<ViewRect> mResizes;
};

const IPlugConfig& ViewPlugConfig()
{
  // Built once on first use and shared by every ViewPlug. The limits span 100..400 by 60..240, and
  // the largest is twice the 200 x 120 default.
  static const IPlugConfig config = [] {
    IPlugConfig c;
    c.nParams = 4;
    c.channelIOStr = "2-2";
    c.plugWidth = demo::kWidth;
    c.plugHeight = demo::kHeight;
    c.plugMinWidth = 100;
    c.plugMaxWidth = 400;
    c.plugMinHeight = 60;
    c.plugMaxHeight = 240;
    return c;
  }();
  return config;
}

// The plug-in behind the view: the demo layout on the X11 back end.
class ViewPlug : public IPlugBase
{
public:
  ViewPlug(const std::string& resources, Log* log) : IPlugBase(ViewPlugConfig()), mLog(log)
  {
    GetParam(0)->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1);
    GetParam(1)->InitDouble("Unused", 0.0, 0.0, 1.0, 0.01);
    // A default of 0 shows the switch's first frame, which the attach test reads back.
    GetParam(2)->InitEnum("Mode", 0, 4, "", 0, "", "A", "B", "C", "D");
    // A default of 0.5 stands the needle upright.
    GetParam(3)->InitDouble("Needle", 0.5, 0.0, 1.0, 0.001);
    mMakeGraphicsFunc = [this, resources]() {
      // The X11 graphics is made at the demo's size, 60 frames per second and scale 1, and takes
      // its bitmaps from the test's resource folder.
      IGraphics* g = MakeGraphics(*this, demo::kWidth, demo::kHeight, 60, 1.f);
      g->SetResourcePath(resources);
      return g;
    };
    mLayoutFunc = [](IGraphics* g) { demo::Build(g); };
  }
  // Counts idle calls so tests can check that each loop round ran one.
  void OnIdle() override { ++mIdles; }
  void OnParamChange(int paramIdx, EParamSource source, int) override
  {
    mLog->push_back("change " + std::to_string(paramIdx) + " " + std::to_string(static_cast<int>(source)));
  }
  void OnUIOpen() override
  {
    // "open" is logged before the state is restored, so it is always the first entry the attach
    // test sees.
    mLog->push_back("open");
    OnRestoreState();
  }
  void OnUIClose() override { mLog->push_back("close"); }

  int mIdles = 0;

private:
  Log* mLog;
};

// One connection for the whole suite: each round trip on it lets Xvfb finish tearing down a
// connection just closed.
class PlugViewTest : public X11Suite
{
protected:

  void SetUp() override
  {
    mDisplay = sDisplay;
    // Without a display the test is skipped before anything is created, and TearDown then returns
    // early.
    if (!mDisplay) GTEST_SKIP() << "no X display";
    demo::WriteResources(mRes);
    const int screen = DefaultScreen(mDisplay);
    // The host's window is 500 x 300, larger than any editor size the tests reach except the 800 x
    // 480 of the scale test.
    mParent = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, 500, 300, 0, BlackPixel(mDisplay, screen),
                                  WhitePixel(mDisplay, screen));
    XSelectInput(mDisplay, mParent, StructureNotifyMask);
    XMapWindow(mDisplay, mParent);
    // Blocks until the server reports the parent mapped, which StructureNotifyMask makes it send.
    // This guarantees the parent is viewable before any view embeds in it.
    for (XEvent e;;)
    {
      XNextEvent(mDisplay, &e);
      if (e.type == MapNotify) break;
    }
    mPlug = new ViewPlug(mRes.Path(), &mLog);
    mAdapter = new IPlugVST3(mPlug);
  }

  void TearDown() override
  {
    if (!mDisplay) return;
    mAdapter->release();
    XDestroyWindow(mDisplay, mParent);
    // Passing True discards queued events, so the next test starts with an empty event queue on
    // the shared connection.
    XSync(mDisplay, True);
  }

  IPlugView* Attach(float contentScale = 1.f)
  {
    IPlugView* view = mAdapter->createView(Vst::ViewType::kEditor);
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    // The scale is set before attaching so the editor's window is created at the scaled size, for
    // example 400 x 240 at 2.
    if (contentScale != 1.f)
    {
      IPlugViewContentScaleSupport* scale = nullptr;
      EXPECT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scale)), kResultOk);
      scale->setContentScaleFactor(contentScale);
      scale->release();
    }
    view->setFrame(&mFrame);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(mParent), kPlatformTypeX11EmbedWindowID), kResultTrue);
    // Three rounds let the new window map and draw before the test inspects it.
    Run(3);
    return view;
  }

  void Run(int rounds)
  {
    for (int i = 0; i < rounds; ++i)
    {
      // Flushes the requests and waits for the server before polling, so any events it produced
      // are already waiting on the connection.
      XSync(mDisplay, False);
      mFrame.mLoop.RunOnce();
    }
    XSync(mDisplay, False);
  }

  // The windows in the host's window (or in another).
  std::vector<Window> Children(Window of = 0) const
  {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // When of is 0 the host's window is queried. The server allocates the list, and it is freed
    // after copying.
    XQueryTree(mDisplay, of ? of : mParent, &root, &parent, &children, &n);
    std::vector<Window> out(children, children + n);
    if (children) XFree(children);
    return out;
  }

  uint32_t PixelOf(Window w, int x, int y) const
  {
    // Reads one pixel. The mask keeps the 24 colour bits so results compare with 0xRRGGBB values;
    // a failed read returns 0, the same as black.
    XImage* image = XGetImage(mDisplay, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const uint32_t p = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return p;
  }

  void SendButton(Window w, int type, unsigned int button, int x, int y, Time time, unsigned int state = 0)
  {
    // The event is zero-initialised and filled field by field, then sent only to w without
    // propagation. The mask is chosen to match press or release.
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = mDisplay;
    e.xbutton.window = w;
    e.xbutton.root = DefaultRootWindow(mDisplay);
    e.xbutton.time = time;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.state = state;
    e.xbutton.button = button;
    e.xbutton.same_screen = True;
    XSendEvent(mDisplay, w, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    XFlush(mDisplay);
  }

  void Click(Window w, int x, int y, Time time)
  {
    SendButton(w, ButtonPress, Button1, x, y, time);
    // The release comes 50 ms after the press and carries Button1Mask, because the button is still
    // down at that moment.
    SendButton(w, ButtonRelease, Button1, x, y, time + 50, Button1Mask);
    Run(2);
  }

  Display* mDisplay = nullptr;
  Window mParent = 0;
  TestResources mRes;
  Log mLog;
  ViewPlug* mPlug = nullptr;
  IPlugVST3* mAdapter = nullptr;
  TestFrame mFrame;
};

// Drops alpha; the panel colour (30, 60, 90) becomes 0x1E3C5A.
uint32_t Rgb(const IColor& c) { return (static_cast<uint32_t>(c.R) << 16) | (static_cast<uint32_t>(c.G) << 8) | static_cast<uint32_t>(c.B); }
} // namespace

TEST_F(PlugViewTest, AcceptsOnlyTheX11EmbedPlatformType)
{
  IPlugView* view = mAdapter->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  // Refuses both the other platforms' types and near misses such as "X11" and the empty string. A
  // refused attach must leave no child window in the parent.
  for (FIDString type : {kPlatformTypeNSView, kPlatformTypeHWND, "X11", ""})
  {
    EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << type;
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(mParent), type), kResultFalse) << type;
  }
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(view->canResize(), kResultFalse);
  view->release();
  // Only the editor view type is created.
  EXPECT_EQ(mAdapter->createView("other view"), nullptr);
}

TEST_F(PlugViewTest, ASecondViewCannotTakeTheOpenEditor)
{
  IPlugView* first = Attach();
  ASSERT_NE(first, nullptr);
  IPlugView* second = mAdapter->createView(Vst::ViewType::kEditor);
  ASSERT_NE(second, nullptr);
  // The first view owns the open editor, so the second cannot attach. Its removed fails because it
  // never attached.
  EXPECT_EQ(second->attached(reinterpret_cast<void*>(mParent), kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(second->removed(), kResultFalse);
  second->release();
  Run(1);
  // Releasing the refused view must not touch the first view's window or editor.
  EXPECT_EQ(Children().size(), 1u);
  EXPECT_NE(mPlug->GetUI(), nullptr);
  first->removed();
  first->release();
}

TEST_F(PlugViewTest, IsRefusedWhileThePluginHasNoEditor)
{
  mPlug->SetHasUI(false);
  // No view is made while the plug-in reports no editor.
  EXPECT_EQ(mAdapter->createView(Vst::ViewType::kEditor), nullptr);
  mPlug->SetHasUI(true);
  IPlugView* view = mAdapter->createView(Vst::ViewType::kEditor);
  // The view was created while an editor existed, but the check made again at attach time refuses
  // it.
  mPlug->SetHasUI(false);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(mParent), kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_TRUE(Children().empty());
  view->release();
}

TEST_F(PlugViewTest, AttachesDrawsAndDetachesRepeatedlyLeavingNothingBehind)
{
  for (int round = 0; round < 3; ++round)
  {
    SCOPED_TRACE(round);
    IPlugView* view = mAdapter->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    ViewRect size;
    // Before attaching, the view already reports the configured 200 x 120.
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), demo::kWidth);
    EXPECT_EQ(size.getHeight(), demo::kHeight);
    view->setFrame(&mFrame);
    // The log is cleared so that "open" must be the first thing attaching produces.
    mLog.clear();
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(mParent), kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(mLog.front(), "open");
    // One descriptor handler is registered on the host's loop.
    ASSERT_EQ(mFrame.mLoop.mHandlers.size(), 1u);
    // One timer wakes the host's thread for the idle work and the redraw together.
    ASSERT_EQ(mFrame.mLoop.mTimers.size(), 1u);
    EXPECT_EQ(mFrame.mLoop.mTimers[0].second, 20u);

    // Each Run round fires the timer once, so three rounds must give exactly three idle calls.
    const int idles = mPlug->mIdles;
    Run(3);
    EXPECT_EQ(mPlug->mIdles, idles + 3);
    const std::vector<Window> children = Children();
    ASSERT_EQ(children.size(), 1u);
    XWindowAttributes attrs;
    XGetWindowAttributes(mDisplay, children[0], &attrs);
    EXPECT_EQ(attrs.width, demo::kWidth);
    EXPECT_EQ(attrs.height, demo::kHeight);
    EXPECT_EQ(attrs.map_state, IsViewable);
    // The panel, and the switch showing its first state (parameter 2 is 0).
    EXPECT_EQ(PixelOf(children[0], 150, 110), Rgb(demo::kPanel));
    // Point (20, 20) lies inside the switch's (10, 10, 40, 30).
    EXPECT_EQ(PixelOf(children[0], 20, 20), demo::kSwitchColors[0] & 0xFFFFFFu);

    mLog.clear();
    EXPECT_EQ(view->removed(), kResultOk);
    // Detaching logs only "close".
    EXPECT_EQ(mLog, (Log{"close"}));
    XSync(mDisplay, False);
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(mFrame.mLoop.mHandlers.empty());
    EXPECT_TRUE(mFrame.mLoop.mTimers.empty());
    EXPECT_EQ(mPlug->GetUI(), nullptr);
    view->setFrame(nullptr);
    // Once the frame is cleared, every reference the view took on the loop is back, and the view's
    // release then drops the last one.
    EXPECT_EQ(mFrame.mLoop.mRefs, 0);
    EXPECT_EQ(view->release(), 0u);
  }
}

TEST_F(PlugViewTest, FollowsAClickAndTheWheel)
{
  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  const Window w = Children().at(0);
  mLog.clear();
  // A click on the switch steps parameter 2 from 0 to 1, which is a quarter of its four entries.
  // The log shows one change whose source has integer value 3.
  Click(w, 20, 20, 1000);
  EXPECT_EQ(mPlug->GetParam(2)->Value(), 1.0);
  EXPECT_EQ(mLog, (Log{"change 2 3"}));
  EXPECT_EQ(PixelOf(w, 20, 20), demo::kSwitchColors[1] & 0xFFFFFFu);

  // Wheel up over the knob: one notch raises it by 0.01.
  SendButton(w, ButtonPress, Button4, 80, 30, 5000);
  // X reports each wheel notch as a press and release of button 4.
  SendButton(w, ButtonRelease, Button4, 80, 30, 5010);
  Run(2);
  // One notch raises the knob's normalized value from 0.5 to 0.51.
  EXPECT_NEAR(mPlug->GetParam(0)->GetNormalized(), 0.51, 1e-9);

  // Two quick presses on the knob make a double click: back to its default.
  mPlug->GetParam(0)->SetNormalized(0.9);
  // Pushes 0.9 to the knob's control as well, so the knob starts the double click from 0.9.
  mPlug->SendParameterValueFromDelegate(0, 0.9, true);
  Click(w, 80, 30, 8000);
  Click(w, 80, 30, 8200);
  // Two presses 200 ms apart count as a double click, which restores the default of 50.
  EXPECT_NEAR(mPlug->GetParam(0)->Value(), 50.0, 1e-9);
  view->removed();
  view->release();
}

TEST_F(PlugViewTest, DragsAKnobWithThePointerHiddenInPlace)
{
  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  const Window w = Children().at(0);
  // Pressing the knob hides the pointer for the drag.
  SendButton(w, ButtonPress, Button1, 80, 30, 1000);
  Run(1);
  EXPECT_TRUE(mPlug->GetUI()->IsCursorHidden());
  // 20 pixels up over a knob 40 high, gearing 4: an eighth of the range.
  XEvent e{};
  e.xmotion.type = MotionNotify;
  e.xmotion.display = mDisplay;
  e.xmotion.window = w;
  e.xmotion.root = DefaultRootWindow(mDisplay);
  e.xmotion.x = 80;
  // The pointer moves from y = 30 to y = 10, which is 20 pixels up.
  e.xmotion.y = 10;
  e.xmotion.state = Button1Mask;
  e.xmotion.same_screen = True;
  XSendEvent(mDisplay, w, False, PointerMotionMask, &e);
  Run(2);
  // 20 / 40 / 4 = 0.125, so the value goes from 0.5 to 0.625.
  EXPECT_NEAR(mPlug->GetParam(0)->GetNormalized(), 0.625, 1e-9);
  SendButton(w, ButtonRelease, Button1, 80, 30, 1100, Button1Mask);
  Run(1);
  // The release shows the pointer again.
  EXPECT_FALSE(mPlug->GetUI()->IsCursorHidden());
  view->removed();
  view->release();
}

TEST_F(PlugViewTest, ResizesThroughTheHostsFrame)
{
  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  IGraphics* g = mPlug->GetUI();
  ASSERT_NE(g, nullptr);
  // Asks the editor for scale 2. The view must pass that to the host through resizeView instead of
  // resizing on its own.
  g->Resize(demo::kWidth, demo::kHeight, 2.f);
  Run(3);
  ASSERT_EQ(mFrame.mResizes.size(), 1u);
  // 200 x 120 at scale 2 gives 400 x 240, requested exactly once.
  EXPECT_EQ(mFrame.mResizes[0].getWidth(), 400);
  EXPECT_EQ(mFrame.mResizes[0].getHeight(), 240);
  ViewRect size;
  view->getSize(&size);
  EXPECT_EQ(size.getWidth(), 400);
  const Window w = Children().at(0);
  XWindowAttributes attrs;
  XGetWindowAttributes(mDisplay, w, &attrs);
  EXPECT_EQ(attrs.width, 400);
  EXPECT_EQ(attrs.height, 240);
  // The switch now covers twice the pixels.
  EXPECT_EQ(PixelOf(w, 70, 50), demo::kSwitchColors[0] & 0xFFFFFFu);
  // The host's size check gets the editor's own size.
  ViewRect asked(0, 0, 123, 45);
  EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
  // The host's 123 x 45 is replaced with the current 400 x 240.
  EXPECT_EQ(asked.getWidth(), 400);
  view->removed();
  view->release();
}

TEST_F(PlugViewTest, TheContentScaleSetsThePixelSize)
{
  // A content scale of 2 set before attaching doubles both the reported size and the window.
  IPlugView* view = Attach(2.f);
  ASSERT_NE(view, nullptr);
  ViewRect size;
  view->getSize(&size);
  EXPECT_EQ(size.getWidth(), 400);
  EXPECT_EQ(size.getHeight(), 240);
  XWindowAttributes attrs;
  XGetWindowAttributes(mDisplay, Children().at(0), &attrs);
  EXPECT_EQ(attrs.width, 400);
  view->removed();
  view->release();
}

TEST_F(PlugViewTest, HostKeysReachAnOpenTextEntry)
{
  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  const Window w = Children().at(0);
  // Point (50, 90) lies inside the label's (10, 80, 110, 100), so the click opens its text entry.
  Click(w, 50, 90, 1000);
  auto* label = dynamic_cast<demo::Label*>(mPlug->GetUI()->GetControl(5));
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(mPlug->GetUI()->GetControlInTextEntry(), label);
  // Characters arrive as char16 values with no virtual key, and each is accepted while the entry
  // is open.
  for (char16 c : {u'K', u'i', u'c', u'k'}) EXPECT_EQ(view->onKeyDown(c, 0, 0), kResultTrue);
  // Return commits the entry, giving the label's text.
  EXPECT_EQ(view->onKeyDown(0, qv::vst3::kVst3KeyReturn, 0), kResultTrue);
  EXPECT_STREQ(label->GetStr(), "Kick");
  // With no entry open the editor leaves the key to the host.
  EXPECT_EQ(view->onKeyDown(u'x', 0, 0), kResultFalse);

  // Keys typed into the editor's own window while an entry is open.
  Click(w, 50, 90, 5000);
  // Sends key presses straight to the editor's window. Each keysym becomes a keycode, and with
  // state 0 they read as 'q', '2' and Return.
  for (KeySym sym : {static_cast<KeySym>(XK_q), static_cast<KeySym>(XK_2), static_cast<KeySym>(XK_Return)})
  {
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.display = mDisplay;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(mDisplay);
    e.xkey.keycode = XKeysymToKeycode(mDisplay, sym);
    e.xkey.same_screen = True;
    XSendEvent(mDisplay, w, False, KeyPressMask, &e);
  }
  Run(2);
  // Return committed the typed "q2".
  EXPECT_STREQ(label->GetStr(), "q2");

  // The host takes the keyboard back while the entry is open: the entry is cancelled.
  Click(w, 50, 90, 9000);
  ASSERT_EQ(mPlug->GetUI()->GetControlInTextEntry(), label);
  // Moves keyboard focus to the host's window while the entry is open. The entry closes without
  // committing, so the text stays "q2".
  XSetInputFocus(mDisplay, mParent, RevertToParent, CurrentTime);
  Run(2);
  EXPECT_EQ(mPlug->GetUI()->GetControlInTextEntry(), nullptr);
  EXPECT_STREQ(label->GetStr(), "q2");
  view->removed();
  view->release();
}

TEST_F(PlugViewTest, AFileDroppedThroughXdndReachesTheControlUnderIt)
{
  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  const Window target = Children().at(0);
  auto atom = [&](const char* name) { return XInternAtom(mDisplay, name, False); };
  // A 1 x 1 window of the test acts as the drag source and owns the XdndSelection that the view
  // will ask for.
  const Window source = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(mDisplay, source, PropertyChangeMask);
  XSetSelectionOwner(mDisplay, atom("XdndSelection"), source, CurrentTime);
  // Builds a 32-bit client message to the editor's window, with the source window in l[0] and four
  // more data words as given.
  auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(mDisplay, target, False, NoEventMask, &e);
    XFlush(mDisplay);
  };
  int rootX = 0, rootY = 0;
  Window child = 0;
  // The drop point (50, 90) is over the label; XDND carries positions in root coordinates.
  XTranslateCoordinates(mDisplay, target, DefaultRootWindow(mDisplay), 50, 90, &rootX, &rootY, &child);
  // XdndEnter carries protocol version 5 in the top byte of l[1], and l[2] names the first offered
  // type, text/uri-list.
  send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0);
  // XdndPosition packs the root point as x << 16 | y in l[2], with the time in l[3] and the copy
  // action in l[4].
  send("XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime, static_cast<long>(atom("XdndActionCopy")));
  Run(2);
  send("XdndDrop", 0, CurrentTime, 0, 0);
  // Answer the view's request for the data, then let it finish.
  Log replies;
  // Runs up to 20 rounds of the view's loop, answering each SelectionRequest on this connection
  // and recording the names of client messages sent to the source.
  for (int i = 0; i < 20; ++i)
  {
    Run(1);
    while (XPending(mDisplay))
    {
      XEvent e;
      XNextEvent(mDisplay, &e);
      if (e.type == ClientMessage)
      {
        char* name = XGetAtomName(mDisplay, e.xclient.message_type);
        replies.push_back(name);
        XFree(name);
      }
      if (e.type != SelectionRequest) continue;
      const XSelectionRequestEvent& req = e.xselectionrequest;
      const char uri[] = "file:///home/u/My%20Preset.qvs\r\n";
      // Writes the URI list into the property the requestor named, then sends SelectionNotify so
      // it reads the property.
      XChangeProperty(mDisplay, req.requestor, req.property, req.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uri), sizeof uri - 1);
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = req.requestor;
      reply.xselection.selection = req.selection;
      reply.xselection.target = req.target;
      reply.xselection.property = req.property;
      reply.xselection.time = req.time;
      XSendEvent(mDisplay, req.requestor, False, NoEventMask, &reply);
      XFlush(mDisplay);
    }
  }
  auto* label = dynamic_cast<demo::Label*>(mPlug->GetUI()->GetControl(5));
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->GetStr(), "/home/u/My Preset.qvs");
  // The view must have answered the position with XdndStatus and ended the drop with XdndFinished.
  EXPECT_NE(std::find(replies.begin(), replies.end(), "XdndStatus"), replies.end());
  EXPECT_NE(std::find(replies.begin(), replies.end(), "XdndFinished"), replies.end());
  XDestroyWindow(mDisplay, source);
  view->removed();
  view->release();
}

// The product itself in a real window: its editor opens with every control, follows a tone
// through the idle timer the view runs on the host's loop, and detaches cleanly.
TEST_F(PlugViewTest, TheProductEditorFollowsTheAudioInARealWindow)
{
  // The full product gets a 48 kHz rate, 512-sample blocks, reset parameters and state, and two
  // connected input and output channels before its view is created.
  auto* product = new Quarvel2(InstallEditorFunctions);
  auto* adapter = new IPlugVST3(product);
  product->SetSampleRate(48000.0);
  product->SetBlockSize(512);
  product->OnParamReset(kReset);
  product->OnReset();
  product->SetChannelConnections(kInput, 0, 2, true);
  product->SetChannelConnections(kOutput, 0, 2, true);

  IPlugView* view = adapter->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  view->setFrame(&mFrame);
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(mParent), kPlatformTypeX11EmbedWindowID), kResultTrue);
  Run(3);
  ASSERT_NE(product->GetUI(), nullptr);
  // More than 240 controls show that the whole product editor was built, not an empty one.
  EXPECT_GT(product->GetUI()->NControls(), 240);
  EXPECT_TRUE(product->IsUIOpen());

  // The control index is taken from the theme's slot table rather than hard-coded.
  const int needle = product->mThemeControlIdx[0].controlIdx[kSlotNeedleA];
  const double before = product->GetUI()->GetControl(needle)->GetValue();
  std::vector<double> left(512), right(512), outL(512), outR(512);
  double* in[2] = {left.data(), right.data()};
  double* out[2] = {outL.data(), outR.data()};
  for (int block = 0; block < 40; ++block)
  {
    // A sine at 0.13 radians per sample, about 993 Hz at 48 kHz, with amplitude 0.125, about -18
    // dBFS. The phase continues across blocks.
    for (int i = 0; i < 512; ++i) left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = 0.125 * std::sin(0.13 * (block * 512 + i));
    product->ProcessBlock(in, out, 512);
    // One loop round after each block lets the idle timer carry the meter data to the controls. 40
    // blocks cover 20480 samples, about 0.43 s.
    Run(1);
  }
  EXPECT_GT(product->GetUI()->GetControl(needle)->GetValue(), before + 0.1) << "the VU needle rose with the tone";

  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_FALSE(product->IsUIOpen());
  // Detaching takes the timer and the descriptor handler off the host's loop.
  EXPECT_TRUE(mFrame.mLoop.mTimers.empty());
  EXPECT_TRUE(mFrame.mLoop.mHandlers.empty());
  view->release();
  adapter->release();
}

// Hosts that get the window's lifetime wrong: the process survives, the host's own error
// handler stays in place and sees none of the editor's errors, and the editor opens again.
TEST_F(PlugViewTest, AVanishedOrUnknownParentWindowFailsQuietly)
{
  gHostErrors = 0;
  // The host's handler is installed before attaching. It must still be installed at the end and
  // must have seen no errors from the editor.
  const XErrorHandler hostDefault = XSetErrorHandler(&CountHostError);

  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  // The parent disappears under an attached view. Detaching afterwards must still succeed.
  XDestroyWindow(mDisplay, mParent);
  XSync(mDisplay, False);
  Run(2);
  EXPECT_EQ(view->removed(), kResultOk);
  view->release();

  // A window id the server never gave out, and none at all: no window of the editor's own
  // opens on the root instead.
  const auto unknown = reinterpret_cast<void*>(static_cast<uintptr_t>(mParent + 0x100000));
  // Counts top-level windows, so the test can tell if an editor opened on the root instead of in a
  // parent.
  const size_t topLevels = Children(DefaultRootWindow(mDisplay)).size();
  for (void* parent : {unknown, static_cast<void*>(nullptr)})
  {
    SCOPED_TRACE(parent ? "unknown parent" : "no parent");
    view = mAdapter->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&mFrame);
    // Attaching to an unknown or null parent fails, creates no window and registers no timer.
    // removed then fails because nothing is attached.
    EXPECT_EQ(view->attached(parent, kPlatformTypeX11EmbedWindowID), kResultFalse);
    Run(1);
    EXPECT_EQ(Children(DefaultRootWindow(mDisplay)).size(), topLevels);
    EXPECT_TRUE(mFrame.mLoop.mTimers.empty());
    EXPECT_EQ(view->removed(), kResultFalse);
    view->release();
  }

  EXPECT_EQ(gHostErrors, 0);
  EXPECT_EQ(XSetErrorHandler(hostDefault), &CountHostError);

  const int screen = DefaultScreen(mDisplay);
  // A new parent replaces the destroyed one, and TearDown destroys this new window.
  mParent = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, 500, 300, 0, 0, 0);
  XMapWindow(mDisplay, mParent);
  XSync(mDisplay, False);
  view = Attach();
  ASSERT_NE(view, nullptr);
  // After the failures, the same instance attaches normally again.
  EXPECT_EQ(Children().size(), 1u);
  EXPECT_NE(mPlug->GetUI(), nullptr);
  view->removed();
  view->release();
}

// The X server goes away under an open editor: the host keeps running, stops watching the
// dead connection, and the view closes quietly.
TEST_F(PlugViewTest, ALostConnectionDoesNotEndTheHost)
{
  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(mFrame.mLoop.mHandlers.size(), 1u);
  // Shutting down the registered descriptor, the connection's socket, makes it readable at end of
  // file on the next round.
  ASSERT_EQ(shutdown(mFrame.mLoop.mHandlers[0].second, SHUT_RDWR), 0);
  Run(3);
  // The view notices the dead connection and unregisters its handler.
  EXPECT_TRUE(mFrame.mLoop.mHandlers.empty());
  mPlug->GetUI()->SetAllControlsDirty();
  // A redraw request after the loss still runs without ending the process.
  Run(2);
  EXPECT_EQ(view->removed(), kResultOk);
  view->release();
}

// Content scales no drawing surface could follow: refused, or held to the editor's limits;
// the instance keeps its editor.
TEST_F(PlugViewTest, AnAbsurdContentScaleLeavesTheEditorUsable)
{
  IPlugView* view = mAdapter->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  IPlugViewContentScaleSupport* scale = nullptr;
  ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scale)), kResultOk);
  // Infinity, NaN, negative and zero factors are all refused.
  for (float factor : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -1.f, 0.f})
    EXPECT_EQ(scale->setContentScaleFactor(factor), kResultFalse) << factor;
  // A factor of 40 is accepted but held to 4, so the view reports 800 x 480.
  scale->setContentScaleFactor(40.f);
  ViewRect size;
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), demo::kWidth * 4) << "held to the editor's largest scale";
  EXPECT_EQ(size.getHeight(), demo::kHeight * 4);
  view->setFrame(&mFrame);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(mParent), kPlatformTypeX11EmbedWindowID), kResultTrue);
  view->removed();
  scale->release();
  view->release();

  // A fresh view at scale 1 reports 200 x 120 again, so the large factor does not carry over to
  // later views.
  view = Attach(1.f);
  ASSERT_NE(view, nullptr);
  view->getSize(&size);
  EXPECT_EQ(size.getWidth(), demo::kWidth);
  EXPECT_NE(mPlug->GetUI(), nullptr);
  view->removed();
  view->release();
}

// A file dialog of the attached editor stays above the host's window, runs beside the host's
// loop, and ends with the editor.
TEST_F(PlugViewTest, AFileDialogBelongsToTheHostsWindowAndEndsWithTheEditor)
{
  // A second temporary folder serves as a directory of programs.
  TestResources bin;
  const std::string log = bin.Path() + "/args";
  // The script writes its pid to args.pid and its arguments one per line to args.tmp. It then
  // renames the file to args, so the file appears complete all at once, and sleeps 30 seconds so
  // only the editor can end it.
  std::ofstream(bin.Path() + "/zenity") << "#!/bin/sh\n"
                                           "echo $$ > \"" + log + ".pid\"\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + log + ".tmp\"\n"
                                           "mv \"" + log + ".tmp\" \"" + log + "\"\n"
                                           "sleep 30\n";
  chmod((bin.Path() + "/zenity").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Puts the folder first on PATH so the file request runs the script; PATH is restored right
  // after the request.
  setenv("PATH", (bin.Path() + ":/usr/bin:/bin").c_str(), 1);

  IPlugView* view = Attach();
  ASSERT_NE(view, nullptr);
  std::string file;
  std::string folder = "/start";
  int answers = 0;
  mPlug->GetUI()->PromptForFile(file, folder, EFileAction::Save, "qvs",
                                [&](const std::string&, const std::string&) { ++answers; });
  setenv("PATH", oldPath.c_str(), 1);
  // Polls until the arguments file exists. Each round can wait up to 20 ms on the descriptor, and
  // the loop gives up after 500 rounds.
  for (int i = 0; i < 500 && access(log.c_str(), F_OK) != 0; ++i) Run(1);
  std::ifstream in(log);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  // The dialog is attached to the host's window by its id, and a save request asks to confirm
  // overwriting.
  EXPECT_NE(std::find(args.begin(), args.end(), "--attach=" + std::to_string(mParent)), args.end());
  EXPECT_NE(std::find(args.begin(), args.end(), "--confirm-overwrite"), args.end());
  const int idles = mPlug->mIdles;
  Run(3);
  // Idle calls continue while the dialog runs, so the request does not block the host's loop.
  EXPECT_EQ(mPlug->mIdles, idles + 3);

  pid_t pid = 0;
  std::ifstream(log + ".pid") >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(view->removed(), kResultOk);
  // Signal 0 only checks that the process exists. The script must be ended and reaped by
  // detaching, without calling the completion callback.
  EXPECT_NE(kill(pid, 0), 0) << "ended and collected";
  EXPECT_EQ(answers, 0);
  view->release();
}
