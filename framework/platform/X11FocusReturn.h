#pragma once

#include <X11/Xlib.h>

// The keyboard focus the editor borrows from the host while its text entry, menu or message box is
// open. Taking it notes where the host had put it (the window and the revert mode); giving it back
// puts it there again, so that the host's keyboard shortcuts work as before. Every call runs under
// the error trap: the host may destroy its windows at any time. Main thread only.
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
  // The user's press on window let a window manager move the focus away (to the top-level
  // window around it): takes it again, keeping what was noted, which is still where the host
  // had it.
  void Resume(Display* display, Window window);
  // The host took the focus itself: the next GiveBack moves nothing.
  void Forget() { mHeld = false; }

private:
  bool mHeld = false;
  Window mFocus = None;
  int mRevert = RevertToParent;
};

// Whether the keyboard focus is inside the top-level window around window (its ancestor just
// below the root): on it or one of its descendants, or, while the focus follows the pointer,
// with the pointer there. False when it cannot be told. Under the error trap, main thread only.
bool FocusIsInsideTopLevel(Display* display, Window window);

// Whether the focus that just left window went for a press of the user's on it. A window manager
// that focuses on click moves the focus to the top-level window when a press arrives, holding the
// press back until then or passing it on first. While it holds it the button shows down with the
// pointer over window (no other window above it there); once passed on, the press has
// reached window's queue before the answer to that question. Main thread only.
bool FocusLeftForPress(Display* display, Window window);
