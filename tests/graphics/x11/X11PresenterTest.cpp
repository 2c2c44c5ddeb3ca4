// The back buffer's way into a window of a real X server: what a present puts there, and
// where the errors of requests that nobody waits for end up. Skipped without a display;
// CTest runs this suite under xvfb-run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/platform/X11ErrorTrap.h"
#include "framework/platform/X11Presenter.h"
#include "tests/graphics/x11/X11Suite.h"

// Xlib's macros (None, Bool, ...) clash with other headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
constexpr int kW = 160;
constexpr int kH = 120;
// The window's own colour before any present: no pixel of the back buffer has it.
constexpr uint32_t kUnpainted = 0x000000u;

uint32_t BufferPixel(int x, int y) { return 0x010101u + static_cast<uint32_t>((x * 7 + y * 131) % 0xFFF0) * 0x101u; }

class X11PresenterTest : public X11Suite
{
protected:

  void SetUp() override
  {
    mDisplay = sDisplay;
    if (!mDisplay) GTEST_SKIP() << "no X display";
    const int screen = DefaultScreen(mDisplay);
    mVisual = DefaultVisual(mDisplay, screen);
    mDepth = DefaultDepth(mDisplay, screen);
    if (mVisual->red_mask != 0xFF0000 || ImageByteOrder(mDisplay) != LSBFirst) GTEST_SKIP() << "not a 24-bit display";
    mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, kW, kH, 0, 0, kUnpainted);
    XSelectInput(mDisplay, mWindow, StructureNotifyMask);
    XMapWindow(mDisplay, mWindow);
    for (XEvent e;;)
    {
      XNextEvent(mDisplay, &e);
      if (e.type == MapNotify) break;
    }
    int stride = 0;
    {
      X11ErrorTrap trap(mDisplay);
      mPixels = mPresenter.Create(mDisplay, mWindow, mVisual, mDepth, kW, kH, &stride);
    }
    ASSERT_NE(mPixels, nullptr);
    ASSERT_EQ(stride, kW * 4);
    for (int y = 0; y < kH; ++y)
    {
      for (int x = 0; x < kW; ++x)
      {
        const uint32_t p = BufferPixel(x, y);
        std::memcpy(mPixels + (y * kW + x) * 4, &p, 4);
      }
    }
  }

  void TearDown() override
  {
    if (!mDisplay) return;
    X11ErrorTrap trap(mDisplay);
    mPresenter.Destroy();
    if (mWindow) XDestroyWindow(mDisplay, mWindow);
  }

  // The window's pixels, read once every request made so far has been handled.
  std::vector<uint32_t> WindowPixels()
  {
    XSync(mDisplay, False);
    XImage* image = XGetImage(mDisplay, mWindow, 0, 0, kW, kH, AllPlanes, ZPixmap);
    std::vector<uint32_t> out(static_cast<size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out[static_cast<size_t>(y * kW + x)] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return out;
  }

  Display* mDisplay = nullptr;
  Visual* mVisual = nullptr;
  int mDepth = 0;
  Window mWindow = 0;
  X11Presenter mPresenter;
  unsigned char* mPixels = nullptr;
};

bool Inside(const std::vector<IRECT>& areas, int x, int y)
{
  for (const IRECT& a : areas)
    if (static_cast<float>(x) >= a.L && static_cast<float>(x) < a.R && static_cast<float>(y) >= a.T && static_cast<float>(y) < a.B)
      return true;
  return false;
}
} // namespace

// Whatever rectangles the areas are joined into, every pixel of an area shows the back buffer
// at its own place, and the rest of the window shows either what it showed or the buffer.
TEST_F(X11PresenterTest, PutsEveryAreaAsTheBackBufferHoldsIt)
{
  std::vector<IRECT> needleStrips;
  for (int i = 0; i < 12; ++i) needleStrips.push_back(IRECT::MakeXYWH(20.f + 6.f * i, 10.f + 8.f * i, 12.f, 9.f));
  const struct
  {
    const char* name;
    std::vector<IRECT> areas;
  } kCases[] = {
    {"one area", {IRECT(5.f, 7.f, 41.f, 30.f)}},
    {"strips along a turned needle", needleStrips},
    {"far apart corners", {IRECT(0.f, 0.f, 9.f, 9.f), IRECT(151.f, 111.f, 160.f, 120.f)}},
    {"overlapping", {IRECT(30.f, 30.f, 80.f, 60.f), IRECT(60.f, 50.f, 100.f, 90.f), IRECT(70.f, 40.f, 75.f, 45.f)}},
    {"beyond the edges", {IRECT(-20.f, -5.f, 15.f, 12.f), IRECT(140.f, 100.f, 400.f, 300.f)}},
  };
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    {
      // A blank window for each case.
      X11ErrorTrap trap(mDisplay);
      XClearWindow(mDisplay, mWindow);
    }
    mPresenter.Present(c.areas);
    const std::vector<uint32_t> shown = WindowPixels();
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
    {
      for (int x = 0; x < kW; ++x)
      {
        const uint32_t p = shown[static_cast<size_t>(y * kW + x)];
        const bool ok = Inside(c.areas, x, y) ? p == BufferPixel(x, y) : (p == kUnpainted || p == BufferPixel(x, y));
        if (!ok && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << p;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A present waits for no answer, so the error of a put into a window the host destroyed comes
// later: it reaches neither the host's handler nor the Failed() of the trap that reads it,
// and a trap's own failures still count.
TEST_F(X11PresenterTest, ErrorsOfAPresentArriveLaterWithoutReachingTheHost)
{
  gHostErrors = 0;
  const XErrorHandler hostHandler = XSetErrorHandler(&CountHostError);
  XDestroyWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
  mWindow = 0;

  mPresenter.Present({IRECT(0.f, 0.f, 50.f, 50.f), IRECT(100.f, 100.f, 120.f, 110.f)});
  {
    X11ErrorTrap trap(mDisplay);
    const Pixmap pixmap = XCreatePixmap(mDisplay, RootWindow(mDisplay, DefaultScreen(mDisplay)), 4, 4,
                                        static_cast<unsigned>(mDepth));
    XFreePixmap(mDisplay, pixmap);
    EXPECT_FALSE(trap.Failed()) << "the put's error counted for a later trap";
    XFreePixmap(mDisplay, pixmap);
    EXPECT_TRUE(trap.Failed()) << "the trap's own error went unnoticed";
  }
  mPresenter.Present({IRECT(0.f, 0.f, 10.f, 10.f)});
  {
    X11ErrorTrap trap(mDisplay);
    mPresenter.Destroy();
  }
  EXPECT_EQ(gHostErrors, 0);
  EXPECT_EQ(XSetErrorHandler(hostHandler), &CountHostError);
}
