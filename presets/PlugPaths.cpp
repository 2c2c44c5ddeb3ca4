#include "presets/PlugPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/plug/IPlugBase.h"
#include "presets/PresetFileIO.h"

namespace
{
// Product folders are shared with no one else: never world-writable, whatever the umask.
constexpr mode_t kProductFolderMode = 0775;
// Missing parents of the user data folder, as the XDG base-directory convention creates them.
constexpr mode_t kParentFolderMode = 0700;

bool Exists(const std::string& path)
{
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

void CreateMissingParents(const std::string& path)
{
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
  {
    const std::string parent = path.substr(0, slash);
    if (!Exists(parent)) ::mkdir(parent.c_str(), kParentFolderMode);
  }
}

void CreateFolder(const std::string& path)
{
  if (Exists(path)) return;
  CreateMissingParents(path);
  ::mkdir(path.c_str(), kProductFolderMode);
}

std::string HomeFolder()
{
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  std::vector<char> buffer(16384);
  struct passwd pw{};
  struct passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return {};
}

bool IsBlank(char c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The integer at the start of the text as "%d" reads it; false when there is none or it
// does not fit an int.
bool ReadInt(const char* text, int& value)
{
  while (IsBlank(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (*text < '0' || *text > '9') return false;
  long long magnitude = 0;
  const auto result = std::from_chars(text, text + std::strlen(text), magnitude);
  if (result.ec != std::errc()) return false;
  const long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  value = static_cast<int>(signedValue);
  return true;
}
} // namespace

std::string AppSupportPath()
{
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return dataHome;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share";
}

void IMPlugPaths::CreateProductFolders()
{
  mProductFolder.clear();
  mVST3Folder.clear();
  const std::string base = AppSupportPath();
  if (base.empty() || !mOwner) return;
  mProductFolder = base + "/" + mOwner->GetProductName();
  CreateFolder(mProductFolder);
  mVST3Folder = mProductFolder + "/VST3";
  CreateFolder(mVST3Folder);
}

int IMPlugPaths::ReadIniInt(const char* /*section*/, const char* key, int defaultValue) const
{
  if (mProductFolder.empty()) return defaultValue;
  FILE* file = OpenRegularFileForReading((mProductFolder + "/plugin.ini").c_str());
  if (!file) return defaultValue;
  const int value = ReadIniIntFromStream(file, key, defaultValue);
  std::fclose(file);
  return value;
}

int ReadIniIntFromStream(FILE* file, const char* key, int defaultValue)
{
  int result = defaultValue;
  if (!file || !key) return result;
  const size_t keyLength = std::strlen(key);
  char line[2048];
  while (std::ftell(file) < kMaxIniFileBytes && std::fgets(line, sizeof(line), file))
  {
    int value = 0;
    if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == '=' && ReadInt(line + keyLength + 1, value))
      result = value;
  }
  return result;
}
