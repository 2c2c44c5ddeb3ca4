#pragma once

#include <X11/Xlib.h>

// While it lives, X protocol errors and a lost connection on its display are kept from the
// process's handlers (Xlib's defaults end the process, and so may a host's own): an error is
// counted for Failed(), a lost connection is left to the display's exit handler
// (WatchConnectionLoss). Errors on other connections, the host's own, still reach the handlers
// that were installed before. Traps nest; the outermost one puts the previous handlers back
// and, when it ends, waits for the server's answers so that every error of the requests made
// under it arrives while it is in place. Main thread only.
class X11ErrorTrap
{
public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Whether a request made since the trap was set has failed (waits for the server's answers).
  bool Failed();

private:
  Display* mDisplay;
  unsigned long mErrorsAtStart;
};

// Keeps a lost connection on the display from ending the process: *lost becomes true instead,
// and every later request on the display is dropped by Xlib.
void WatchConnectionLoss(Display* display, bool* lost);
