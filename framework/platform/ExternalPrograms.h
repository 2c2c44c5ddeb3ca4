#pragma once

#include <string>
#include <vector>

#include "framework/types/IGraphicsStructs.h"

// Programs the editor starts: file dialogs and the desktop's opener of files and addresses.
// Every program is started directly with an argument list (posix_spawnp), never through a
// shell, so no text the user or a file gave can change what runs.

// Whether an executable of that name lies in a folder of PATH.
bool ProgramOnPath(const std::string& name);
// Starts argv[0] with argv, without waiting; the process id, or -1.
int SpawnProgram(const std::vector<std::string>& argv);

// A program whose standard output is collected while it runs, watched without ever waiting
// for it (the editor polls it from its timer). Destroying the object ends a program still
// running and collects it. Main thread only.
class CapturedProgram
{
public:
  // Far longer than any path a dialog answers with.
  static constexpr size_t kMaxOutputLine = size_t{64} << 10;

  CapturedProgram() = default;
  ~CapturedProgram() { Stop(); }
  CapturedProgram(const CapturedProgram&) = delete;
  CapturedProgram& operator=(const CapturedProgram&) = delete;

  // Starts argv[0] with argv; false when it could not be started.
  bool Start(const std::vector<std::string>& argv);
  // Takes the output written so far and tells, without waiting, whether the program has ended.
  bool Poll();
  // The first line the program wrote to its standard output, without its newline and cut at
  // kMaxOutputLine bytes; the rest of the output is read and dropped.
  const std::string& Output() const { return mOutput; }
  // Its exit status once Poll() has seen it end; -1 when it did not exit normally.
  int ExitStatus() const { return mStatus; }
  // Ends a running program and collects it.
  void Stop();

private:
  void ReadAvailable();
  void ClosePipe();

  int mPid = -1;
  int mFd = -1;
  std::string mOutput;
  bool mLineEnded = false;
  int mStatus = -1;
};

// The argument list of a file dialog with zenity or kdialog, whichever is installed; empty
// when neither is. A save dialog asks before it replaces a file. A parent window other than 0
// makes the dialog transient for it (it stays above the host's window).
std::vector<std::string> FileDialogCommand(EFileAction action, const std::string& folder, const std::string& ext,
                                           unsigned long parentWindow = 0);
// An address or path that may be handed to the opener: not empty and not starting with '-',
// which the opener would take for an option.
bool IsOpenableAddress(const char* url);
