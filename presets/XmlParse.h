#pragma once

#include <cstddef>
#include <string>

#include <tinyxml.h>

// TinyXML builds, walks and frees its trees recursively, one level per nesting level, so
// a deeply nested text exhausts the stack. Every text from outside the plug-in is
// therefore parsed only when it holds at most this many element tags (every level of
// nesting needs one); the preset format holds 34.
constexpr size_t kMaxXmlElements = 2048;

// Parses the text (up to its first zero byte) into the document with the encoding given;
// false for a parse error or a text with more element tags than kMaxXmlElements.
bool ParseXmlBounded(TiXmlDocument& doc, const char* text, TiXmlEncoding encoding);

// What TinyXML makes of a file's bytes before it parses them: the text up to the first
// zero byte, with every CR LF pair and every lone CR turned into one LF.
std::string NormalizeXmlFileText(const std::string& bytes);
