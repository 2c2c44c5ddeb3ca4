#pragma once

#include <atomic>

#include "info/VersionCheckWorker.h"

class Quarvel2;

// The idle handler's work while an editor is open: the deferred resize, the one automatic
// version check of the process, the about box, the manual version check, the update icon, a
// pending message box and the refresh of the meter display. Main thread only, from the
// framework's 20 ms timer. Each request flag is cleared before its action runs, so a long
// action never runs twice. Both version checks run on worker threads: a tick starts one, and
// a later tick takes its outcome and does what the check's result asks for (a manual check
// requested while one of the instance runs waits for it).

// Shared by every instance in the host process.
struct UpdateCheckFlags
{
  std::atomic<bool> checkDone{false};       // the automatic check has been started
  std::atomic<bool> updateAvailable{false}; // the last check found a newer version
};

// The process's flags, alive from the module's loading to its unloading.
UpdateCheckFlags& ProcessUpdateCheckFlags();

// Steps of an idle tick after the handed-over work, for an open editor. Without a drawing
// context the editor steps clear their requests without acting; both checks still run.
// check runs on a worker thread with a job made from the plug-in's configuration.
void RunEditorIdle(Quarvel2& plug, UpdateCheckFlags& flags, VersionCheckFunc check);

// Whether a version check of the plug-in runs or waits for a tick to take its outcome.
bool VersionCheckPending(const Quarvel2& plug);
// The editor closes: the plug-in's running checks are cancelled and their outcomes dropped.
void DropVersionChecks(const Quarvel2& plug);
