// The bundle offers the host its editor view, of the X11 kind only, at the editor's size,
// unless "plugin.ini" switches the editor off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "VstTestSupport.h"
#include "pluginterfaces/gui/iplugview.h"

using namespace Steinberg;

namespace
{
std::filesystem::path SettingsFile()
{
  return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Quarvel2" / "plugin.ini";
}
} // namespace

TEST(EditorOffer, TheEditorViewIsOfferedForX11Only)
{
  auto effect = MakeBundleEffect();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Controller()->createView("other"), nullptr);
  EXPECT_EQ(effect->Controller()->createView(nullptr), nullptr);

  IPlugView* view = effect->Controller()->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
  ViewRect size;
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), 944);
  EXPECT_EQ(size.getHeight(), 308);
  view->release();
}

TEST(EditorOffer, HasUIZeroInTheSettingsFileLeavesTheInstanceWithoutAnEditor)
{
  const auto ini = SettingsFile();
  std::filesystem::create_directories(ini.parent_path());
  std::ofstream(ini) << "[GUI]\nHasUI=0\n";
  auto effect = MakeBundleEffect();
  std::filesystem::remove(ini);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Controller()->createView(Vst::ViewType::kEditor), nullptr);
}
