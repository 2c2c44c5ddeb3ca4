/*
 * Converts between UTF-8 bytes and Unicode code points, and turns any sequence that is not
 * well-formed UTF-8 into U+FFFD. DecodeOne reads one sequence and always moves at least one byte
 * forward, so every loop over it ends. AppendUtf8 encodes one code point. ValidUtf8 scans a C
 * string with DecodeOne and builds a repaired copy, decoding and then re-encoding the text, only
 * when a sequence fails.
 */
#include "framework/graphics/Utf8.h"

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i]; advances i; kReplacement for an invalid sequence.
char32_t DecodeOne(const char* text, size_t size, size_t& i)
{
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80)
  {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // The lead byte's top bits give the number of continuation bytes and its payload. min is the
  // smallest value that needs that length, so overlong forms are rejected below: C0 80 decodes to
  // 0, which is under 0x80, and so becomes U+FFFD.
  if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
  else
  {
    ++i;
    return kReplacement;
  }
  // The last continuation byte is at i + extra and must lie before size. For E2 82 at the end of
  // the text, i + 2 equals size, so the sequence is replaced.
  if (i + static_cast<size_t>(extra) >= size)
  {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k)
  {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80)
    {
      // Only the lead byte is consumed on failure, so the byte that broke the sequence is decoded
      // afresh and may start a valid sequence of its own.
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // UTF-16 surrogate halves and values past U+10FFFF are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
  {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}
} // namespace

std::u32string Utf8ToCodePoints(const std::string& text)
{
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) out.push_back(DecodeOne(text.data(), text.size(), i));
  return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
  // Surrogates and values out of range are encoded as U+FFFD rather than as bytes no decoder
  // accepts.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80)
  {
    out.push_back(static_cast<char>(cp));
  }
  else if (cp < 0x800)
  {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  else if (cp < 0x10000)
  {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  else
  {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string CodePointsToUtf8(const std::u32string& codePoints)
{
  std::string out;
  for (char32_t cp : codePoints) AppendUtf8(out, cp);
  return out;
}

const char* ValidUtf8(const char* text, std::string& buffer)
{
  if (!text) return "";
  const size_t size = std::char_traits<char>::length(text);
  size_t i = 0;
  while (i < size)
  {
    // A literal U+FFFD in the text (EF BF BD) also compares equal here, so such text gets a copy
    // too, with the same bytes.
    if (DecodeOne(text, size, i) == kReplacement)
    {
      // The whole text is decoded again from its start. The returned pointer stays valid only
      // while buffer is left unchanged.
      buffer = CodePointsToUtf8(Utf8ToCodePoints(text));
      return buffer.c_str();
    }
  }
  return text;
}
