#pragma once

#include <chrono>
#include <vector>

#include "pluginterfaces/gui/iplugview.h"

// The host side of an embedded editor: a run loop the view registers its descriptor and
// timers with, and the frame that hands it out. Waits are rounded up to whole milliseconds
// and spent in poll(), never spinning, so that the loop's own cost stays out of the figure.
// Main thread only.
class BenchRunLoop : public Steinberg::Linux::IRunLoop
{
public:
  using Clock = std::chrono::steady_clock;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval ms) override;
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  // Dispatches descriptor events and due timers until `end`.
  void RunUntil(Clock::time_point end);
  // Timer and descriptor callbacks made so far.
  long Wakeups() const { return mWakeups; }

private:
  struct Timer
  {
    Steinberg::Linux::ITimerHandler* handler;
    Clock::duration interval;
    Clock::time_point due;
  };
  std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> mHandlers;
  std::vector<Timer> mTimers;
  long mWakeups = 0;
};

// The frame around the view: its run loop, and resizes confirmed at once.
class BenchFrame : public Steinberg::IPlugFrame
{
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* rect) override;

  BenchRunLoop mLoop;
};
