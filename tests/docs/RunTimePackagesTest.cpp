// A bundle copied to another machine loads only where the libraries it was linked against are
// installed, and a host that cannot load it usually says nothing. The README and the manual's
// install page name the Debian package of every library the binary itself asks for (its
// NEEDED entries, read with readelf, each found with dpkg-query), and how to see what is missing.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DocsTestSupport.h"

namespace
{
const std::string kBinary = std::string(QV_BUNDLE_PATH) + "/Contents/x86_64-linux/Quarvel2.so";

std::set<std::string> NeededLibraries()
{
  const std::string dynamic = qvtest::ProgramOutput({"readelf", "--dynamic", kBinary});
  static const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(dynamic.begin(), dynamic.end(), needed); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

// The package that installs each of `libraries` for this architecture ("libcairo2" for
// "libcairo.so.2"), asked of dpkg-query in one call; it also lists the 32-bit copies, whose paths
// lack the architecture's folder.
std::map<std::string, std::string> PackagesOf(const std::set<std::string>& libraries)
{
  std::vector<std::string> args = {"dpkg-query", "--search"};
  for (const std::string& library : libraries) args.push_back("*/" + library);
  std::istringstream owners(qvtest::ProgramOutput(args));
  std::map<std::string, std::string> packages;
  for (std::string line; std::getline(owners, line);)
  {
    const size_t colon = line.find(':');
    const size_t folder = line.find("/x86_64-linux-gnu/");
    if (folder == std::string::npos || colon == std::string::npos) continue;
    packages[line.substr(line.rfind('/') + 1)] = line.substr(0, colon);
  }
  return packages;
}

// The sanitizer runtimes are linked only into the test build; no shipped bundle asks for them.
bool IsSanitizerRuntime(const std::string& library)
{
  return library.rfind("libasan.", 0) == 0 || library.rfind("libubsan.", 0) == 0 || library.rfind("libtsan.", 0) == 0;
}
} // namespace

TEST(RunTimePackages, TheReadmeAndTheInstallPageNameThePackageOfEveryLibraryTheBinaryNeeds)
{
  std::set<std::string> libraries = NeededLibraries();
  ASSERT_TRUE(libraries.count("libcairo.so.2")) << "readelf found no NEEDED entries in " << kBinary;
  std::erase_if(libraries, IsSanitizerRuntime);
  const std::map<std::string, std::string> packages = PackagesOf(libraries);

  const struct
  {
    const char* name;
    std::string text;
  } documents[] = {
    {"README.md", qvtest::ReadFile(QV_README)},
    {"install page", qvtest::ReadFile(std::string(QV_MANUAL_SOURCE_DIR) + "/12-install.md")},
  };
  for (const auto& document : documents)
  {
    SCOPED_TRACE(document.name);
    ASSERT_FALSE(document.text.empty());
    EXPECT_NE(document.text.find("ldd "), std::string::npos) << "does not say how to see what is missing";
    for (const std::string& library : libraries)
    {
      const auto found = packages.find(library);
      ASSERT_NE(found, packages.end()) << "no package installs " << library;
      const std::string& package = found->second;
      // Whole words only: "libcurl4" must not be taken for "libcurl4-openssl-dev".
      const std::regex word("(^|[^A-Za-z0-9.+-])" + std::regex_replace(package, std::regex(R"([.+])"), R"(\$&)") +
                            "($|[^A-Za-z0-9+-]|\\.($|[^A-Za-z0-9]))");
      EXPECT_TRUE(std::regex_search(document.text, word)) << package << " (for " << library << ") is not named";
    }
  }
}
