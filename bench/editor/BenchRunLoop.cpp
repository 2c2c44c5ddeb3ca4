#include "BenchRunLoop.h"

#include <poll.h>

#include <algorithm>

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

using namespace Steinberg;

namespace Steinberg
{
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
DEF_CLASS_IID(IPlugViewContentScaleSupport)
namespace Linux
{
DEF_CLASS_IID(IRunLoop)
} // namespace Linux
} // namespace Steinberg

tresult PLUGIN_API BenchRunLoop::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API BenchRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
  handler->addRef();
  mHandlers.emplace_back(handler, fd);
  return kResultTrue;
}

tresult PLUGIN_API BenchRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
  auto it = std::find_if(mHandlers.begin(), mHandlers.end(), [&](const auto& h) { return h.first == handler; });
  if (it == mHandlers.end()) return kResultFalse;
  mHandlers.erase(it);
  handler->release();
  return kResultTrue;
}

tresult PLUGIN_API BenchRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms)
{
  handler->addRef();
  const Clock::duration interval = std::chrono::milliseconds(std::max<Linux::TimerInterval>(ms, 1));
  mTimers.push_back({handler, interval, Clock::now() + interval});
  return kResultTrue;
}

tresult PLUGIN_API BenchRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
  auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.handler == handler; });
  if (it == mTimers.end()) return kResultFalse;
  mTimers.erase(it);
  handler->release();
  return kResultTrue;
}

void BenchRunLoop::RunUntil(Clock::time_point end)
{
  std::vector<pollfd> fds;
  for (;;)
  {
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    Clock::time_point next = end;
    for (const Timer& t : mTimers) next = std::min(next, t.due);
    // Rounded up: a wait that ends a little early would spin through poll() until the due time.
    const auto waitUs = std::chrono::duration_cast<std::chrono::microseconds>(std::max(next - now, Clock::duration{})).count();
    const int timeoutMs = static_cast<int>((waitUs + 999) / 1000);
    fds.clear();
    for (const auto& [handler, fd] : mHandlers) fds.push_back({fd, POLLIN, 0});
    const int ready = poll(fds.data(), fds.size(), timeoutMs);
    if (ready > 0)
    {
      // Handlers may unregister themselves: work on a copy.
      const auto handlers = mHandlers;
      for (size_t i = 0; i < fds.size() && i < handlers.size(); ++i)
      {
        if (!(fds[i].revents & POLLIN)) continue;
        ++mWakeups;
        handlers[i].first->onFDIsSet(handlers[i].second);
      }
    }
    const Clock::time_point after = Clock::now();
    const auto timers = mTimers;
    for (const Timer& t : timers)
    {
      if (t.due > after) continue;
      auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& u) { return u.handler == t.handler; });
      if (it == mTimers.end()) continue;
      // Ticks missed while late are not made up for.
      it->due = t.due + t.interval;
      if (it->due <= after) it->due = after + t.interval;
      ++mWakeups;
      t.handler->onTimer();
    }
  }
}

tresult PLUGIN_API BenchFrame::queryInterface(const TUID iid, void** obj)
{
  if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) return mLoop.queryInterface(iid, obj);
  if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
  {
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API BenchFrame::resizeView(IPlugView* view, ViewRect* rect)
{
  view->onSize(rect);
  return kResultTrue;
}
