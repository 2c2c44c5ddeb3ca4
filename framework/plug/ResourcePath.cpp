/*
 * Finds the bundle's Resources folder from the file dladdr reports for this function, climbing two
 * directory levels.
 */
#include "framework/plug/ResourcePath.h"

#include <dlfcn.h>

std::string BundleResourcePath()
{
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&BundleResourcePath), &info) == 0 || !info.dli_fname) return std::string();
  std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  // A bare file name gives a relative path.
  if (slash == std::string::npos) return "../Resources";
  path.erase(slash);
  const size_t parent = path.find_last_of('/');
  return (parent == std::string::npos ? std::string(".") : path.substr(0, parent)) + "/Resources";
}
