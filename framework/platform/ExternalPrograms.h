#pragma once

#include <string>
#include <vector>

#include "framework/graphics/IGraphicsStructs.h"

// Programs the editor starts: file dialogs and the desktop's opener of files and addresses.
// Every program is started directly with an argument list (posix_spawnp), never through a
// shell, so no text the user or a file gave can change what runs.

// Whether an executable of that name lies in a folder of PATH.
bool ProgramOnPath(const std::string& name);
// Starts argv[0] with argv, without waiting; the process id, or -1.
int SpawnProgram(const std::vector<std::string>& argv);
// Runs argv[0] with argv to its end, collecting its standard output; its exit status, or -1
// when it could not be started or did not exit normally.
int RunProgramAndCapture(const std::vector<std::string>& argv, std::string& output);
// Collects the programs among pids that have ended (without waiting) and removes them.
void ReapPrograms(std::vector<int>& pids);

// The argument list of a file dialog with zenity or kdialog, whichever is installed; empty
// when neither is.
std::vector<std::string> FileDialogCommand(EFileAction action, const std::string& folder, const std::string& ext);
// An address or path that may be handed to the opener: not empty and not starting with '-',
// which the opener would take for an option.
bool IsOpenableAddress(const char* url);
