// The arrow rows of the editor's scrolling menus stay where they are while the menu scrolls:
// pressing one again and again at one point scrolls to the end and never closes the menu or
// chooses an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundleEditor.h"
#include "GraphicsTestSupport.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

namespace
{
enum class Menu
{
  kInformation,
  kFactoryPresets,
  kFixedGuiScale
};

// Opens the menu as a user does; null when it did not open.
const IPopupMenu* Open(BundleEditor& e, Menu which, int layout)
{
  const IPopupMenuControl& control = *e.g->GetPopupMenuControl();
  if (which == Menu::kFactoryPresets)
  {
    e.Click(ToIRECT(e.plug->mCommonControlIdx.mPresetNameRects[layout == kLayoutDual ? 0 : 1]));
    if (!e.g->IsPopupMenuOpen()) return nullptr;
    IPopupMenu& root = *control.GetMenu();
    const int factory = ItemIndex(root, "Factory");
    if (factory < 0) return nullptr;
    e.MoveTo(control.GetItemRECT(root, factory));
    return root.GetItem(factory)->GetSubmenu();
  }
  e.Click(e.g->GetControlWithTag(2)->GetRECT());
  if (!e.g->IsPopupMenuOpen()) return nullptr;
  IPopupMenu& root = *control.GetMenu();
  if (which == Menu::kInformation) return &root;
  // The list is the menu's last item, out of view: the wheel brings it, the pointer opens it.
  const int list = ItemIndex(root, "Fixed GUI Scale");
  if (list < 0) return nullptr;
  for (int notch = 0; notch < root.NItems(); ++notch) e.Wheel(control.GetRECT(), -1.f);
  e.MoveTo(control.GetItemRECT(root, list));
  return root.GetItem(list)->GetSubmenu();
}
} // namespace

// The lower arrow once followed the last whole row in view: after a press it stood higher
// (from 275-289 to 268-282 points in the information menu), and the next presses at the same
// point missed it, falling on the menu's edge or below the menu, which closed it.
TEST(EditorMenuArrows, PressingAnArrowAgainAndAgainScrollsToTheEndAndKeepsTheMenu)
{
  const Menu menus[] = {Menu::kInformation, Menu::kFactoryPresets, Menu::kFixedGuiScale};
  const char* const names[] = {"information menu", "factory presets", "Fixed GUI Scale"};
  for (int layout : {kLayoutSingle, kLayoutDual})
    for (const char* scale : {"1", "1.5", "2"})
    {
      BundleEditor e(0, layout, std::stod(scale));
      ASSERT_FLOAT_EQ(e.g->GetDrawScale(), std::stof(scale));
      for (Menu which : menus)
      {
        const std::string where =
          std::string(names[static_cast<int>(which)]) + (layout == kLayoutDual ? " dual x" : " single x") + scale;
        const std::vector<double> before = ParamValues(*e.plug);
        const IPopupMenu* menu = Open(e, which, layout);
        ASSERT_NE(menu, nullptr) << where;
        const IPopupMenuControl& control = *e.g->GetPopupMenuControl();
        const IRECT down = control.GetScrollArrowRECT(*menu, true);
        const IRECT up = control.GetScrollArrowRECT(*menu, false);
        ASSERT_FALSE(down.Empty()) << where << ": the menu scrolls";
        const int last = menu->NItems() - 1;
        // The first and last items are rows of one height.
        const float rowH = control.GetItemRECT(*menu, 0).H();
        ASSERT_TRUE(control.GetItemRECT(*menu, last).Empty()) << where;

        for (const bool toEnd : {true, false})
        {
          const IRECT arrow = toEnd ? down : up;
          for (int press = 0; press <= menu->NItems(); ++press)
          {
            e.Click(arrow);
            ASSERT_TRUE(e.g->IsPopupMenuOpen()) << where << ", press " << press << (toEnd ? " down" : " up");
            EXPECT_EQ(control.GetScrollArrowRECT(*menu, true), down) << where << ", press " << press;
            EXPECT_EQ(control.GetScrollArrowRECT(*menu, false), up) << where << ", press " << press;
          }
          // At the end the end row shows whole, against its arrow row.
          const IRECT end = control.GetItemRECT(*menu, toEnd ? last : 0);
          EXPECT_NEAR(end.H(), rowH, 0.01f) << where << (toEnd ? " at the end" : " at the top");
          EXPECT_NEAR(toEnd ? down.T - end.B : end.T - up.B, 0.f, 0.01f) << where;
        }
        EXPECT_EQ(ParamValues(*e.plug), before) << where;
        for (int key = 0; key < 2 && e.g->IsPopupMenuOpen(); ++key) e.Key(kVK_ESCAPE);
        ASSERT_FALSE(e.g->IsPopupMenuOpen()) << where;
      }
    }
}
