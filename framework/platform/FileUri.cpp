/*
 * Pulls the first local file path out of a uri-list text. Each line loses a trailing CR, and
 * comments, lines of other schemes and lines of other hosts are skipped. The path is
 * percent-decoded, and a line whose decoding fails is skipped so that the next one is tried.
 */
#include "framework/platform/FileUri.h"

#include <sstream>

namespace
{
int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False for a broken escape or an escaped NUL, which no path holds.
bool PercentDecode(const std::string& in, std::string& out)
{
  out.clear();
  for (size_t i = 0; i < in.size(); ++i)
  {
    if (in[i] != '%')
    {
      out.push_back(in[i]);
      continue;
    }
    // Fewer than two characters follow the '%'. For "a%4", i is 1 and i + 2 is 3, which equals the
    // size.
    if (i + 2 >= in.size()) return false;
    const int hi = HexValue(in[i + 1]);
    const int lo = HexValue(in[i + 2]);
    // "%00" is refused along with non-hex digits.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}
} // namespace

std::string FirstLocalPathFromUriList(const std::string& uriList)
{
  std::istringstream lines(uriList);
  std::string line;
  const std::string scheme = "file://";
  while (std::getline(lines, line))
  {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.compare(0, scheme.size(), scheme) != 0) continue;
    const size_t pathStart = line.find('/', scheme.size());
    if (pathStart == std::string::npos) continue;
    const std::string host = line.substr(scheme.size(), pathStart - scheme.size());
    if (!host.empty() && host != "localhost") continue;
    std::string path;
    if (PercentDecode(line.substr(pathStart), path)) return path;
  }
  return std::string();
}
