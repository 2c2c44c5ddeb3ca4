#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs an action on a thread of its own once the delay has passed, unless disarmed first.
// A test that holds something back (a service's answer, a program's output) hands its release
// to a watchdog, so that a call that waits for it comes back, late, and the test fails by
// Fired() instead of hanging. The delay only bounds a hang: nothing is decided by it.
class Watchdog
{
public:
  Watchdog(std::chrono::seconds delay, std::function<void()> action)
    : mThread([this, delay, action = std::move(action)] {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mCondition.wait_for(lock, delay, [this] { return mDisarmed; })) return;
        mFired.store(true);
        action();
      })
  {
  }
  ~Watchdog()
  {
    Disarm();
    mThread.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Disarm()
  {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mDisarmed = true;
    }
    mCondition.notify_all();
  }
  bool Fired() const { return mFired.load(); }

private:
  std::mutex mMutex;
  std::condition_variable mCondition;
  bool mDisarmed = false;
  std::atomic<bool> mFired{false};
  std::thread mThread;
};
