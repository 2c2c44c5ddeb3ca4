#include "info/VersionCheckWorker.h"

#include <curl/curl.h>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

struct VersionCheckWorker::State
{
  VersionCheckJob job;
  std::atomic<bool> cancel{false};
  // Set by the worker after the outcome is written.
  std::atomic<bool> finished{false};
  VersionCheckOutcome outcome;
};

namespace
{
// Every check thread of the module, from its start to its join.
class CheckThreads
{
public:
  // The transfer library is set up while this object is made, before its destructor is
  // registered for the process's exit: the clean-up that the library's TLS layer registers
  // then runs after the destructor has joined the checks. Set up first by a check's thread, that
  // clean-up would run first, and a check still connecting at exit would leave its thread's
  // state behind.
  CheckThreads() { curl_global_init(CURL_GLOBAL_ALL); }
  ~CheckThreads()
  {
    JoinAll();
    curl_global_cleanup();
  }
  CheckThreads(const CheckThreads&) = delete;
  CheckThreads& operator=(const CheckThreads&) = delete;

  // Runs body on a new thread kept with the state; joins the threads that have finished.
  template <class Body>
  void Start(std::shared_ptr<VersionCheckWorker::State> state, Body body)
  {
    std::vector<std::thread> ended;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      for (size_t i = 0; i < mThreads.size();)
      {
        if (mThreads[i].second->finished.load(std::memory_order_acquire))
        {
          ended.push_back(std::move(mThreads[i].first));
          mThreads.erase(mThreads.begin() + static_cast<long>(i));
        }
        else
          ++i;
      }
      // Room first: once the thread runs, nothing may fail before it is kept.
      mThreads.reserve(mThreads.size() + 1);
      mThreads.emplace_back(std::thread(std::move(body)), std::move(state));
    }
    for (std::thread& t : ended) t.join();
  }

  void JoinAll()
  {
    std::vector<Entry> all;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      all.swap(mThreads);
    }
    for (Entry& e : all) e.second->cancel.store(true, std::memory_order_release);
    for (Entry& e : all) e.first.join();
  }

  size_t Count()
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mThreads.size();
  }

private:
  using Entry = std::pair<std::thread, std::shared_ptr<VersionCheckWorker::State>>;
  std::mutex mMutex;
  std::vector<Entry> mThreads;
};

CheckThreads& Threads()
{
  static CheckThreads threads;
  return threads;
}
} // namespace

int CheckVersionOnline(const VersionCheckJob& job, IMPlugPaths& holder, const std::atomic<bool>& cancel)
{
  return RunVersionCheckJob(job, holder, &cancel);
}

bool VersionCheckWorker::Start(VersionCheckFunc check, VersionCheckJob job)
{
  if (mState) return false;
  auto state = std::make_shared<State>();
  state->job = std::move(job);
  try
  {
    Threads().Start(state, [check, state] {
      state->outcome.code = check(state->job, state->outcome.holder, state->cancel);
      state->finished.store(true, std::memory_order_release);
    });
  }
  catch (const std::exception&)
  {
    return false;
  }
  mState = std::move(state);
  return true;
}

std::optional<VersionCheckOutcome> VersionCheckWorker::TakeOutcome()
{
  if (!mState || !mState->finished.load(std::memory_order_acquire)) return std::nullopt;
  VersionCheckOutcome outcome = std::move(mState->outcome);
  mState.reset();
  return outcome;
}

void VersionCheckWorker::Drop()
{
  if (mState) mState->cancel.store(true, std::memory_order_release);
  mState.reset();
}

void JoinVersionCheckThreads() { Threads().JoinAll(); }

size_t VersionCheckThreadCount() { return Threads().Count(); }
