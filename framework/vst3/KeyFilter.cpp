#include "framework/vst3/KeyFilter.h"

#include "framework/plug/HostLookup.h"
#include "framework/types/CharacterKey.h"

namespace qv::vst3
{
namespace
{
// The editor's virtual key for a VST3 key code; 0 where the text alone names the key.
int EditorVirtualKey(int16_t keyCode)
{
  if (keyCode >= kVst3KeyNumpad0 && keyCode <= kVst3KeyNumpad9) return 0x60 + (keyCode - kVst3KeyNumpad0);
  if (keyCode >= kVst3KeyF1 && keyCode <= kVst3KeyF12) return 0x70 + (keyCode - kVst3KeyF1);
  switch (keyCode)
  {
    case kVst3KeyBack: return 0x08;
    case kVst3KeyTab: return 0x09;
    case kVst3KeyClear: return 0x0C;
    case kVst3KeyReturn: return 0x0D;
    case kVst3KeyEnter: return 0x0D;
    case kVst3KeyPause: return 0x13;
    case kVst3KeyEscape: return 0x1B;
    case kVst3KeySpace: return 0x20;
    case kVst3KeyPageUp: return 0x21;
    case kVst3KeyNext:
    case kVst3KeyPageDown: return 0x22;
    case kVst3KeyEnd: return 0x23;
    case kVst3KeyHome: return 0x24;
    case kVst3KeyLeft: return 0x25;
    case kVst3KeyUp: return 0x26;
    case kVst3KeyRight: return 0x27;
    case kVst3KeyDown: return 0x28;
    case kVst3KeySelect: return 0x29;
    case kVst3KeyPrint: return 0x2A;
    case kVst3KeySnapshot: return 0x2C;
    case kVst3KeyInsert: return 0x2D;
    case kVst3KeyDelete: return 0x2E;
    case kVst3KeyHelp: return 0x2F;
    case kVst3KeyMultiply: return 0x6A;
    case kVst3KeyAdd: return 0x6B;
    case kVst3KeySeparator: return 0x6C;
    case kVst3KeySubtract: return 0x6D;
    case kVst3KeyDecimal: return 0x6E;
    case kVst3KeyDivide: return 0x6F;
    case kVst3KeyNumLock: return 0x90;
    case kVst3KeyScroll: return 0x91;
    case kVst3KeyShift: return 0x10;
    case kVst3KeyControl: return 0x11;
    case kVst3KeyAlt: return 0x12;
    default: return 0;
  }
}

std::string CharacterToUTF8(char16_t c)
{
  std::string out;
  if (c == 0 || (c >= 0xD800 && c < 0xE000)) return out;
  if (c < 0x80)
    out += static_cast<char>(c);
  else if (c < 0x800)
  {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void ApplyModifiers(EditorKeyPress& key, int16_t modifiers)
{
  key.shift = (modifiers & kVst3ModShift) != 0;
  key.command = (modifiers & kVst3ModCommand) != 0;
  key.option = (modifiers & kVst3ModAlternate) != 0;
}
} // namespace

EditorKeyPress TranslateVst3Key(char16_t character, int16_t keyCode, int16_t modifiers)
{
  EditorKeyPress key;
  ApplyModifiers(key, modifiers);
  key.vk = EditorVirtualKey(keyCode);
  // The keypad's digits and signs type the character the host sends with them (Num Lock on);
  // their key code stays, so that the editor can tell them from the main keys.
  const bool keypadCharacter = keyCode >= kVst3KeyNumpad0 && keyCode <= kVst3KeyDivide;
  if (key.vk == 0x20)
    key.utf8.assign(1, ' ');
  else if (key.vk == 0)
  {
    key.utf8 = CharacterToUTF8(character);
    key.vk = VirtualKeyOfCharacter(character);
  }
  else if (keypadCharacter && character >= 0x20)
    key.utf8 = CharacterToUTF8(character);
  return key;
}

bool FilterKeyForEditor(EHost host, char16_t character, int16_t keyCode, int16_t modifiers, EditorKeyPress& out)
{
  if (host == kHostReaper)
  {
    // Reaper's transport lives on the keyboard: the editor keeps only the space key.
    if (keyCode != kVst3KeySpace) return false;
    out = EditorKeyPress();
    out.vk = 0x20;
    out.utf8.assign(1, ' ');
    ApplyModifiers(out, modifiers);
    return true;
  }
  out = TranslateVst3Key(character, keyCode, modifiers);
  return true;
}
} // namespace qv::vst3
