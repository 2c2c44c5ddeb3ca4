#include "presets/XmlParse.h"

namespace
{
// Counts every '<' that TinyXML could take for the start of an element: one followed by
// a letter, '_' or a byte above 126. Comments and attribute values are counted too, so
// the count never falls below the number of elements.
bool ElementTagsWithin(const char* text, size_t limit)
{
  size_t count = 0;
  for (const char* p = text; *p; ++p)
  {
    if (*p != '<') continue;
    const unsigned char next = static_cast<unsigned char>(p[1]);
    const bool startsName = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '_' || next > 126;
    if (startsName && ++count > limit) return false;
  }
  return true;
}
} // namespace

bool ParseXmlBounded(TiXmlDocument& doc, const char* text, TiXmlEncoding encoding)
{
  if (!text || !ElementTagsWithin(text, kMaxXmlElements)) return false;
  doc.Parse(text, nullptr, encoding);
  return !doc.Error();
}

std::string NormalizeXmlFileText(const std::string& bytes)
{
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i)
  {
    if (bytes[i] == '\r')
    {
      text += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    else
    {
      text += bytes[i];
    }
  }
  return text;
}
