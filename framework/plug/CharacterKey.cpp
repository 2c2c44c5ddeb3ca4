#include "framework/plug/CharacterKey.h"

#include "framework/types/IGraphicsStructs.h"

int VirtualKeyOfCharacter(char32_t c)
{
  if (c == U' ') return kVK_SPACE;
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a' + U'A');
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return static_cast<int>(c);
  return kVK_NONE;
}
