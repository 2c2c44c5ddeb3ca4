// The editor as the user sees it, drawn with the bundle's bitmaps and fonts: readouts keep
// every character inside their boxes and nothing covers them, the information and preset menus
// reach their last items by clicks, the wheel or keys, the about box shows its last line, a
// full track label stays in its field, and the layout switch answers at each of its corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "EditorPixels.h"
#include "controls/IVEditableTextControlQx.h"
#include "controls/IVTextControlQx.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

namespace
{
void SetReadouts(const std::vector<IVTextControlQx*>& readouts, const char* text)
{
  for (IVTextControlQx* r : readouts) r->SetStr(text);
}

// The pixels that setting the text changes, per readout; pixels changed away from every
// readout are counted in outside.
std::vector<PixelBox> InkOf(BundleEditor& e, const std::vector<IVTextControlQx*>& readouts, const char* text,
                            PixelBox& outside)
{
  SetReadouts(readouts, "");
  const std::vector<uint32_t> before = e.Snapshot();
  SetReadouts(readouts, text);
  const std::vector<uint32_t> after = e.Snapshot();
  const int w = e.g->WindowWidthPx();
  const float s = e.g->GetTotalScale();
  std::vector<PixelBox> ink(readouts.size());
  for (size_t i = 0; i < before.size(); ++i)
  {
    if (!Changed(before[i], after[i])) continue;
    const int x = static_cast<int>(i % static_cast<size_t>(w));
    const int y = static_cast<int>(i / static_cast<size_t>(w));
    bool claimed = false;
    for (size_t k = 0; k < readouts.size() && !claimed; ++k)
    {
      // Near a readout: the pixel belongs to it, whether or not it stays inside its box.
      const PixelBox near = DevicePixels(readouts[k]->GetRECT().GetPadded(24.f), s);
      if (x >= near.l && x < near.r && y >= near.t && y < near.b)
      {
        ink[k].Add(x, y);
        claimed = true;
      }
    }
    if (!claimed) outside.Add(x, y);
  }
  return ink;
}
} // namespace

// "-132.0" at the readout's 28-point size is wider than its box: drawn as it was, its minus
// sign lay outside and under the panel's frame, and the readout showed "132.0".
TEST(EditorFit, EveryReadoutTextStaysInsideItsBoxAndNothingCoversIt)
{
  const char* const kTexts[] = {"-132.0", "-INF", "60.0", "18.5", "-0.1"};
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      BundleEditor e(0, layout, scale);
      for (int theme = 0; theme < kNumThemes; ++theme)
      {
        e.SetParam(kTheme, theme);
        int lastReadout = 0;
        const std::vector<IVTextControlQx*> readouts = VisibleReadouts(e, theme, lastReadout);
        ASSERT_EQ(readouts.size(), layout == kLayoutDual ? 4u : 2u) << Where(theme, layout, scale);
        for (const char* text : kTexts)
        {
          const std::string where = Where(theme, layout, scale) + " \"" + text + "\"";
          PixelBox outside;
          const std::vector<PixelBox> seen = InkOf(e, readouts, text, outside);
          EXPECT_TRUE(outside.Empty()) << where << ": drawn away from the readouts " << Describe(outside);

          // The same texts with everything drawn after the readouts hidden: all they draw.
          std::vector<IControl*> hidden;
          for (int i = lastReadout + 1; i < e.g->NControls(); ++i)
            if (!e.g->GetControl(i)->IsHidden())
            {
              e.g->GetControl(i)->Hide(true);
              hidden.push_back(e.g->GetControl(i));
            }
          PixelBox ignored;
          const std::vector<PixelBox> own = InkOf(e, readouts, text, ignored);
          for (IControl* c : hidden) c->Hide(false);

          for (size_t k = 0; k < readouts.size(); ++k)
          {
            EXPECT_STREQ(readouts[k]->GetStr(), text) << where;
            const PixelBox box = DevicePixels(readouts[k]->GetRECT(), e.g->GetTotalScale());
            const PixelBox& ink = own[k];
            ASSERT_FALSE(ink.Empty()) << where;
            EXPECT_TRUE(ink.l >= box.l && ink.r <= box.r && ink.t >= box.t && ink.b <= box.b)
              << where << ": readout " << k << " drew " << Describe(ink) << " outside its box " << Describe(box);
            // What the user sees is all of it: the same extent, hardly a pixel fewer.
            EXPECT_LE(std::abs(seen[k].l - ink.l), 1) << where << ": readout " << k << " seen " << Describe(seen[k])
                                                       << ", drawn " << Describe(ink);
            EXPECT_LE(std::abs(seen[k].r - ink.r), 1) << where << ": readout " << k;
            EXPECT_GE(seen[k].count * 100, ink.count * 95) << where << ": readout " << k << " partly covered, seen "
                                                           << Describe(seen[k]) << ", drawn " << Describe(ink);
          }
        }
      }
    }
}

TEST(EditorFit, TheAboutBoxDrawsItsLastLine)
{
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      const std::string where = Where(0, layout, scale);
      BundleEditor e(0, layout, scale);
      // Asked for as the user does: the information menu's first item after its title.
      e.Click(e.g->GetControlWithTag(2)->GetRECT());
      ASSERT_TRUE(e.g->IsPopupMenuOpen()) << where;
      IPopupMenu& menu = *e.g->GetPopupMenuControl()->GetMenu();
      int about = -1;
      for (int i = 0; i < menu.NItems(); ++i)
        if (std::string(menu.GetItemText(i)) == "About ...") about = i;
      ASSERT_GE(about, 0) << where;
      e.Click(e.g->GetPopupMenuControl()->GetItemRECT(menu, about));
      e.plug->OnIdle();
      ASSERT_TRUE(e.g->IsMessageBoxOpen()) << where;

      const IMessageBoxControl& box = *e.g->GetMessageBoxControl();
      ASSERT_FALSE(box.GetLines().empty()) << where;
      EXPECT_EQ(box.GetLines().back().text, "AU: Apple Inc.") << where;
      // Every word of the text is there, in its order, however the lines were broken.
      std::istringstream textWords(e.g->GetMessageBoxes().back().text);
      std::string shown;
      for (const auto& line : box.GetLines()) shown += line.text + " ";
      std::istringstream shownWords(shown);
      std::string a, b;
      while (textWords >> a)
      {
        ASSERT_TRUE(shownWords >> b) << where << ": missing \"" << a << "\"";
        EXPECT_EQ(a, b) << where;
      }

      // The last line's ink: dark pixels on the box inside its rectangle, above the button.
      e.Snapshot();
      const IRECT last = box.GetLines().back().rect;
      EXPECT_TRUE(last.L >= box.GetBoxRECT().L && last.R <= box.GetBoxRECT().R && last.T >= box.GetBoxRECT().T) << where;
      EXPECT_LT(last.B, box.GetButtonRECT(0).T) << where;
      int dark = 0;
      const float s = e.g->GetTotalScale();
      for (int y = static_cast<int>(last.T * s); y < static_cast<int>(last.B * s); ++y)
        for (int x = static_cast<int>(last.L * s); x < static_cast<int>(last.R * s); ++x)
          dark += (e.g->GetPixel(x, y) & 0xFF) < 80 ? 1 : 0;
      EXPECT_GT(dark, 20 * scale * scale) << where;
    }
}

// Sixteen of the widest capitals, typed into the label and kept: the pixels that typing and
// the kept label change all lie inside the label's field.
TEST(EditorFit, ASixteenCharacterTrackLabelStaysInsideItsField)
{
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      BundleEditor e(0, layout, scale);
      // The Deluxe field lies lower than the others'.
      for (int theme : {0, 4})
      {
        const std::string where = Where(theme, layout, scale);
        e.SetParam(kTheme, theme);
        auto* label = dynamic_cast<IVEditableTextControlQx*>(
          e.g->GetControl(e.plug->mCommonControlIdx.mTrackLabelControlIdx));
        ASSERT_NE(label, nullptr);
        const IRECT field = label->GetRECT();
        const PixelBox inside = DevicePixels(field, e.g->GetTotalScale());
        const std::vector<uint32_t> empty = e.Snapshot();
        auto changesOutside = [&](const std::vector<uint32_t>& now) {
          PixelBox outside;
          const int w = e.g->WindowWidthPx();
          for (size_t i = 0; i < now.size(); ++i)
          {
            const int x = static_cast<int>(i % static_cast<size_t>(w));
            const int y = static_cast<int>(i / static_cast<size_t>(w));
            if (Changed(empty[i], now[i]) && !(x >= inside.l && x < inside.r && y >= inside.t && y < inside.b))
              outside.Add(x, y);
          }
          return outside;
        };

        e.Click(field);
        ASSERT_NE(e.g->GetControlInTextEntry(), nullptr) << where;
        for (int i = 0; i < 16; ++i)
        {
          e.Key(kVK_NONE, "W");
          const PixelBox typing = changesOutside(e.Snapshot());
          EXPECT_TRUE(typing.Empty()) << where << " typing " << i + 1 << ": " << Describe(typing);
        }
        e.Key(kVK_RETURN);
        EXPECT_EQ(e.plug->mTrackLabel, std::string(16, 'W')) << where;
        const PixelBox kept = changesOutside(e.Snapshot());
        EXPECT_TRUE(kept.Empty()) << where << " kept: " << Describe(kept);
      }
    }
}

// In the single layout the layout switch lies next to the corner resizer.
TEST(EditorFit, EachCornerOfTheLayoutSwitchSwitchesTheLayout)
{
  BundleEditor e(0, kLayoutSingle, 1);
  for (int theme = 0; theme < kNumThemes; ++theme)
    for (int layout : kLayouts)
    {
      e.SetParam(kTheme, theme);
      e.SetParam(kGuiLayout, layout);
      const IRECT sw = e.g->GetControl(e.plug->mThemeControlIdx[theme].controlIdx[kSlotLayoutSwitch])->GetRECT();
      const float in = 0.5f;
      const float corners[4][2] = {{sw.L + in, sw.T + in}, {sw.R - in, sw.T + in}, {sw.L + in, sw.B - in},
                                   {sw.R - in, sw.B - in}};
      for (const auto& c : corners)
      {
        const std::string where = Where(theme, layout, 1) + " at " + std::to_string(c[0]) + "," + std::to_string(c[1]);
        e.SetParam(kGuiLayout, layout);
        ASSERT_EQ(e.g->Width(), layout == kLayoutDual ? 944 : 472) << where;
        e.Click(c[0], c[1]);
        e.plug->OnIdle();
        EXPECT_EQ(static_cast<int>(e.plug->GetParam(kGuiLayout)->Value()), 1 - layout) << where;
      }
    }
}
