#pragma once

#include <X11/Xlib.h>

// While it lives, X protocol errors and a lost connection on its display are kept from the
// process's handlers (Xlib's defaults end the process, and so may a host's own): an error is
// noted for Failed(), a lost connection is left to the display's exit handler
// (WatchConnectionLoss). Errors on other connections, the host's own, still reach the handlers
// that were installed before. Traps nest; the outermost one puts the previous handlers back.
//
// Errors arrive when Xlib reads the connection, so every call that may read the display must
// be made under a trap: then an error is caught even when it arrives after the trap of its
// request has ended. The outermost trap ends either by waiting for the server's answers, so
// that the errors of its requests arrive while it is in place (Ending::Wait), or by sending
// its requests without waiting (Ending::Flush): their errors, if any, are caught later by the
// trap under which the connection is next read, and count for nobody's Failed(). Main thread
// only (PlugView.h): the traps of every editor share Xlib's process-wide handlers without a lock.
class X11ErrorTrap
{
public:
  enum class Ending
  {
    Wait,
    Flush,
  };

  explicit X11ErrorTrap(Display* display, Ending ending = Ending::Wait);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Whether a request made since the trap was set has failed (waits for the server's answers).
  bool Failed();

private:
  Display* mDisplay;
  Ending mEnding;
  // The serial of the first request made under the trap: errors of earlier ones are not its.
  unsigned long mFirstSerial;
};

// Keeps a lost connection on the display from ending the process: *lost becomes true instead,
// and every later request on the display is dropped by Xlib.
void WatchConnectionLoss(Display* display, bool* lost);
