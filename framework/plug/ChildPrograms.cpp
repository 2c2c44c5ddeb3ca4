#include "framework/plug/ChildPrograms.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace
{
std::vector<int>& Kept()
{
  static std::vector<int> pids;
  return pids;
}
} // namespace

void KeepChildToReap(int pid)
{
  if (pid > 0) Kept().push_back(pid);
}

void ReapEndedChildren()
{
  auto& pids = Kept();
  pids.erase(std::remove_if(pids.begin(), pids.end(),
                            [](int pid) {
                              int status = 0;
                              const pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
                              // Ended, or no longer ours to wait for (a host that reaps every child).
                              return r == static_cast<pid_t>(pid) || (r < 0 && errno == ECHILD);
                            }),
             pids.end());
}

size_t ChildrenToReap() { return Kept().size(); }
