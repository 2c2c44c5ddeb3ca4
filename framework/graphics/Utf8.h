#pragma once

#include <string>

// UTF-8 text as the drawing library needs it: cairo refuses (and stays in error after)
// any invalid sequence, so text from files, hosts and users goes through these first.

// Code points of a UTF-8 text; an invalid byte becomes U+FFFD.
std::u32string Utf8ToCodePoints(const std::string& text);
std::string CodePointsToUtf8(const std::u32string& codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);
// The text itself when it is valid UTF-8, else a repaired copy in buffer.
const char* ValidUtf8(const char* text, std::string& buffer);
