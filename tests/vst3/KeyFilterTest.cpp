// Which keys the editor gets: Reaper keeps all but the space key for itself.
#include <gtest/gtest.h>

#include "framework/plug/HostLookup.h"
#include "framework/vst3/KeyFilter.h"

using namespace qv::vst3;

TEST(KeyFilter, KeysReachTheEditorAsTheHostAllows)
{
  struct Row
  {
    EHost host;
    char16_t character;
    int16_t keyCode;
    int16_t modifiers;
    bool reaches;
    int vk;
    const char* text;
    bool shift, command, option;
  };
  const Row rows[] = {
    // Reaper: only the space key, whatever character comes with it.
    {kHostReaper, u' ', kVst3KeySpace, 0, true, 0x20, " ", false, false, false},
    {kHostReaper, u'x', kVst3KeySpace, kVst3ModShift | kVst3ModCommand, true, 0x20, " ", true, true, false},
    {kHostReaper, 0, kVst3KeySpace, kVst3ModAlternate, true, 0x20, " ", false, false, true},
    {kHostReaper, u'a', 0, 0, false, 0, "", false, false, false},
    {kHostReaper, 0, kVst3KeyLeft, 0, false, 0, "", false, false, false},
    {kHostReaper, 0, kVst3KeyReturn, 0, false, 0, "", false, false, false},
    // Every other host: every key, translated.
    {kHostUnknown, u'a', 0, 0, true, 'A', "a", false, false, false},
    {kHostUninit, u'A', 0, kVst3ModShift, true, 'A', "A", true, false, false},
    {kHostCakewalk, u'7', 0, 0, true, '7', "7", false, false, false},
    {kHostArdour, 0, kVst3KeyLeft, 0, true, 0x25, "", false, false, false},
    {kHostArdour, 0, kVst3KeyDown, kVst3ModCommand, true, 0x28, "", false, true, false},
    {kHostWaveLab, 0, kVst3KeyReturn, 0, true, 0x0D, "", false, false, false},
    {kHostWaveLab, 0, kVst3KeyEnter, 0, true, 0x0D, "", false, false, false},
    {kHostMixbus, 0, kVst3KeyEscape, 0, true, 0x1B, "", false, false, false},
    {kHostMixbus, 0, kVst3KeyBack, 0, true, 0x08, "", false, false, false},
    {kHostMixbus, 0, kVst3KeyDelete, kVst3ModAlternate, true, 0x2E, "", false, false, true},
    {kHostAudacity, u' ', kVst3KeySpace, 0, true, 0x20, " ", false, false, false},
    {kHostAudacity, 0, kVst3KeyF1, 0, true, 0x70, "", false, false, false},
    {kHostAudacity, 0, kVst3KeyNumpad5, 0, true, 0x65, "", false, false, false},
    // The keypad's keys type the character the host sends with them, and keep their code.
    {kHostArdour, u'5', kVst3KeyNumpad5, 0, true, 0x65, "5", false, false, false},
    {kHostArdour, u'0', kVst3KeyNumpad0, kVst3ModShift, true, 0x60, "0", true, false, false},
    {kHostArdour, u'.', kVst3KeyDecimal, 0, true, 0x6E, ".", false, false, false},
    {kHostWaveLab, u',', kVst3KeyDecimal, 0, true, 0x6E, ",", false, false, false},
    {kHostArdour, u'-', kVst3KeySubtract, 0, true, 0x6D, "-", false, false, false},
    {kHostArdour, u'/', kVst3KeyDivide, kVst3ModCommand, true, 0x6F, "/", false, true, false},
    {kHostReaper, u'5', kVst3KeyNumpad5, 0, false, 0, "", false, false, false},
    // Keys that are not the keypad's keep no text the host sends with them.
    {kHostArdour, u'\r', kVst3KeyReturn, 0, true, 0x0D, "", false, false, false},
    {kHostArdour, 0x1B, kVst3KeyEscape, 0, true, 0x1B, "", false, false, false},
    {kHostAudacity, u'\u00e9', 0, 0, true, 0, "\xc3\xa9", false, false, false},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(testing::Message() << "host " << row.host << " key " << row.keyCode << " char " << int(row.character));
    EditorKeyPress key;
    ASSERT_EQ(FilterKeyForEditor(row.host, row.character, row.keyCode, row.modifiers, key), row.reaches);
    if (!row.reaches) continue;
    EXPECT_EQ(key.vk, row.vk);
    EXPECT_EQ(key.utf8, row.text);
    EXPECT_EQ(key.shift, row.shift);
    EXPECT_EQ(key.command, row.command);
    EXPECT_EQ(key.option, row.option);
  }
}
