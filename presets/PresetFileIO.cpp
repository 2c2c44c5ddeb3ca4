#include "presets/PresetFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace
{
bool WriteAll(int fd, const char* data, size_t size)
{
  while (size > 0)
  {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0)
    {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a save writes: the final target of a chain of symbolic links (a relative link
// read from the folder of the link), so that the links stay links and their target gets
// the bytes. A path that names no link, or names none any more, is its own target.
std::string FinalTarget(const std::string& path)
{
  // The kernel's own limit on links followed in one lookup.
  constexpr int kMaxLinks = 40;
  std::string target = path;
  for (int i = 0; i < kMaxLinks; ++i)
  {
    struct stat st{};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char link[4096];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof(link));
    if (n <= 0 || static_cast<size_t>(n) >= sizeof(link)) return target;
    const std::string next(link, static_cast<size_t>(n));
    target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
  }
  return target;
}

// Creates a new, empty file next to the target. The name starts with a dot and holds no
// ".qvs", so that a file left behind by a crash is never listed as a preset.
int CreateTempFile(const std::string& folder, std::string& tempPath)
{
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    char name[64];
    std::snprintf(name, sizeof(name), "/.qv-save-%08x.tmp", static_cast<unsigned>(device()));
    tempPath = folder + name;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
} // namespace

FILE* OpenRegularFileForReading(const char* path)
{
  if (!path || !*path) return nullptr;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
  {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

bool ReadRegularFile(const char* path, size_t maxBytes, std::string& out)
{
  FILE* file = OpenRegularFileForReading(path);
  if (!file) return false;
  std::string bytes;
  char block[4096];
  bool ok = true;
  for (;;)
  {
    const size_t n = std::fread(block, 1, sizeof(block), file);
    if (n > maxBytes - bytes.size())
    {
      ok = false;
      break;
    }
    bytes.append(block, n);
    if (n < sizeof(block))
    {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  if (ok) out = std::move(bytes);
  return ok;
}

bool WriteFileReplacing(const char* path, const std::string& bytes)
{
  if (!path || !*path)
  {
    errno = ENOENT; // as opening an empty path answers
    return false;
  }
  const std::string target = FinalTarget(path);
  std::string tempPath;
  const int fd = CreateTempFile(FolderOf(target), tempPath);
  if (fd < 0) return false;

  // The error of the first step that fails, which the clean-up after it must not replace.
  int error = 0;
  const auto step = [&error](bool done) {
    if (!done && error == 0) error = errno;
    return done;
  };
  struct stat old{};
  bool ok = true;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = step(::fchmod(fd, old.st_mode & 07777) == 0);
  ok = ok && step(WriteAll(fd, bytes.data(), bytes.size()));
  ok = ok && step(::fsync(fd) == 0);
  ok = step(::close(fd) == 0) && ok;
  ok = ok && step(::rename(tempPath.c_str(), target.c_str()) == 0);
  if (!ok)
  {
    ::unlink(tempPath.c_str());
    errno = error;
  }
  return ok;
}
