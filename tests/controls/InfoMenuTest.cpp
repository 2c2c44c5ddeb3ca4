// The plug-in menu button: what the menu lists, what each choice does, and its hover frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PresetMenuTestSupport.h"
#include "controls/IBInfoMenuQx.h"

using namespace qxtest;

namespace
{
struct MenuConfig
{
  std::string dataFolder = "product"; // "product": the plug-in's product folder
  int enumParam = -1;
  std::vector<int> enumParams;
  std::vector<int> commandIdxs;
  std::vector<std::string> commandTexts;
};

class InfoMenuTest : public MenuTestBase
{
protected:
  // The menu as the editor builds it (tag 2), or with another configuration.
  void Open(const MenuConfig& config = MenuConfig())
  {
    res.WriteStrip("menu01.png", 20, 10, {kRed, kGreen}, false);
    const std::string folder = config.dataFolder == "product" ? plug->GetProductFolder() : config.dataFolder;
    std::vector<IParam*> extra;
    for (const auto& p : plug->mExtraParams) extra.push_back(p.get());
    OpenEditor([&](IGraphics& g) {
      g.AttachPanelBackground(COLOR_BLACK);
      g.AttachPopupMenuControl();
      g.EnableMouseOver(true);
      menu = static_cast<IBInfoMenuQx*>(g.AttachControl(
        new IBInfoMenuQx(*proxy, 16, 8, g.LoadBitmap("menu01.png", 2, false, 1), kCmdAbout, kCmdVersionCheck, folder,
                         ChangelogURL(), kToggleTooltips, kOnlineUpdateCheck, config.enumParam, -1, kCmdScaleReset,
                         kCmdScaleMinimum, config.enumParams, config.commandIdxs, config.commandTexts, extra,
                         plug->mExtraParamBase),
        2));
    });
  }
  static std::string ChangelogURL() { return std::string(GetPlugConfig().vendorURL) + "/products/quarvel2#Changelog"; }
  // Opens the menu and returns the position of the item with that text (-1: none).
  int ClickAndFind(const std::string& text)
  {
    Click(menu->GetRECT());
    const IPopupMenu* shown = ShownMenu();
    if (!shown) return -1;
    for (int i = 0; i < shown->NItems(); ++i)
      if (text == shown->GetItemText(i) && !shown->GetItem(i)->GetIsSeparator()) return i;
    return -1;
  }
  IParam& FixedScale() const { return *plug->mExtraParams.front(); }
  // The manual in the bundle's resources, and the one a user may keep in the product folder.
  std::string BundleManual() { return res.Path() + "/Quarvel2 manual.pdf"; }
  std::string UserManual() const { return ProductFolder() + "/Quarvel2 manual.pdf"; }

  IBInfoMenuQx* menu = nullptr;
};

const std::vector<std::string> kProductMenu = {
  ">> Plugin menu <<", "-", "About ...", "-", "Open manual ...", "Changelog ...", "Check for update ...",
  "Check for updates automatically", "-", "Open data folder ...", "-", "Tooltips", "-", "Reset GUI scale",
  "Set min GUI scale", "-", "Fixed GUI Scale"};
} // namespace

TEST_F(InfoMenuTest, AnyPressListsTheProductMenuWithChecksFromTheCurrentValues)
{
  struct Case
  {
    double tooltips, autoUpdate;
    bool tooltipsChecked, autoUpdateChecked;
  };
  const Case cases[] = {{1, 1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
  Open();
  for (const Case& c : cases)
  {
    // Changed behind the menu's back: the next press must show it.
    plug->GetParam(kToggleTooltips)->Set(c.tooltips);
    plug->GetParam(kOnlineUpdateCheck)->Set(c.autoUpdate);
    Click(menu->GetRECT());
    const IPopupMenu* shown = ShownMenu();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(ItemTexts(*shown), kProductMenu);
    for (int i = 0; i < shown->NItems(); ++i)
    {
      const bool expected = (i == 7 && c.autoUpdateChecked) || (i == 11 && c.tooltipsChecked);
      EXPECT_EQ(shown->GetItem(i)->GetChecked(), expected) << i;
    }
    const IPopupMenu* scales = shown->GetItem(16)->GetSubmenu();
    ASSERT_NE(scales, nullptr);
    ASSERT_EQ(scales->NItems(), 15);
    for (int k = 0; k < 15; ++k)
    {
      EXPECT_EQ(std::string(scales->GetItemText(k)), std::to_string(50 + 25 * k) + "%");
      EXPECT_FALSE(scales->GetItem(k)->GetChecked()) << k;
    }
    Choose({-1});
  }
  EXPECT_TRUE(proxy->mLog.empty());
}

TEST_F(InfoMenuTest, EachItemSendsItsCommandChangesItsParameterOrOpensItsAddress)
{
  struct Case
  {
    const char* item;
    std::vector<std::string> log;
    std::string url; // empty: nothing opened
    int param = -1;
    double value = 0.0;
  };
  const std::string productFolder = ProductFolder();
  const Case cases[] = {
    {">> Plugin menu <<", {}, ""},
    {"About ...", {"cmd 30"}, ""},
    {"Check for update ...", {"cmd 31"}, ""},
    {"Open manual ...", {}, BundleManual()},
    {"Changelog ...", {}, ChangelogURL()},
    {"Open data folder ...", {}, productFolder},
    {"Tooltips", {"ui 1"}, "", kToggleTooltips, 0.0},
    {"Check for updates automatically", {"ui 23"}, "", kOnlineUpdateCheck, 0.0},
    {"Reset GUI scale", {"cmd 39"}, "", kGuiScale, 1.0},
    {"Set min GUI scale", {"cmd 40"}, "", kGuiScale, 0.5},
  };
  Open();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.item);
    plug->GetParam(kToggleTooltips)->Set(1.0);
    plug->GetParam(kOnlineUpdateCheck)->Set(1.0);
    plug->GetParam(kGuiScale)->Set(2.0);
    proxy->mLog.clear();
    const size_t urlsBefore = G().GetOpenedURLs().size();
    const int pos = ClickAndFind(c.item);
    ASSERT_GE(pos, 0);
    Choose({pos});
    EXPECT_EQ(proxy->mLog, c.log);
    if (c.url.empty())
    {
      EXPECT_EQ(G().GetOpenedURLs().size(), urlsBefore);
    }
    else
    {
      ASSERT_EQ(G().GetOpenedURLs().size(), urlsBefore + 1);
      EXPECT_EQ(G().GetOpenedURLs().back(), c.url);
    }
    if (c.param >= 0) { EXPECT_DOUBLE_EQ(Value(c.param), c.value); }
    EXPECT_EQ(menu->GetValue(), 0.0);
  }
}

TEST_F(InfoMenuTest, ATogglesChoiceFlipsItsParameterAndTellsTheHostOnce)
{
  struct Case
  {
    double before, after;
  };
  // The check follows the integer part, so anything but 1 turns the toggle on.
  const Case cases[] = {{1.0, 0.0}, {0.0, 1.0}};
  Open();
  for (const Case& c : cases)
  {
    plug->GetParam(kToggleTooltips)->Set(c.before);
    plug->mTooltips = static_cast<int>(c.before);
    host.events.clear();
    Choose({ClickAndFind("Tooltips")});
    EXPECT_DOUBLE_EQ(Value(kToggleTooltips), c.after);
    EXPECT_EQ(plug->mTooltips.load(), static_cast<int>(c.after));
    EXPECT_EQ(host.KindsFor(kToggleTooltips), "p");
  }
}

TEST_F(InfoMenuTest, AFixedScaleChoiceSetsTheListAndSends41EvenWhenUnchanged)
{
  struct Case
  {
    int entry;
    double scale;
  };
  const Case cases[] = {{0, 0.5}, {2, 1.0}, {14, 4.0}, {14, 4.0}};
  Open();
  for (const Case& c : cases)
  {
    proxy->mLog.clear();
    Choose({ClickAndFind("Fixed GUI Scale"), c.entry});
    EXPECT_EQ(proxy->mLog, std::vector<std::string>{"cmd 41"});
    EXPECT_EQ(FixedScale().Int(), c.entry);
    EXPECT_DOUBLE_EQ(Value(kGuiScale), c.scale);
  }
}

TEST_F(InfoMenuTest, DismissingSetsTheValueToZeroAndDoesNothingElse)
{
  Open();
  menu->SetValue(1.0);
  Click(menu->GetRECT());
  Choose({-1});
  EXPECT_EQ(menu->GetValue(), 0.0);
  EXPECT_TRUE(proxy->mLog.empty());
  EXPECT_TRUE(G().GetOpenedURLs().empty());
}

TEST_F(InfoMenuTest, WithoutADataFolderNeitherTheManualNorTheFolderOpens)
{
  MenuConfig config;
  config.dataFolder = "";
  Open(config);
  for (const char* item : {"Open manual ...", "Open data folder ..."})
  {
    Choose({ClickAndFind(item)});
    EXPECT_TRUE(G().GetOpenedURLs().empty()) << item;
  }
}

TEST_F(InfoMenuTest, OpenManualPrefersTheProductFoldersCopyOverTheBundles)
{
  struct Case
  {
    const char* userManual; // what the product folder holds under the manual's name
    bool opensUserCopy;
  };
  // A folder under the manual's name is not a manual.
  const Case cases[] = {{"none", false}, {"file", true}, {"folder", false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.userManual);
    std::filesystem::remove_all(UserManual());
    if (std::string(c.userManual) == "file") std::ofstream(UserManual()) << "%PDF-1.7\n";
    if (std::string(c.userManual) == "folder") std::filesystem::create_directories(UserManual());
    Open();
    Choose({ClickAndFind("Open manual ...")});
    EXPECT_EQ(G().GetOpenedURLs(), std::vector<std::string>{c.opensUserCopy ? UserManual() : BundleManual()});
    proxy->CloseWindow();
  }
}

TEST_F(InfoMenuTest, TheManualPathDoesNotDependOnTheDataFolder)
{
  MenuConfig config;
  config.dataFolder = "/somewhere/else";
  std::ofstream(UserManual()) << "%PDF-1.7\n";
  Open(config);
  Choose({ClickAndFind("Open manual ...")});
  EXPECT_EQ(G().GetOpenedURLs(), std::vector<std::string>{UserManual()});
}

TEST_F(InfoMenuTest, EnumeratedSubmenusAndExtraCommandItems)
{
  MenuConfig config;
  config.enumParam = kMeterMode;
  config.enumParams = {kTheme};
  config.commandIdxs = {kCmdAbout, kCmdVersionCheck};
  config.commandTexts = {"First", "Second"};
  Open(config);

  Click(menu->GetRECT());
  const IPopupMenu* shown = ShownMenu();
  ASSERT_NE(shown, nullptr);
  const std::vector<std::string> texts = ItemTexts(*shown);
  const std::vector<std::string> tail = {"-", "Meter Mode", "-", "Reset GUI scale", "Set min GUI scale", "-", "Theme",
                                         "-", "Fixed GUI Scale", "-", "First", "Second"};
  ASSERT_GE(texts.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<long>(tail.size()), texts.end()), tail);
  const IPopupMenu* modes = shown->GetItem(13)->GetSubmenu();
  ASSERT_NE(modes, nullptr);
  ASSERT_EQ(modes->NItems(), kNumMeterModes);
  for (int i = 0; i < kNumMeterModes; ++i) EXPECT_EQ(modes->GetItem(i)->GetChecked(), i == kModeVU) << i;
  Choose({-1});

  struct Case
  {
    const char* item;
    int sub; // -1: no submenu
    std::vector<std::string> log;
  };
  const Case cases[] = {
    {"Meter Mode", kModeVU, {}}, // already the value: nobody is told
    {"Meter Mode", kModePeak, {"ui 3"}},
    {"Theme", 2, {"ui 6"}},
    {"First", -1, {"cmd 30"}},
    {"Second", -1, {"cmd 31"}},
  };
  for (const Case& c : cases)
  {
    proxy->mLog.clear();
    const int pos = ClickAndFind(c.item);
    if (c.sub < 0)
      Choose({pos});
    else
      Choose({pos, c.sub});
    EXPECT_EQ(proxy->mLog, c.log) << c.item << " " << c.sub;
  }
  EXPECT_EQ(plug->GetParam(kMeterMode)->Int(), kModePeak);
  EXPECT_EQ(plug->GetParam(kTheme)->Int(), 2);
}

TEST_F(InfoMenuTest, HoverShowsTheSecondFrame)
{
  Open();
  const IRECT r = menu->GetRECT();
  G().OnMouseOver(r.MW(), r.MH(), IMouseMod());
  G().OnRedrawTimer();
  EXPECT_EQ(Rgb(G().GetPixelAtPoint(r.MW(), r.MH())), Rgb(kGreen));
  G().OnMouseOut();
  G().OnRedrawTimer();
  EXPECT_EQ(Rgb(G().GetPixelAtPoint(r.MW(), r.MH())), Rgb(kRed));
}
