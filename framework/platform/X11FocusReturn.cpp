#include "framework/platform/X11FocusReturn.h"

#include <X11/Xatom.h>

#include "framework/platform/X11ErrorTrap.h"

namespace
{
bool WindowIsViewable(Display* display, Window window)
{
  X11ErrorTrap trap(display);
  XWindowAttributes attrs{};
  return XGetWindowAttributes(display, window, &attrs) != 0 && attrs.map_state == IsViewable;
}

// 0 when the focus cannot be read.
Window CurrentFocus(Display* display, int* revert)
{
  X11ErrorTrap trap(display);
  Window focus = None;
  int mode = RevertToParent;
  XGetInputFocus(display, &focus, &mode);
  if (trap.Failed()) return None;
  if (revert) *revert = mode;
  return focus;
}

bool SetFocus(Display* display, Window window, int revert)
{
  X11ErrorTrap trap(display);
  XSetInputFocus(display, window, revert, CurrentTime);
  return !trap.Failed();
}

// The window's parent and root; false when the tree cannot be read. Under the caller's trap.
bool ReadParent(Display* display, Window window, Window* root, Window* parent)
{
  Window* children = nullptr;
  unsigned int n = 0;
  const Status read = XQueryTree(display, window, root, parent, &children, &n);
  if (children) XFree(children);
  return read != 0;
}

// A window manager marks the top-level windows of its clients with WM_STATE; without one, the
// host's top-level window is the ancestor just below the root. 0 when the tree cannot be read.
Window TopLevelOf(Display* display, Window window)
{
  X11ErrorTrap trap(display);
  const Atom wmState = XInternAtom(display, "WM_STATE", True);
  for (Window w = window; w != None;)
  {
    if (wmState != None)
    {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data);
      if (data) XFree(data);
      if (type != None) return trap.Failed() ? None : w;
    }
    Window root = None, parent = None;
    if (!ReadParent(display, w, &root, &parent)) return None;
    if (parent == root) return trap.Failed() ? None : w;
    w = parent;
  }
  return None;
}

// The ancestor of window just below the root (a window manager's frame holds its client and
// the client's windows), and that root; None when window is a root or the tree cannot be read.
Window OutermostOf(Display* display, Window window, Window* root)
{
  X11ErrorTrap trap(display);
  for (Window w = window;;)
  {
    Window parent = None;
    if (!ReadParent(display, w, root, &parent) || parent == None) return None;
    if (parent == *root) return trap.Failed() ? None : w;
    w = parent;
  }
}
// Whether a button is down with the pointer over window itself, found from the root down.
bool ButtonDownOver(Display* display, Window window)
{
  X11ErrorTrap trap(display);
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) return false;
  if ((mask & (Button1Mask | Button2Mask | Button3Mask)) == 0) return false;
  for (Window w = root; w != None; w = child)
  {
    if (w == window) return !trap.Failed();
    if (!XQueryPointer(display, w, &root, &child, &rootX, &rootY, &x, &y, &mask)) return false;
  }
  return false;
}

// Whether a press on window waits in the queue; nothing is taken from it.
bool PressQueued(Display* display, Window window)
{
  struct Seek
  {
    Window window;
    bool found;
  } seek{window, false};
  XEvent unused;
  X11ErrorTrap trap(display);
  XCheckIfEvent(
    display, &unused,
    [](Display*, XEvent* e, XPointer arg) -> Bool {
      auto* s = reinterpret_cast<Seek*>(arg);
      if (e->type == ButtonPress && e->xbutton.window == s->window && e->xbutton.button <= Button3) s->found = true;
      return False;
    },
    reinterpret_cast<XPointer>(&seek));
  return seek.found;
}
} // namespace

bool FocusLeftForPress(Display* display, Window window)
{
  // The question comes first: its answer brings every event sent before it.
  return ButtonDownOver(display, window) || PressQueued(display, window);
}

bool FocusIsInsideTopLevel(Display* display, Window window)
{
  Window root = None;
  const Window outermost = OutermostOf(display, window, &root);
  if (outermost == None) return false;
  Window focus = CurrentFocus(display, nullptr);
  if (focus == None) return false;
  // Keys then go to the window under the pointer.
  if (focus == PointerRoot || focus == root)
  {
    X11ErrorTrap trap(display);
    Window pointerRoot = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    const Bool onScreen = XQueryPointer(display, root, &pointerRoot, &child, &rootX, &rootY, &x, &y, &mask);
    return !trap.Failed() && onScreen && child == outermost;
  }
  Window focusRoot = None;
  return OutermostOf(display, focus, &focusRoot) == outermost;
}

void X11FocusReturn::Take(Display* display, Window window)
{
  if (!WindowIsViewable(display, window)) return;
  int revert = RevertToParent;
  const Window focus = CurrentFocus(display, &revert);
  // Focus still on the window (it could not be given back last time) keeps what was noted.
  if (focus != window)
  {
    mFocus = focus;
    mRevert = revert;
  }
  mHeld = true;
  SetFocus(display, window, RevertToParent);
}

void X11FocusReturn::Resume(Display* display, Window window)
{
  if (!mHeld)
  {
    Take(display, window);
    return;
  }
  if (WindowIsViewable(display, window)) SetFocus(display, window, RevertToParent);
}

void X11FocusReturn::GiveBack(Display* display, Window window, Window hostParent)
{
  if (!mHeld) return;
  mHeld = false;
  if (CurrentFocus(display, nullptr) != window) return;
  // PointerRoot (the focus follows the pointer) always exists; None is no place to go back to.
  if (mFocus == PointerRoot || (mFocus != None && WindowIsViewable(display, mFocus)))
  {
    if (SetFocus(display, mFocus, mRevert)) return;
  }
  const Window top = TopLevelOf(display, hostParent);
  if (top != None && WindowIsViewable(display, top)) SetFocus(display, top, mRevert);
}
