// The product's editors decode only the bitmaps they draw, and share them: a second editor
// decodes nothing the first has decoded, an editor holds no bitmap of a theme it has not
// shown, and nothing stays decoded once every editor is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "framework/graphics/BitmapStore.h"

namespace
{
// The theme digits (1 to 5) of the theme bitmaps held, as their names carry them
// ("bg03.png", "frame03_add.png", "processingmode031.png", "needle03@2x.png"). The shared
// bitmaps "menu01.png", "prev01.png" and "next01.png" count as theme 1's.
std::set<int> HeldThemes()
{
  static const std::regex kThemeFile("[a-z]+0([1-5])(1|_add)?(@2x)?\\.png");
  std::set<int> themes;
  std::smatch m;
  for (const std::string& path : BitmapStore::Held())
  {
    const std::string name = std::filesystem::path(path).filename().string();
    if (std::regex_match(name, m, kThemeFile)) themes.insert(std::stoi(m[1].str()));
  }
  return themes;
}
} // namespace

TEST(EditorBitmaps, ASecondEditorDecodesNothingTheFirstDecodedAndClosingBothFreesEveryBitmap)
{
  for (const double scale : {1.0, 2.0})
  {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(BitmapStore::Held().empty());
    const uint64_t before = BitmapStore::Decodes();
    auto first = std::make_unique<BundleEditor>(0, kLayoutDual, scale);
    const uint64_t byFirst = BitmapStore::Decodes() - before;
    const std::vector<std::string> held = BitmapStore::Held();
    EXPECT_GT(byFirst, 0u);
    EXPECT_EQ(held.size(), byFirst);

    auto second = std::make_unique<BundleEditor>(0, kLayoutDual, scale);
    EXPECT_EQ(BitmapStore::Decodes() - before, byFirst);
    EXPECT_EQ(second->Snapshot(), first->Snapshot());

    first.reset();
    EXPECT_EQ(BitmapStore::Held(), held);
    second.reset();
    EXPECT_TRUE(BitmapStore::Held().empty());
  }
}

TEST(EditorBitmaps, AnEditorDecodesOnlyItsThemesBitmapsUntilTheThemeIsSwitched)
{
  BundleEditor editor(0, kLayoutDual, 1.0);
  EXPECT_EQ(HeldThemes(), std::set<int>{1});

  editor.SetParam(kTheme, 3);
  const std::vector<uint32_t> switched = editor.Snapshot();
  EXPECT_EQ(HeldThemes(), (std::set<int>{1, 4}));
  // The first frame after the switch is the picture of an editor opened in that theme.
  BundleEditor opened(3, kLayoutDual, 1.0);
  EXPECT_EQ(switched, opened.Snapshot());
}
