#include "framework/platform/X11ErrorTrap.h"

#include <algorithm>
#include <vector>

namespace
{
struct TrappedDisplay
{
  Display* display;
  int depth;
  // The latest failed request's serial, while failed says one came.
  bool failed;
  unsigned long lastFailedSerial;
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
    t->failed = true;
    t->lastFailedSerial = event->serial;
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

X11ErrorTrap::X11ErrorTrap(Display* display, Ending ending)
  : mDisplay(display), mEnding(ending), mFirstSerial(NextRequest(display))
{
  auto& all = Trapped();
  if (all.empty())
  {
    sPreviousError = XSetErrorHandler(&OnError);
    sPreviousIOError = XSetIOErrorHandler(&OnIOError);
  }
  if (TrappedDisplay* t = Find(display))
    ++t->depth;
  else
    all.push_back({display, 1, false, 0});
}

X11ErrorTrap::~X11ErrorTrap()
{
  TrappedDisplay* t = Find(mDisplay);
  if (--t->depth == 0)
  {
    if (mEnding == Ending::Wait)
      XSync(mDisplay, False);
    else
      XFlush(mDisplay);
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
  // Errors come in the order of their requests, so the latest one tells.
  const TrappedDisplay* t = Find(mDisplay);
  return t->failed && t->lastFailedSerial >= mFirstSerial;
}

void WatchConnectionLoss(Display* display, bool* lost) { XSetIOErrorExitHandler(display, &OnConnectionLost, lost); }
