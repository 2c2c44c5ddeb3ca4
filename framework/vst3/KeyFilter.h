#pragma once

#include <cstdint>
#include <string>

#include "framework/plug/IPlugBase.h"

namespace qv::vst3
{
// The VST3 virtual key codes (the host's `keyCode` argument of the view's key handlers).
enum Vst3VirtualKey : int16_t
{
  kVst3KeyBack = 1, kVst3KeyTab, kVst3KeyClear, kVst3KeyReturn, kVst3KeyPause, kVst3KeyEscape, kVst3KeySpace,
  kVst3KeyNext, kVst3KeyEnd, kVst3KeyHome, kVst3KeyLeft, kVst3KeyUp, kVst3KeyRight, kVst3KeyDown,
  kVst3KeyPageUp, kVst3KeyPageDown, kVst3KeySelect, kVst3KeyPrint, kVst3KeyEnter, kVst3KeySnapshot,
  kVst3KeyInsert, kVst3KeyDelete, kVst3KeyHelp, kVst3KeyNumpad0, kVst3KeyNumpad1, kVst3KeyNumpad2,
  kVst3KeyNumpad3, kVst3KeyNumpad4, kVst3KeyNumpad5, kVst3KeyNumpad6, kVst3KeyNumpad7, kVst3KeyNumpad8,
  kVst3KeyNumpad9, kVst3KeyMultiply, kVst3KeyAdd, kVst3KeySeparator, kVst3KeySubtract, kVst3KeyDecimal,
  kVst3KeyDivide, kVst3KeyF1, kVst3KeyF2, kVst3KeyF3, kVst3KeyF4, kVst3KeyF5, kVst3KeyF6, kVst3KeyF7,
  kVst3KeyF8, kVst3KeyF9, kVst3KeyF10, kVst3KeyF11, kVst3KeyF12, kVst3KeyNumLock, kVst3KeyScroll,
  kVst3KeyShift, kVst3KeyControl, kVst3KeyAlt
};

// The VST3 key modifier bits.
enum Vst3KeyModifier : int16_t
{
  kVst3ModShift = 1 << 0,
  kVst3ModAlternate = 1 << 1, // Option
  kVst3ModCommand = 1 << 2,   // Control on Linux
  kVst3ModControl = 1 << 3
};

// A key press as the editor receives it: a virtual key in the editor's codes (0x20 space,
// 0x25..0x28 arrows, 'A'..'Z' and '0'..'9' for letters and digits, 0 when only the text
// says which key), the key's text in UTF-8, and shift, command and option.
struct EditorKeyPress
{
  int vk = 0;
  std::string utf8;
  bool shift = false;
  bool command = false;
  bool option = false;
};

// Decides whether a key the host hands the editor view reaches the editor, and how.
// Reaper sends only the space key (code 7) on, so its other keys stay with the host; every
// other host sends each key on, translated. Returns false when the key is left to the host.
bool FilterKeyForEditor(EHost host, char16_t character, int16_t keyCode, int16_t modifiers, EditorKeyPress& out);

// The translation of (character, VST3 key code, modifiers) into an editor key press.
EditorKeyPress TranslateVst3Key(char16_t character, int16_t keyCode, int16_t modifiers);
} // namespace qv::vst3
