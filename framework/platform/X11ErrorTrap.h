#pragma once

#include <X11/Xlib.h>

// While it lives, X protocol errors on the display are ignored instead of ending the process
// (Xlib's default). For requests on windows that another client may have destroyed: the
// host's former focus window, a drag source. Main thread only; the host's handler is put
// back afterwards.
class X11ErrorTrap
{
public:
  explicit X11ErrorTrap(Display* display) : mDisplay(display)
  {
    XSync(mDisplay, False);
    mPrevious = XSetErrorHandler(&Ignore);
  }
  ~X11ErrorTrap()
  {
    XSync(mDisplay, False);
    XSetErrorHandler(mPrevious);
  }
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }

  Display* mDisplay;
  XErrorHandler mPrevious = nullptr;
};
