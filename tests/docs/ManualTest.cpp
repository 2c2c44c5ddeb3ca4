// The manual as the build leaves it in the bundle: a real PDF of the expected length that
// speaks of every meter mode, whose contents give each heading's page and whose lines keep
// each number with its unit, read back with pdftotext.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DocsTestSupport.h"

namespace
{
using qvtest::ReadFile;

// The manual has 19 pages; a build that loses chapters or pictures falls short.
constexpr long kMinPages = 18;

const std::string kManual = std::string(QV_BUNDLE_PATH) + "/Contents/Resources/Quarvel2 manual.pdf";

// The manual's text, one form feed after each page; empty when pdftotext fails.
std::string ManualText()
{
  return qvtest::ProgramOutput({"pdftotext", "-layout", kManual, "-"});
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

// The lines of the manual from the line that is exactly `heading` (the heading itself, not its
// contents entry) up to the line that is exactly `next`, joined with spaces.
std::string SectionText(const std::vector<std::vector<std::string>>& pages, const std::string& heading,
                        const std::string& next)
{
  std::string section;
  bool inside = false;
  for (const auto& page : pages)
    for (const std::string& line : page)
    {
      if (inside && line == next) return section;
      if (inside) section += line + " ";
      inside = inside || line == heading;
    }
  return section;
}

// Each number with its unit ("3 s", "-18 dBFS", "99 %") and each dimension with its unit
// ("472 × 308 points") in `text`, spaces removed, with how often it occurs. pdftotext may
// write the space before a unit narrower than a blank, or not at all.
std::map<std::string, int> NumbersWithUnits(const std::string& text)
{
  static const std::regex numberWithUnit(
    R"((^|[^\w.])((?:−|\+|-)?[0-9]+(?:\.[0-9]+)? ?(?:× ?[0-9]+ ?)?(?:dBFS|dB|LUFS|LU|kHz|MHz|Hz|ms|s|VU|points|%))(?![\w%]))");
  std::map<std::string, int> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), numberWithUnit); it != std::sregex_iterator(); ++it)
  {
    std::string key = (*it)[2].str();
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    ++found[key];
  }
  return found;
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

// The keep-units filter turns the spaces of "3 s" and "472 × 308 points" into non-breaking
// ones: each such group of the sources is printed whole on one line, as often as the sources
// have it (table cells and soft line breaks included).
TEST(Manual, NoNumberIsPrintedApartFromItsUnitOrDimension)
{
  std::string sources;
  for (const auto& entry : std::filesystem::directory_iterator(QV_MANUAL_SOURCE_DIR))
    if (entry.path().extension() == ".md") sources += ReadFile(entry.path().string()) + "\n";
  std::replace(sources.begin(), sources.end(), '\n', ' ');
  const std::map<std::string, int> written = NumbersWithUnits(sources);
  ASSERT_GT(written.count("472×308points"), 0u) << "the sources name no dimension";

  std::map<std::string, int> printed;
  for (const auto& page : Pages(ManualText()))
    for (const std::string& line : page)
      for (const auto& [group, count] : NumbersWithUnits(line)) printed[group] += count;
  ASSERT_FALSE(printed.empty()) << "pdftotext could not read " << kManual;
  for (const auto& [group, count] : written)
    EXPECT_GE(printed[group], count) << "\"" << group << "\" is broken across a line " << count - printed[group]
                                     << " time(s)";
}

// MATCH moves the pre-gain by the maximum in dB, which PPM BBC shows as a mark and both PPM
// modes show as "0.0" far below the reference: the gain match section tells both modes.
TEST(Manual, GainMatchIsToldForThePpmModes)
{
  const std::string section = SectionText(Pages(ManualText()), "Gain match", "Readouts, red needle and overload LED");
  ASSERT_FALSE(section.empty()) << "no gain match section in " << kManual;
  for (const char* term : {"PPM BBC", "mark 4", "MAX 2.4 raises it by 6.4 dB", "PPM EBU", "−70 dBFS", "+36 dB"})
    EXPECT_THAT(section, testing::HasSubstr(term));
}
