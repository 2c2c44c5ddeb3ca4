// The manual as the build leaves it in the bundle: a real PDF of the expected length that
// speaks of every meter mode, read back with pdftotext.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace
{
// The manual has grown to 21 pages; a build that loses chapters or pictures falls short.
constexpr long kMinPages = 18;

const std::string kManual = std::string(QV_BUNDLE_PATH) + "/Contents/Resources/Quarvel2 manual.pdf";

std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The manual's text, one form feed after each page; empty when pdftotext fails.
std::string ManualText()
{
  const std::string out = testing::TempDir() + "/quarvel2-manual.txt";
  std::vector<std::string> args = {"pdftotext", "-layout", kManual, out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv.data(), environ) != 0) return std::string();
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
  std::string text = ReadFile(out);
  std::filesystem::remove(out);
  return text;
}
} // namespace

TEST(Manual, TheBundleCarriesAPdf)
{
  const std::string head = ReadFile(kManual).substr(0, 5);
  EXPECT_EQ(head, "%PDF-");
}

TEST(Manual, ItsTextCoversEveryMeterModeOnEnoughPages)
{
  const std::string text = ManualText();
  ASSERT_FALSE(text.empty()) << "pdftotext could not read " << kManual;
  EXPECT_GE(std::count(text.begin(), text.end(), '\f'), kMinPages);
  for (const char* term : {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM BBC", "PPM EBU", "White", "Classic",
                           "Black", "Retro", "Deluxe", "DAW Sync", "Check for updates automatically", "~/.vst3"})
    EXPECT_NE(text.find(term), std::string::npos) << term;
}
