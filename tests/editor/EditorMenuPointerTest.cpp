// The preset menu with a user preset whose name is so long that its "User" submenu has room
// on neither side of the menu: what the pointer rests on is chosen only when it was pointed at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

namespace
{
// Preset files of the product folder whose recall shows: another meter mode and reference
// level than the editor starts with. Names: the name, or with several files the name and a
// number.
std::vector<std::string> SaveUserPresets(Quarvel2& plug, const std::string& name, int count)
{
  const std::vector<double> before = ParamValues(plug);
  plug.GetParam(kMeterMode)->Set(kModePeak);
  plug.GetParam(kRefLevelVU)->Set(-9.0);
  std::filesystem::create_directories(plug.GetProductFolder());
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k)
  {
    names.push_back(count == 1 ? name : name + " " + std::to_string(k));
    const std::string path = plug.GetProductFolder() + "/long" + std::to_string(k) + ".qvs";
    EXPECT_TRUE(plug.GetXMLPreset().SavePresetFile(plug, path.c_str(), names.back().c_str(), false, false, nullptr));
  }
  for (int i = 0; i < plug.NParams(); ++i) plug.GetParam(i)->Set(before[static_cast<size_t>(i)]);
  return names;
}
} // namespace

// Such a submenu once lay over the "User" row, and a click there recalled the preset that
// came under the pointer. One user preset leaves room for the submenu below the row; ten
// do not, and lie over it.
TEST(EditorMenuPointer, ARestingPointerRecallsNoUserPresetAndAPointedOneIsRecalled)
{
  struct Case
  {
    int layout;
    const char* name;
    int files;
  };
  const char* const single = "Dialogue bus for broadcast at -24 LUFS";                            // 38 characters
  const char* const dual = "Dialogue bus for broadcast at -24 LUFS, stereo, with truepeak limit"; // 67
  const Case cases[] = {
    {kLayoutSingle, single, 1},
    {kLayoutSingle, single, 10},
    {kLayoutSingle, "Dialogue bus for broadcast at -24 LUFS, with the loudness range shown", 1},
    {kLayoutDual, dual, 1},
    {kLayoutDual, dual, 10},
    {kLayoutDual, "Dialogue bus for broadcast at -24 LUFS, stereo, with truepeak limit at -1 dBTP", 1},
  };
  for (const Case& c : cases)
    for (double scale : {1.0, 2.0})
    {
      const std::string where = std::string(c.layout == kLayoutDual ? "dual" : "single") + " x" +
                                std::to_string(static_cast<int>(scale)) + ", " + std::to_string(c.files) + " of " +
                                std::to_string(std::strlen(c.name)) + " characters";
      BundleEditor e(0, c.layout, scale);
      const std::vector<std::string> names = SaveUserPresets(*e.plug, c.name, c.files);
      const std::vector<double> before = ParamValues(*e.plug);
      ASSERT_NE(before[kMeterMode], static_cast<double>(kModePeak)) << where;
      e.Click(ToIRECT(e.plug->mCommonControlIdx.mPresetNameRects[c.layout == kLayoutDual ? 0 : 1]));
      ASSERT_TRUE(e.g->IsPopupMenuOpen()) << where;
      const IPopupMenuControl& control = *e.g->GetPopupMenuControl();
      IPopupMenu& root = *control.GetMenu();
      const int user = ItemIndex(root, "User");
      ASSERT_GE(user, 0) << where;
      const IRECT userRow = control.GetItemRECT(root, user);
      e.MoveTo(userRow);
      const IPopupMenu& presets = *root.GetItem(user)->GetSubmenu();
      ASSERT_EQ(presets.NItems(), c.files) << where;
      ASSERT_FALSE(control.GetItemRECT(presets, 0).Empty()) << where << ": the pointer opened the submenu";
      ASSERT_LT(control.GetItemRECT(presets, 0).L, userRow.R) << where << ": the submenu has room beside the menu";

      // People click the row of a submenu: the pointer stays where it rests.
      e.Click(userRow);
      EXPECT_TRUE(e.g->IsPopupMenuOpen()) << where;
      EXPECT_EQ(ParamValues(*e.plug), before) << where;
      if (!e.g->IsPopupMenuOpen()) continue;

      // The preset pointed at, one the pointer did not rest on.
      int target = c.files - 1;
      while (target > 0 && control.GetItemRECT(presets, target).Contains(userRow.MW(), userRow.MH())) --target;
      const IRECT targetRow = control.GetItemRECT(presets, target);
      ASSERT_FALSE(targetRow.Empty()) << where;
      e.Click(targetRow);
      EXPECT_FALSE(e.g->IsPopupMenuOpen()) << where;
      EXPECT_DOUBLE_EQ(e.plug->GetParam(kMeterMode)->Value(), kModePeak) << where;
      EXPECT_DOUBLE_EQ(e.plug->GetParam(kRefLevelVU)->Value(), -9.0) << where;
      EXPECT_EQ(e.plug->GetPresetName(e.plug->GetCurrentPresetIdx()), names[static_cast<size_t>(target)]) << where;
    }
}
