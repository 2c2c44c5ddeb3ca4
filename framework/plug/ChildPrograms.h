#pragma once

#include <cstddef>

// Programs the plug-in started and does not wait for (the desktop's opener of files and
// addresses). They outlive the editor that started them, so the whole module keeps them and
// collects the ended ones without waiting at every idle tick of every instance, with or
// without an editor, and when an instance is destroyed. Main thread only.

// Keeps the process id until the program has ended.
void KeepChildToReap(int pid);
// Collects the kept programs that have ended.
void ReapEndedChildren();
// Programs kept and not yet collected.
size_t ChildrenToReap();
