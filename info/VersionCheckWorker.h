#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

#include "info/VersionCheck.h"

// A version check on a thread of its own, so that a slow or silent service never holds the
// host's main thread. The main thread starts it and, at a later tick, takes the outcome.
//
// Lifecycle: a worker handle belongs to one plug-in instance (main thread only). Dropping it
// (its editor closes, the instance goes) cancels the transfer and forgets the outcome; the
// thread itself belongs to the module, which joins it at the next start or at
// JoinVersionCheckThreads, so no outcome is ever written into a freed object.

// What a finished check leaves for the main thread: its code (EUpdateCheckCode) and the
// holder's reply text and status.
struct VersionCheckOutcome
{
  int code = kUpdateNoHandle;
  IMPlugPaths holder;
};

// One check as the worker thread runs it; it must return soon after cancel becomes true.
using VersionCheckFunc = int (*)(const VersionCheckJob& job, IMPlugPaths& holder, const std::atomic<bool>& cancel);

// The check against the job's service (RunVersionCheckJob).
int CheckVersionOnline(const VersionCheckJob& job, IMPlugPaths& holder, const std::atomic<bool>& cancel);

class VersionCheckWorker
{
public:
  VersionCheckWorker() = default;
  ~VersionCheckWorker() { Drop(); }
  VersionCheckWorker(const VersionCheckWorker&) = delete;
  VersionCheckWorker& operator=(const VersionCheckWorker&) = delete;

  // Starts the check; false while one is running or when no thread could be started.
  bool Start(VersionCheckFunc check, VersionCheckJob job);
  bool Running() const { return mState != nullptr; }
  // The outcome once the check has finished (the worker is then free again); nothing before.
  std::optional<VersionCheckOutcome> TakeOutcome();
  // Cancels a running check and forgets it.
  void Drop();

  // What the worker thread and the module share with the handle; opaque.
  struct State;

private:
  std::shared_ptr<State> mState;
};

// Cancels every check of the module and waits for their threads (at the latest ~100 ms).
// ModuleExit calls it; the module's own clean-up does too.
void JoinVersionCheckThreads();
// Threads of checks not yet joined.
size_t VersionCheckThreadCount();
