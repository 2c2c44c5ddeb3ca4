/*
 * Finds and starts outside programs with posix_spawnp, handing over argument lists directly.
 * CapturedProgram owns one child process and the read end of a pipe on its standard output. Start
 * resets the state and spawns the child. Poll, called repeatedly, drains the pipe without blocking
 * and reaps the child with WNOHANG. Stop, also run by the destructor, kills the child and reaps
 * it. FileDialogCommand uses ProgramOnPath to choose between zenity and kdialog.
 */
#include "framework/platform/ExternalPrograms.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace
{
// The pointers point into argv's own strings, so they are valid only while argv lives unchanged.
// The trailing nullptr ends the list as spawn requires.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv)
{
  std::vector<char*> ptrs;
  ptrs.reserve(argv.size() + 1);
  for (const std::string& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  return ptrs;
}
} // namespace

bool ProgramOnPath(const std::string& name)
{
  const char* path = std::getenv("PATH");
  // A name that holds a slash is not looked up on PATH; it is reported as absent.
  if (!path || name.empty() || name.find('/') != std::string::npos) return false;
  std::string dirs = path;
  size_t start = 0;
  // The `<=` lets a trailing empty entry be reached. For PATH "/usr/bin:" the loop sees "/usr/bin"
  // and then "", and empty entries are skipped rather than taken as the current folder.
  while (start <= dirs.size())
  {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

int SpawnProgram(const std::vector<std::string>& argv)
{
  if (argv.empty()) return -1;
  std::vector<char*> args = ArgvPointers(argv);
  pid_t pid = -1;
  // posix_spawnp reports failure through its return value. The child gets this process's
  // environment.
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return static_cast<int>(pid);
}

bool CapturedProgram::Start(const std::vector<std::string>& argv)
{
  // Any earlier child is killed and its pipe closed before the state is reset for the new one.
  Stop();
  mOutput.clear();
  mLineEnded = false;
  mStatus = -1;
  if (argv.empty()) return false;
  int fds[2];
  // With O_CLOEXEC, neither pipe end reaches the child except the copy that dup2 places on its
  // standard output.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> args = ArgvPointers(argv);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the write end, so read returns 0 once every writer in the child has closed
  // it.
  close(fds[1]);
  if (spawned != 0)
  {
    close(fds[0]);
    return false;
  }
  // Non-blocking reads return -1 with EAGAIN when the pipe is empty, which ends ReadAvailable's
  // loop instead of stalling it.
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  mPid = static_cast<int>(pid);
  mFd = fds[0];
  return true;
}

void CapturedProgram::ReadAvailable()
{
  // A program that floods its output is drained by at most this much a poll, so that a poll
  // never stalls the editor's timer: a pipe holds 64 KiB unless its writer enlarges it.
  constexpr size_t kMaxReadPerPoll = size_t{64} << 10;
  char buffer[4096];
  for (size_t taken = 0; mFd >= 0 && taken < kMaxReadPerPoll;)
  {
    const ssize_t n = read(mFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const size_t size = static_cast<size_t>(n);
    taken += size;
    // Once the first line has ended, the rest is still read so the child never blocks on a full
    // pipe, but it is dropped.
    if (mLineEnded) continue;
    const char* newline = static_cast<const char*>(std::memchr(buffer, '\n', size));
    const size_t lineBytes = newline ? static_cast<size_t>(newline - buffer) : size;
    // The room left never goes below zero, because mLineEnded is set when the line reaches the
    // limit. With 65530 bytes held and 10 read without a newline, 6 are appended and the line is
    // ended.
    mOutput.append(buffer, std::min(lineBytes, kMaxOutputLine - mOutput.size()));
    mLineEnded = newline || mOutput.size() == kMaxOutputLine;
  }
}

void CapturedProgram::ClosePipe()
{
  if (mFd >= 0) close(mFd);
  mFd = -1;
}

bool CapturedProgram::Poll()
{
  // A program that was never started, or has already been reaped, counts as ended.
  if (mPid <= 0) return true;
  ReadAvailable();
  int status = 0;
  const pid_t r = waitpid(static_cast<pid_t>(mPid), &status, WNOHANG);
  // 0 means the child is still running; an interrupted wait is tried again at the next poll.
  if (r == 0 || (r < 0 && errno == EINTR)) return false;
  // Ended; or collected by a host that reaps every child, its status then unknown.
  mStatus = r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  mPid = -1;
  // What it wrote just before it ended.
  ReadAvailable();
  ClosePipe();
  return true;
}

void CapturedProgram::Stop()
{
  if (mPid > 0)
  {
    // SIGKILL cannot be caught, so the blocking wait that follows returns; it is retried when a
    // signal interrupts it.
    kill(static_cast<pid_t>(mPid), SIGKILL);
    int status = 0;
    while (waitpid(static_cast<pid_t>(mPid), &status, 0) < 0 && errno == EINTR) {}
    mPid = -1;
  }
  ClosePipe();
}

std::vector<std::string> FileDialogCommand(EFileAction action, const std::string& folder, const std::string& ext,
                                           unsigned long parentWindow)
{
  const bool save = action == EFileAction::Save;
  // A trailing slash makes the dialogs open inside the folder: "/home/x" becomes "/home/x/".
  const std::string start = folder.empty() ? std::string() : (folder.back() == '/' ? folder : folder + "/");
  const std::string parent = parentWindow ? std::to_string(parentWindow) : std::string();
  // zenity is preferred when both programs are installed.
  if (ProgramOnPath("zenity"))
  {
    std::vector<std::string> argv = {"zenity", "--file-selection", save ? "--title=Save file" : "--title=Open file"};
    // zenity replaces an existing file without asking unless told to ask.
    if (save) argv.insert(argv.end(), {"--save", "--confirm-overwrite"});
    if (!start.empty()) argv.push_back("--filename=" + start);
    if (!ext.empty()) argv.push_back("--file-filter=*." + ext);
    if (!parent.empty()) argv.push_back("--attach=" + parent);
    return argv;
  }
  if (ProgramOnPath("kdialog"))
  {
    // kdialog's save dialog asks before replacing a file by itself.
    std::vector<std::string> argv = {"kdialog", save ? "--getsavefilename" : "--getopenfilename",
                                     start.empty() ? std::string(".") : start};
    if (!ext.empty()) argv.push_back("*." + ext);
    if (!parent.empty()) argv.insert(argv.end(), {"--attach", parent});
    return argv;
  }
  return {};
}

// Rejects null, empty strings and strings that start with '-'.
bool IsOpenableAddress(const char* url) { return url && url[0] != '\0' && url[0] != '-'; }
