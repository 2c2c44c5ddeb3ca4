// The manual as the build leaves it in the bundle: a real PDF of the expected length that
// speaks of every meter mode and whose contents give each heading's page, read back with
// pdftotext.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
// The manual has 19 pages; a build that loses chapters or pictures falls short.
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
  // One file per process: ctest runs this file's tests side by side, each in a process of its own.
  const std::string out = testing::TempDir() + "/quarvel2-manual-" + std::to_string(getpid()) + ".txt";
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

std::string Trimmed(const std::string& s)
{
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The trimmed lines of each page.
std::vector<std::vector<std::string>> Pages(const std::string& text)
{
  std::vector<std::vector<std::string>> pages(1);
  for (char c : text)
  {
    if (c == '\f') pages.emplace_back();
    else if (c == '\n') pages.back().emplace_back();
    else
    {
      if (pages.back().empty()) pages.back().emplace_back();
      pages.back().back() += c;
    }
  }
  for (auto& page : pages)
    for (std::string& line : page) line = Trimmed(line);
  return pages;
}

// The chapter and section headings of the manual's sources, in order: what its contents list.
std::vector<std::string> SourceHeadings()
{
  std::vector<std::filesystem::path> chapters;
  for (const auto& entry : std::filesystem::directory_iterator(QV_MANUAL_SOURCE_DIR))
    if (entry.path().extension() == ".md") chapters.push_back(entry.path());
  std::sort(chapters.begin(), chapters.end());
  std::vector<std::string> headings;
  for (const auto& chapter : chapters)
  {
    std::istringstream in(ReadFile(chapter.string()));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("# ", 0) == 0 || line.rfind("## ", 0) == 0) headings.push_back(Trimmed(line.substr(line.find(' '))));
  }
  return headings;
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

// Each heading's first line in the manual is its contents entry, which ends in a page number
// (after the leader dots); that page, past the contents, holds the heading itself.
TEST(Manual, ItsContentsGiveThePageOfEveryHeading)
{
  const std::vector<std::vector<std::string>> pages = Pages(ManualText());
  const std::vector<std::string> headings = SourceHeadings();
  ASSERT_GT(pages.size(), 1u) << "pdftotext could not read " << kManual;
  ASSERT_GE(headings.size(), 12u);
  const std::regex entryWithPage(R"((.*?)[ .]+([0-9]+))");
  for (const std::string& heading : headings)
  {
    SCOPED_TRACE(heading);
    long entryPage = -1;
    long page = -1;
    for (size_t p = 0; p < pages.size() && entryPage < 0; ++p)
      for (const std::string& line : pages[p])
      {
        std::smatch m;
        const bool numbered = std::regex_match(line, m, entryWithPage) && m[1] == heading;
        if (!numbered && line != heading) continue;
        entryPage = static_cast<long>(p) + 1;
        if (numbered) page = std::stol(m[2]);
        break;
      }
    ASSERT_GT(entryPage, 0) << "not in the manual";
    ASSERT_GT(page, entryPage) << "its contents entry on page " << entryPage << " gives no page past the contents";
    ASSERT_LE(page, static_cast<long>(pages.size()));
    const auto& lines = pages[static_cast<size_t>(page - 1)];
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << "not on page " << page;
  }
}
