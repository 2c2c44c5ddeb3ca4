#include "framework/platform/X11ErrorTrap.h"

#include <algorithm>
#include <vector>

namespace
{
struct TrappedDisplay
{
  Display* display;
  int depth;
  unsigned long errors;
};

// Xlib's handlers are process-wide; these are the displays under a trap now.
std::vector<TrappedDisplay>& Trapped()
{
  static std::vector<TrappedDisplay> displays;
  return displays;
}

XErrorHandler sPreviousError = nullptr;
XIOErrorHandler sPreviousIOError = nullptr;

TrappedDisplay* Find(Display* display)
{
  auto& all = Trapped();
  const auto it = std::find_if(all.begin(), all.end(), [display](const TrappedDisplay& t) { return t.display == display; });
  return it == all.end() ? nullptr : &*it;
}

int OnError(Display* display, XErrorEvent* event)
{
  if (TrappedDisplay* t = Find(display))
  {
    ++t->errors;
    return 0;
  }
  return sPreviousError ? sPreviousError(display, event) : 0;
}

int OnIOError(Display* display)
{
  // Ours: the display's exit handler takes over once this returns.
  if (Find(display)) return 0;
  return sPreviousIOError ? sPreviousIOError(display) : 0;
}

void OnConnectionLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }
} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display)
{
  auto& all = Trapped();
  if (all.empty())
  {
    sPreviousError = XSetErrorHandler(&OnError);
    sPreviousIOError = XSetIOErrorHandler(&OnIOError);
  }
  TrappedDisplay* t = Find(display);
  if (t)
    ++t->depth;
  else
    all.push_back({display, 1, 0});
  mErrorsAtStart = t ? t->errors : 0;
}

X11ErrorTrap::~X11ErrorTrap()
{
  TrappedDisplay* t = Find(mDisplay);
  if (--t->depth == 0)
  {
    XSync(mDisplay, False);
    auto& all = Trapped();
    all.erase(all.begin() + (t - all.data()));
    if (all.empty())
    {
      XSetErrorHandler(sPreviousError);
      XSetIOErrorHandler(sPreviousIOError);
    }
  }
}

bool X11ErrorTrap::Failed()
{
  XSync(mDisplay, False);
  return Find(mDisplay)->errors != mErrorsAtStart;
}

void WatchConnectionLoss(Display* display, bool* lost) { XSetIOErrorExitHandler(display, &OnConnectionLost, lost); }
