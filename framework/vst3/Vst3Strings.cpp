#include "framework/vst3/Vst3Strings.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

namespace qv::vst3
{
namespace
{
// Decodes one UTF-8 sequence; malformed bytes count as one replacement character.
char32_t DecodeUTF8(const unsigned char*& p)
{
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
  else return 0xFFFD;
  for (int i = 0; i < extra; ++i)
  {
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (*p++ & 0x3F);
  }
  return cp > 0x10FFFF ? 0xFFFD : cp;
}

void AppendUTF8(std::string& out, char32_t cp)
{
  if (cp < 0x80)
    out += static_cast<char>(cp);
  else if (cp < 0x800)
  {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else if (cp < 0x10000)
  {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
} // namespace

void CopyToUTF16(const char* utf8, Steinberg::char16* dest, int capacity)
{
  if (!dest || capacity <= 0) return;
  int n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
  while (*p)
  {
    const char32_t cp = DecodeUTF8(p);
    if (cp >= 0x10000)
    {
      if (n + 2 > capacity - 1) break;
      const char32_t v = cp - 0x10000;
      dest[n++] = static_cast<Steinberg::char16>(0xD800 + (v >> 10));
      dest[n++] = static_cast<Steinberg::char16>(0xDC00 + (v & 0x3FF));
    }
    else
    {
      if (n + 1 > capacity - 1) break;
      dest[n++] = static_cast<Steinberg::char16>(cp);
    }
  }
  dest[n] = 0;
}

std::string UTF16ToUTF8(const Steinberg::char16* text, int maxUnits)
{
  std::string out;
  if (!text) return out;
  for (int i = 0; i < maxUnits && text[i]; ++i)
  {
    char32_t cp = static_cast<char16_t>(text[i]);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < maxUnits)
    {
      const char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000)
      {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
      else
        cp = 0xFFFD;
    }
    else if (cp >= 0xD800 && cp < 0xE000)
      cp = 0xFFFD;
    AppendUTF8(out, cp);
  }
  return out;
}

void CopyToChar8(const char* text, Steinberg::char8* dest, int capacity)
{
  if (!dest || capacity <= 0) return;
  const size_t n = std::min(std::strlen(text ? text : ""), static_cast<size_t>(capacity - 1));
  if (n) std::memcpy(dest, text, n);
  dest[n] = 0;
}
} // namespace qv::vst3
