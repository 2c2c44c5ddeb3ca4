#pragma once

#include <atomic>

class Quarvel2;

// The idle handler's work while an editor is open: the deferred resize, the one automatic
// version check of the process, the about box, the manual version check, the update icon, a
// pending message box and the refresh of the meter display. Main thread only, from the
// framework's 20 ms timer. Each request flag is cleared before its action runs, so a long
// action (a modal box, a network request) never runs twice.

// Shared by every instance in the host process.
struct UpdateCheckFlags
{
  std::atomic<bool> checkDone{false};       // the automatic check has been started
  std::atomic<bool> updateAvailable{false}; // the last check found a newer version
};

// The process's flags, alive from the module's loading to its unloading.
UpdateCheckFlags& ProcessUpdateCheckFlags();

// Runs one version check for the plug-in and returns its code (EUpdateCheckCode).
using VersionCheckFunc = int (*)(Quarvel2& plug);

// One check against the maker's version service, as the plug-in's configuration names it.
int CheckVersionOnline(Quarvel2& plug);

// Steps of an idle tick after the handed-over work, for an open editor. Without a drawing
// context the editor steps clear their requests without acting; both checks still run.
void RunEditorIdle(Quarvel2& plug, UpdateCheckFlags& flags, VersionCheckFunc check);
