// Every item of the editor's menus is reachable with the bundle's fonts at scales 1 and 2 in
// both layouts: the information menu (taller than the editor) and its "Fixed GUI Scale" list,
// the preset menu and its factory list, each by clicks on the arrow rows, by the wheel and by
// the keys alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BundleEditor.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

namespace
{
enum class Way
{
  kClicks,
  kWheel,
  kKeys
};
const char* const kWayNames[] = {"clicks", "wheel", "keys"};
constexpr Way kWays[] = {Way::kClicks, Way::kWheel, Way::kKeys};

// The key presses from nothing highlighted to the item.
int DownPresses(const IPopupMenu& menu, int item)
{
  int presses = 0;
  for (int i = 0; i <= item; ++i)
  {
    const IPopupMenu::Item* it = menu.GetItem(i);
    if (it->GetEnabled() && !it->GetIsTitle() && !it->GetIsSeparator()) ++presses;
  }
  return presses;
}

class MenuWalk
{
public:
  MenuWalk(BundleEditor& e, Way way) : mE(e), mWay(way) {}

  IPopupMenuControl& Control() const { return *mE.g->GetPopupMenuControl(); }

  // Brings the item of a shown menu into view with the arrow rows or the wheel; the keys
  // scroll it as they move the highlight.
  bool Reveal(const IPopupMenu& menu, int item)
  {
    for (int guard = 0; guard < 200 && Control().GetItemRECT(menu, item).Empty(); ++guard)
    {
      const IRECT down = Control().GetScrollArrowRECT(menu, true);
      if (down.Empty()) return false;
      if (mWay == Way::kClicks)
        mE.Click(down);
      else
        mE.Wheel(down.GetTranslated(0.f, -30.f), -1.f);
      // The pointer leaves the arrow row so that it does not go on scrolling.
      mE.MoveTo(-10.f, -10.f);
    }
    return !Control().GetItemRECT(menu, item).Empty();
  }

  // Opens the submenu of an item of a shown menu; returns it.
  IPopupMenu* OpenSubmenu(IPopupMenu& menu, const char* text)
  {
    const int item = ItemIndex(menu, text);
    if (item < 0) return nullptr;
    if (mWay == Way::kKeys)
    {
      for (int i = 0; i < DownPresses(menu, item); ++i) mE.Key(kVK_DOWN);
      mE.Key(kVK_RETURN);
    }
    else
    {
      if (!Reveal(menu, item)) return nullptr;
      mE.Click(Control().GetItemRECT(menu, item));
    }
    return menu.GetItem(item)->GetSubmenu();
  }

  // Chooses an item of a shown menu.
  bool Choose(IPopupMenu& menu, const char* text, bool highlightAtFirst)
  {
    const int item = ItemIndex(menu, text);
    if (item < 0) return false;
    if (mWay == Way::kKeys)
    {
      // Opening a submenu by key highlights its first item.
      const int presses = DownPresses(menu, item) - (highlightAtFirst ? 1 : 0);
      for (int i = 0; i < presses; ++i) mE.Key(kVK_DOWN);
      mE.Key(kVK_RETURN);
      return true;
    }
    if (!Reveal(menu, item)) return false;
    mE.Click(Control().GetItemRECT(menu, item));
    return true;
  }

private:
  BundleEditor& mE;
  Way mWay;
};

std::string Where(Way way, int layout, int scale)
{
  return std::string(kWayNames[static_cast<int>(way)]) + (layout == kLayoutDual ? " dual" : " single") + " x" +
         std::to_string(scale);
}
} // namespace

TEST(EditorReach, FixedGuiScale400IsChosenFromTheInformationMenu)
{
  for (int layout : {kLayoutSingle, kLayoutDual})
    for (int scale : {1, 2})
    {
      BundleEditor e(0, layout, scale);
      for (Way way : kWays)
      {
        const std::string where = Where(way, layout, scale);
        e.SetParam(kGuiScale, scale);
        ASSERT_FLOAT_EQ(e.g->GetDrawScale(), static_cast<float>(scale)) << where;
        MenuWalk walk(e, way);
        e.Click(e.g->GetControlWithTag(2)->GetRECT());
        ASSERT_TRUE(e.g->IsPopupMenuOpen()) << where;
        IPopupMenu& root = *walk.Control().GetMenu();
        // Taller than the editor: it scrolls, and stays inside the editor.
        ASSERT_FALSE(walk.Control().GetScrollArrowRECT(root, true).Empty()) << where;
        EXPECT_LE(walk.Control().GetRECT().B, 308.f) << where;
        IPopupMenu* scales = walk.OpenSubmenu(root, "Fixed GUI Scale");
        ASSERT_NE(scales, nullptr) << where;
        ASSERT_EQ(scales->NItems(), 15) << where;
        ASSERT_TRUE(walk.Choose(*scales, "400%", true)) << where;
        EXPECT_FALSE(e.g->IsPopupMenuOpen()) << where;
        e.plug->OnIdle();
        EXPECT_DOUBLE_EQ(e.plug->GetParam(kGuiScale)->Value(), 4.0) << where;
        EXPECT_FLOAT_EQ(e.g->GetDrawScale(), 4.f) << where;
      }
    }
}

TEST(EditorReach, TheLastFactoryPresetIsRecalledFromThePresetMenu)
{
  for (int layout : {kLayoutSingle, kLayoutDual})
    for (int scale : {1, 2})
    {
      BundleEditor e(0, layout, scale);
      for (Way way : kWays)
      {
        const std::string where = Where(way, layout, scale);
        // Recalled from elsewhere first, so that each way has to reach the last entry itself.
        e.Click(ToIRECT(e.plug->mCommonControlIdx.mPresetPrevRects[layout == kLayoutDual ? 0 : 1]));
        ASSERT_STRNE(e.plug->GetPresetName(e.plug->GetCurrentPresetIdx()), "Peak Standard") << where;
        MenuWalk walk(e, way);
        e.Click(ToIRECT(e.plug->mCommonControlIdx.mPresetNameRects[layout == kLayoutDual ? 0 : 1]));
        ASSERT_TRUE(e.g->IsPopupMenuOpen()) << where;
        IPopupMenu& root = *walk.Control().GetMenu();
        IPopupMenu* factory = walk.OpenSubmenu(root, "Factory");
        ASSERT_NE(factory, nullptr) << where;
        ASSERT_EQ(factory->NItems(), 12) << where;
        ASSERT_TRUE(walk.Choose(*factory, "Peak Standard", true)) << where;
        EXPECT_FALSE(e.g->IsPopupMenuOpen()) << where;
        EXPECT_STREQ(e.plug->GetPresetName(e.plug->GetCurrentPresetIdx()), "Peak Standard") << where;
      }
    }
}

// The information menu mixes item rows with lower separator rows; its panel was cut to whole
// item rows and left 27.5 points empty above the lower arrow row at every scale. Wherever the
// keys scroll it, its last row in view now ends where that arrow row begins.
TEST(EditorReach, TheInformationMenuEndsAtItsLastRowWhereverItIsScrolled)
{
  for (int layout : {kLayoutSingle, kLayoutDual})
    for (int scale : {1, 2})
    {
      BundleEditor e(0, layout, scale);
      e.Click(e.g->GetControlWithTag(2)->GetRECT());
      ASSERT_TRUE(e.g->IsPopupMenuOpen());
      const IPopupMenuControl& control = *e.g->GetPopupMenuControl();
      const IPopupMenu& root = *control.GetMenu();
      ASSERT_FALSE(control.GetScrollArrowRECT(root, true).Empty());
      for (int press = 0; press <= DownPresses(root, root.NItems() - 1); ++press)
      {
        if (press > 0) e.Key(kVK_DOWN);
        float lastBottom = 0.f;
        for (int i = 0; i < root.NItems(); ++i)
          if (!control.GetItemRECT(root, i).Empty()) lastBottom = std::max(lastBottom, control.GetItemRECT(root, i).B);
        const std::string where = Where(Way::kKeys, layout, scale) + " after " + std::to_string(press) + " presses";
        EXPECT_NEAR(control.GetScrollArrowRECT(root, true).T - lastBottom, 0.f, 0.01f) << where;
      }
    }
}
