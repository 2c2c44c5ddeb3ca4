#include "presets/XmlValueText.h"

#include <charconv>
#include <cmath>
#include <cstring>

std::string FormatXmlValue(double value)
{
  // The largest finite double prints 309 integer digits.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return "0.000000";
  return std::string(text, result.ptr);
}

double ParseXmlValue(const char* text)
{
  if (!text) return 0.0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-')
  {
    negative = *p == '-';
    ++p;
  }
  // from_chars takes no sign of its own here: the sign was taken above.
  if (*p == '+' || *p == '-') return 0.0;

  const char* end = p + std::strlen(p);
  double value = 0.0;
  std::from_chars_result result{};
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
  {
    if (p[2] == '-') return 0.0;
    result = std::from_chars(p + 2, end, value, std::chars_format::hex);
  }
  else
    result = std::from_chars(p, end, value, std::chars_format::general);
  // "0x" without hexadecimal digits reads as the 0 before it.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}
