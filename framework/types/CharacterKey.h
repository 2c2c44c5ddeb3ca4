#pragma once

#include "framework/types/IGraphicsStructs.h"

// The editor's virtual key of a key that types a character (IKeyPress::VK). Letters, named by
// their upper case, and digits carry their ASCII code, and the space bar kVK_SPACE, so that
// shortcuts can match them; every other character is known only by its text, because the
// ASCII codes of punctuation are the virtual keys of the editing keys ('.' is kVK_DELETE,
// '(' kVK_DOWN). Back ends that translate keys, and the host's keys, go through this.
constexpr int VirtualKeyOfCharacter(char32_t c)
{
  if (c == U' ') return kVK_SPACE;
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a' + U'A');
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return static_cast<int>(c);
  return kVK_NONE;
}
