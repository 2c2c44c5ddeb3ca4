#pragma once

#include <X11/Xlib.h>

// The keyboard focus a text entry borrows from the host. Taking it notes where the host had
// put it (the window and the revert mode); giving it back puts it there again, so that the
// host's keyboard shortcuts work as before. Every call runs under the error trap: the host may
// destroy its windows at any time. Main thread only.
class X11FocusReturn
{
public:
  // Notes the focus and moves it to window; does nothing while window is not viewable.
  void Take(Display* display, Window window);
  // When window still holds the focus: back to the noted window if it still exists and is
  // viewable, else to the host's top-level window around hostParent (the first ancestor a
  // window manager knows as a client, else the one just below the root). Focus the host has
  // moved elsewhere meanwhile stays where it is.
  void GiveBack(Display* display, Window window, Window hostParent);

private:
  bool mHeld = false;
  Window mFocus = None;
  int mRevert = RevertToParent;
};
