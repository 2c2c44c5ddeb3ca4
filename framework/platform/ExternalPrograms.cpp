#include "framework/platform/ExternalPrograms.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace
{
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
  if (!path || name.empty() || name.find('/') != std::string::npos) return false;
  std::string dirs = path;
  size_t start = 0;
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
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return static_cast<int>(pid);
}

int RunProgramAndCapture(const std::vector<std::string>& argv, std::string& output)
{
  output.clear();
  if (argv.empty()) return -1;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> args = ArgvPointers(argv);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0)
  {
    close(fds[0]);
    return -1;
  }
  char buffer[4096];
  for (;;)
  {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0)
      output.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ReapPrograms(std::vector<int>& pids)
{
  for (size_t i = 0; i < pids.size();)
  {
    int status = 0;
    const pid_t r = waitpid(static_cast<pid_t>(pids[i]), &status, WNOHANG);
    // Ended, or no longer ours to wait for (a host that reaps every child).
    if (r == static_cast<pid_t>(pids[i]) || (r < 0 && errno == ECHILD))
      pids.erase(pids.begin() + static_cast<long>(i));
    else
      ++i;
  }
}

std::vector<std::string> FileDialogCommand(EFileAction action, const std::string& folder, const std::string& ext)
{
  const bool save = action == EFileAction::Save;
  const std::string start = folder.empty() ? std::string() : (folder.back() == '/' ? folder : folder + "/");
  if (ProgramOnPath("zenity"))
  {
    std::vector<std::string> argv = {"zenity", "--file-selection", save ? "--title=Save file" : "--title=Open file"};
    if (save) argv.push_back("--save");
    if (!start.empty()) argv.push_back("--filename=" + start);
    if (!ext.empty()) argv.push_back("--file-filter=*." + ext);
    return argv;
  }
  if (ProgramOnPath("kdialog"))
  {
    std::vector<std::string> argv = {"kdialog", save ? "--getsavefilename" : "--getopenfilename",
                                     start.empty() ? std::string(".") : start};
    if (!ext.empty()) argv.push_back("*." + ext);
    return argv;
  }
  return {};
}

bool IsOpenableAddress(const char* url) { return url && url[0] != '\0' && url[0] != '-'; }
