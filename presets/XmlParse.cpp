#include "presets/XmlParse.h"

namespace
{
// The longest step TinyXML takes over one UTF-8 character is four bytes.
constexpr size_t kUtf8StepPadding = 8;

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
  // TinyXML steps over a UTF-8 character by the length its lead byte announces, also when
  // the text ends inside it; zero bytes after the end keep such a step within the buffer.
  std::string padded(text);
  padded.append(kUtf8StepPadding, '\0');
  doc.Parse(padded.c_str(), nullptr, encoding);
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
