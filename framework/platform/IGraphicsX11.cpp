#include "framework/platform/IGraphicsX11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <cstdint>

#include "framework/graphics/DrawingContext.h"
#include "framework/graphics/Utf8.h"
#include "framework/platform/ExternalPrograms.h"
#include "framework/platform/X11Dnd.h"
#include "framework/platform/X11ErrorTrap.h"
#include "framework/platform/X11FocusReturn.h"
#include "framework/platform/X11Presenter.h"
#include "framework/plug/ChildPrograms.h"
#include "framework/types/CharacterKey.h"

struct IGraphicsX11::X11State
{
  Display* display = nullptr;
  Window window = 0;
  Window parent = 0;
  Visual* visual = nullptr;
  int depth = 0;
  X11Presenter presenter;
  Cursor invisibleCursor = 0;
  Cursor resizeCursor = 0;
  bool cursorHidden = false;
  bool cursorLocked = false;
  int lockX = 0; // window pixels
  int lockY = 0;
  float lastX = 0.f; // points
  float lastY = 0.f;
  IRECT exposed;
  XdndTarget dnd;
  X11FocusReturn focus;
  // A press on the window was handled and its release not yet.
  bool pressed = false;
  // The connection to the X server broke: nothing more is asked of it.
  bool lost = false;
};

struct IGraphicsX11::FileDialog
{
  CapturedProgram program;
  EFileAction action = EFileAction::Open;
  std::string ext;
  std::string folder;
  IFileDialogCompletionHandlerFunc completion;
};

namespace
{
// Keys are asked for only while the editor holds the keyboard (kKeyboardMask): a key the window
// has not asked for goes on to the nearest ancestor that has, the host's window, so the
// host's shortcuts work with the pointer over the editor.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                            LeaveWindowMask | FocusChangeMask | StructureNotifyMask;
constexpr long kKeyboardMask = kEventMask | KeyPressMask | KeyReleaseMask;

void SelectKeys(Display* display, Window window, bool keys)
{
  X11ErrorTrap trap(display, X11ErrorTrap::Ending::Flush);
  XSelectInput(display, window, keys ? kKeyboardMask : kEventMask);
}

IMouseMod ModFromState(unsigned int state)
{
  return IMouseMod((state & Button1Mask) != 0, (state & Button3Mask) != 0, (state & ShiftMask) != 0,
                   (state & ControlMask) != 0, (state & Mod1Mask) != 0);
}

IKeyPress TranslateKey(XKeyEvent& event)
{
  char text[8];
  KeySym sym = NoSymbol;
  XLookupString(&event, text, sizeof text, &sym, nullptr);
  IKeyPress key;
  key.S = (event.state & ShiftMask) != 0;
  key.C = (event.state & ControlMask) != 0;
  key.A = (event.state & Mod1Mask) != 0;
  static constexpr struct
  {
    KeySym sym;
    int vk;
  } kKeys[] = {
    {XK_BackSpace, kVK_BACK}, {XK_Tab, kVK_TAB},       {XK_Return, kVK_RETURN},     {XK_KP_Enter, kVK_RETURN},
    {XK_Escape, kVK_ESCAPE},  {XK_Left, kVK_LEFT},     {XK_KP_Left, kVK_LEFT},      {XK_Right, kVK_RIGHT},
    {XK_KP_Right, kVK_RIGHT}, {XK_Up, kVK_UP},         {XK_KP_Up, kVK_UP},          {XK_Down, kVK_DOWN},
    {XK_KP_Down, kVK_DOWN},   {XK_Home, kVK_HOME},     {XK_KP_Home, kVK_HOME},      {XK_End, kVK_END},
    {XK_KP_End, kVK_END},     {XK_Delete, kVK_DELETE}, {XK_KP_Delete, kVK_DELETE},
  };
  for (const auto& k : kKeys)
  {
    if (k.sym != sym) continue;
    key.VK = k.vk;
    return key;
  }
  // Every key symbol table (the legacy ones of each script, the keypad's, Unicode's) as the
  // keyboard library keeps it; keys that give a control character type nothing.
  const char32_t cp = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(sym));
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return key;
  std::string utf8;
  AppendUtf8(utf8, cp);
  for (size_t i = 0; i < utf8.size() && i < 4; ++i) key.utf8[i] = utf8[i];
  key.VK = VirtualKeyOfCharacter(cp);
  return key;
}
} // namespace

IGraphicsX11::IGraphicsX11(IEditorDelegate& dlg, int w, int h, int fps, float scale)
  : IGraphics(dlg, w, h, fps, scale), mX(std::make_unique<X11State>())
{
}

IGraphicsX11::~IGraphicsX11()
{
  if (mX->display) PlatformCloseView();
}

unsigned long IGraphicsX11::GetWindowID() const { return mX->window; }

int IGraphicsX11::GetEventFD() const { return mX->display && !mX->lost ? ConnectionNumber(mX->display) : -1; }

void* IGraphicsX11::PlatformOpenView(void* pParent)
{
  // The editor lives only inside the host's window.
  if (!pParent) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  mX->display = display;
  WatchConnectionLoss(display, &mX->lost);
  bool failed = false;
  {
    X11ErrorTrap trap(display);
    const int screen = DefaultScreen(display);
    const auto parent = static_cast<Window>(reinterpret_cast<uintptr_t>(pParent));
    XSetWindowAttributes attrs{};
    attrs.event_mask = kEventMask;
    attrs.background_pixel = BlackPixel(display, screen);
    attrs.border_pixel = 0;
    attrs.colormap = DefaultColormap(display, screen);
    // The screen's own visual (not the parent's) keeps the window's format known to cairo.
    const Window window =
      XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(std::max(WindowWidthPx(), 1)),
                    static_cast<unsigned>(std::max(WindowHeightPx(), 1)), 0, DefaultDepth(display, screen), InputOutput,
                    DefaultVisual(display, screen), CWEventMask | CWBackPixel | CWBorderPixel | CWColormap, &attrs);
    mX->window = window;
    mX->parent = parent;
    mX->visual = DefaultVisual(display, screen);
    mX->depth = DefaultDepth(display, screen);
    mX->resizeCursor = XCreateFontCursor(display, XC_bottom_right_corner);
    // A cursor of one transparent pixel hides the pointer.
    char empty = 0;
    Pixmap blank = XCreateBitmapFromData(display, window, &empty, 1, 1);
    XColor black{};
    mX->invisibleCursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
    XFreePixmap(display, blank);
    mX->dnd.Attach(display, window);
    // A parent that does not exist (or went away meanwhile) fails the window's creation.
    failed = trap.Failed() || mX->lost;
  }
  if (failed)
  {
    PlatformCloseView();
    return nullptr;
  }
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mX->window));
}

void IGraphicsX11::PlatformShowView()
{
  if (!mX->display) return;
  X11ErrorTrap trap(mX->display, X11ErrorTrap::Ending::Flush);
  XMapWindow(mX->display, mX->window);
}

void IGraphicsX11::PlatformCloseView()
{
  // Nobody is left to take the dialog's answer.
  mDialog.reset();
  if (!mX->display) return;
  Display* display = mX->display;
  {
    // The host may have destroyed its window, and ours with it, before closing the view.
    X11ErrorTrap trap(display);
    DestroyDrawingSurface();
    if (mX->window) XDestroyWindow(display, mX->window);
    if (mX->invisibleCursor) XFreeCursor(display, mX->invisibleCursor);
    if (mX->resizeCursor) XFreeCursor(display, mX->resizeCursor);
  }
  XCloseDisplay(display);
  mX = std::make_unique<X11State>();
}

bool IGraphicsX11::CreateDrawingSurface(int widthPx, int heightPx)
{
  DestroyDrawingSurface();
  if (!mX->display) return false;
  // The back buffer's pixels go to the window as they are: the window's visual must hold
  // 8-bit red, green and blue where cairo keeps them, in the machine's byte order.
  const Visual* v = mX->visual;
  const bool sameLayout = v->c_class == TrueColor && (mX->depth == 24 || mX->depth == 32) && v->red_mask == 0xFF0000 &&
                          v->green_mask == 0x00FF00 && v->blue_mask == 0x0000FF &&
                          ImageByteOrder(mX->display) == LSBFirst;
  if (!sameLayout) return false;
  int stride = 0;
  unsigned char* pixels = nullptr;
  {
    X11ErrorTrap trap(mX->display);
    pixels = mX->presenter.Create(mX->display, mX->window, mX->visual, mX->depth, widthPx, heightPx, &stride);
    if (trap.Failed() || mX->lost) pixels = nullptr;
  }
  if (pixels && GetDrawingContext()->CreateBackBuffer(widthPx, heightPx, pixels, stride)) return true;
  DestroyDrawingSurface();
  return false;
}

void IGraphicsX11::DestroyDrawingSurface()
{
  // cairo lets go of the pixels before they go.
  IGraphics::DestroyDrawingSurface();
  if (!mX->display)
  {
    mX->presenter.Destroy();
    return;
  }
  X11ErrorTrap trap(mX->display);
  mX->presenter.Destroy();
}

void IGraphicsX11::PlatformResize(int widthPx, int heightPx)
{
  if (!mX->display) return;
  X11ErrorTrap trap(mX->display, X11ErrorTrap::Ending::Flush);
  XResizeWindow(mX->display, mX->window, static_cast<unsigned>(std::max(widthPx, 1)),
                static_cast<unsigned>(std::max(heightPx, 1)));
}

void IGraphicsX11::PresentAreas(const std::vector<IRECT>& areas)
{
  if (!mX->lost) mX->presenter.Present(areas);
}

void IGraphicsX11::PlatformKeyboardFocus(bool held)
{
  if (!mX->display) return;
  // The keyboard belongs to the host except while the user types into the editor or steers
  // its menu or message box. The keys are asked for before the focus comes (none typed at
  // once is lost), and left to the host once it is back.
  if (held)
  {
    SelectKeys(mX->display, mX->window, true);
    mX->focus.Take(mX->display, mX->window);
  }
  else
  {
    mX->focus.GiveBack(mX->display, mX->window, mX->parent);
    SelectKeys(mX->display, mX->window, false);
  }
}

bool IGraphicsX11::PlatformFocusInsideHost() const
{
  // Without a connection there is no focus to take from anyone.
  if (!mX->display || mX->lost) return true;
  return FocusIsInsideTopLevel(mX->display, mX->parent);
}

void IGraphicsX11::HideMouseCursor(bool hide, bool lock)
{
  IGraphics::HideMouseCursor(hide, lock);
  if (!mX->display) return;
  X11ErrorTrap trap(mX->display, X11ErrorTrap::Ending::Flush);
  if (hide && !mX->cursorHidden)
  {
    XDefineCursor(mX->display, mX->window, mX->invisibleCursor);
    if (lock)
    {
      // Where the pointer was last seen by the editor (the press that hides it).
      const float s = GetTotalScale();
      mX->lockX = static_cast<int>(std::lround(GetMouseX() * s));
      mX->lockY = static_cast<int>(std::lround(GetMouseY() * s));
      mX->cursorLocked = true;
    }
  }
  else if (!hide && mX->cursorHidden)
  {
    if (mX->cursorLocked) XWarpPointer(mX->display, None, mX->window, 0, 0, 0, 0, mX->lockX, mX->lockY);
    mX->cursorLocked = false;
    mX->cursorHidden = false;
    SetMouseCursor(GetMouseCursor());
  }
  mX->cursorHidden = hide;
}

void IGraphicsX11::SetMouseCursor(ECursor cursor)
{
  IGraphics::SetMouseCursor(cursor);
  if (!mX->display || mX->cursorHidden) return;
  X11ErrorTrap trap(mX->display, X11ErrorTrap::Ending::Flush);
  if (cursor == ECursor::SIZENWSE)
    XDefineCursor(mX->display, mX->window, mX->resizeCursor);
  else
    XUndefineCursor(mX->display, mX->window);
}

void IGraphicsX11::ProcessPlatformEvents() { DrainEvents(true); }

void IGraphicsX11::ProcessQueuedPlatformEvents() { DrainEvents(false); }

void IGraphicsX11::DrainEvents(bool readConnection)
{
  // Handling an event may close the view and its connection, so no trap spans one. Events
  // Xlib holds already are taken without a request (a timer tick makes no system call).
  // Reading makes no request: nothing is waited for, and errors read with the events (those
  // of earlier puts) are caught all the same.
  const int mode = readConnection ? QueuedAfterFlush : QueuedAlready;
  while (mX->display && !mX->lost && (readConnection || XEventsQueued(mX->display, QueuedAlready) > 0))
  {
    XEvent event;
    {
      X11ErrorTrap trap(mX->display, X11ErrorTrap::Ending::Flush);
      if (XEventsQueued(mX->display, mode) <= 0 || mX->lost) break;
      XNextEvent(mX->display, &event);
    }
    HandleEvent(&event);
  }
}

bool IGraphicsX11::OnRedrawTimer()
{
  // An open dialog keeps the timer at its full rate so its answer arrives promptly.
  PollFileDialog();
  return IGraphics::OnRedrawTimer() || mDialog != nullptr;
}

void IGraphicsX11::HandleEvent(void* pEvent)
{
  XEvent& event = *static_cast<XEvent*>(pEvent);
  const float s = GetTotalScale();
  switch (event.type)
  {
    case Expose:
    {
      const XExposeEvent& e = event.xexpose;
      mX->exposed = mX->exposed.Union(IRECT::MakeXYWH(static_cast<float>(e.x), static_cast<float>(e.y),
                                                      static_cast<float>(e.width), static_cast<float>(e.height)));
      if (e.count == 0)
      {
        PresentAreas({mX->exposed});
        mX->exposed = IRECT();
      }
      break;
    }
    case ButtonPress:
    {
      const XButtonEvent& e = event.xbutton;
      const float x = static_cast<float>(e.x) / s;
      const float y = static_cast<float>(e.y) / s;
      IMouseMod mod = ModFromState(e.state);
      if (e.button == Button4 || e.button == Button5)
      {
        OnMouseWheel(x, y, mod, e.button == Button4 ? 1.f : -1.f);
        break;
      }
      if (e.button != Button1 && e.button != Button3) break;
      mod.L = e.button == Button1;
      mod.R = e.button == Button3;
      mX->pressed = true;
      mX->lastX = x;
      mX->lastY = y;
      OnMouseDown(x, y, mod, static_cast<double>(e.time));
      break;
    }
    case ButtonRelease:
    {
      const XButtonEvent& e = event.xbutton;
      if (e.button != Button1 && e.button != Button3) break;
      mX->pressed = false;
      IMouseMod mod = ModFromState(e.state);
      mod.L = e.button == Button1;
      mod.R = e.button == Button3;
      OnMouseUp(static_cast<float>(e.x) / s, static_cast<float>(e.y) / s, mod);
      break;
    }
    case MotionNotify:
    {
      // A drag moves the pointer back at every step: no round trip for that.
      X11ErrorTrap trap(mX->display, X11ErrorTrap::Ending::Flush);
      // Only the latest position of a burst of moves matters.
      while (XCheckTypedWindowEvent(mX->display, mX->window, MotionNotify, &event)) {}
      const XMotionEvent& e = event.xmotion;
      const IMouseMod mod = ModFromState(e.state);
      if (mX->cursorLocked)
      {
        const int dx = e.x - mX->lockX;
        const int dy = e.y - mX->lockY;
        if (dx == 0 && dy == 0) break;
        XWarpPointer(mX->display, None, mX->window, 0, 0, 0, 0, mX->lockX, mX->lockY);
        OnMouseDrag(static_cast<float>(mX->lockX) / s, static_cast<float>(mX->lockY) / s, static_cast<float>(dx) / s,
                    static_cast<float>(dy) / s, mod);
        break;
      }
      const float x = static_cast<float>(e.x) / s;
      const float y = static_cast<float>(e.y) / s;
      if (mod.L || mod.R)
        OnMouseDrag(x, y, x - mX->lastX, y - mX->lastY, mod);
      else
        OnMouseOver(x, y, mod);
      mX->lastX = x;
      mX->lastY = y;
      break;
    }
    case EnterNotify:
    {
      const XCrossingEvent& e = event.xcrossing;
      if (!(e.state & (Button1Mask | Button3Mask)))
        OnMouseOver(static_cast<float>(e.x) / s, static_cast<float>(e.y) / s, ModFromState(e.state));
      break;
    }
    case LeaveNotify:
    {
      const XCrossingEvent& e = event.xcrossing;
      if (e.mode == NotifyNormal && !(e.state & (Button1Mask | Button3Mask))) OnMouseOut();
      break;
    }
    case KeyPress:
    case KeyRelease:
    {
      const IKeyPress key = TranslateKey(event.xkey);
      if (event.type == KeyPress)
        OnKeyDown(mX->lastX, mX->lastY, key);
      else
        OnKeyUp(mX->lastX, mX->lastY, key);
      break;
    }
    case FocusOut:
    {
      // The host took the keyboard back: an unfinished entry is cancelled, a menu dismissed and
      // the keys let go while a message box waits, else they would keep the keys from the host.
      // Focus moving inside the window, or away from the window that merely holds the pointer,
      // is not that; nor is a window manager focusing the host's window at the user's press on
      // the editor: that press is for what is open (the menu's item, the entry's caret, the
      // box's button), which keeps the keyboard when it stays open.
      const XFocusChangeEvent& e = event.xfocus;
      if (e.mode != NotifyNormal || e.detail == NotifyInferior || e.detail == NotifyPointer) break;
      // Waiting at the end: the keys are no longer asked for once the handler returns.
      X11ErrorTrap trap(mX->display);
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(mX->display, &focus, &revert);
      if (focus == mX->window) break;
      if (KeyboardHeld() && (mX->pressed || FocusLeftForPress(mX->display, mX->window)))
      {
        mX->focus.Resume(mX->display, mX->window);
        break;
      }
      // The host has the focus now: there is nothing to give back when the keys are let go.
      mX->focus.Forget();
      KeyboardTakenAway();
      break;
    }
    case ClientMessage:
    {
      X11ErrorTrap trap(mX->display);
      mX->dnd.HandleClientMessage(event.xclient);
      break;
    }
    case SelectionNotify:
    {
      std::string path;
      int x = 0, y = 0;
      bool dropped = false;
      {
        X11ErrorTrap trap(mX->display);
        dropped = mX->dnd.HandleSelectionNotify(event.xselection, path, x, y);
      }
      if (dropped) OnDrop(path.c_str(), static_cast<float>(x) / s, static_cast<float>(y) / s);
      break;
    }
    default: break;
  }
}

bool IGraphicsX11::PromptForFile(std::string& fileName, std::string& folder, EFileAction action, const char* ext,
                                 IFileDialogCompletionHandlerFunc completion, const char* caption)
{
  fileName.clear();
  if (mDialog)
  {
    if (completion) completion(std::string(), folder);
    return false;
  }
  auto dialog = std::make_unique<FileDialog>();
  const std::vector<std::string> argv = FileDialogCommand(action, folder, ext ? ext : "", mX->parent);
  if (argv.empty() || !dialog->program.Start(argv))
    return IGraphics::PromptForFile(fileName, folder, action, ext, std::move(completion), caption);
  dialog->action = action;
  dialog->ext = ext ? ext : "";
  dialog->folder = folder;
  dialog->completion = std::move(completion);
  mDialog = std::move(dialog);
  return false;
}

void IGraphicsX11::PollFileDialog()
{
  if (!mDialog || !mDialog->program.Poll()) return;
  const std::unique_ptr<FileDialog> dialog = std::move(mDialog);
  // Status 0 with a path is a choice; anything else is a cancel.
  const std::string chosen = dialog->program.ExitStatus() == 0 ? dialog->program.Output() : std::string();
  const std::string path = chosen.empty() ? chosen : ChosenFilePath(chosen, dialog->action, dialog->ext);
  const size_t slash = path.find_last_of('/');
  const std::string folder = path.empty() || slash == std::string::npos ? dialog->folder : path.substr(0, slash);
  if (dialog->completion) dialog->completion(path, folder);
}

bool IGraphicsX11::OpenURL(const char* url)
{
  if (!IsOpenableAddress(url)) return false;
  const int pid = SpawnProgram({"xdg-open", url});
  if (pid <= 0) return false;
  KeepChildToReap(pid);
  return true;
}
