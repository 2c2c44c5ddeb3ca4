// Texts drawn in boxes, looked at on the editor's pixels: each keeps two points from its box's
// edges at every scale, a long track label stays legible, and a tooltip covers nothing of the
// control it names.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "EditorPixels.h"
#include "controls/IBKnobMultiControlQx.h"
#include "controls/IVEditableTextControlQx.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/ITextEntryControl.h"

namespace
{
// The device pixels that a control's text puts on the editor within `near` (points): those
// that change when the text's colour is made transparent.
struct Ink
{
  PixelBox box;
  std::vector<bool> at; // row by row over the whole editor
  int width = 0;
  bool Has(int x, int y) const
  {
    return at[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

Ink TextInk(BundleEditor& e, IControl& c, const IRECT& near)
{
  const IText shown = c.GetText();
  IText clear = shown;
  clear.mFGColor.A = 0;
  c.SetText(clear);
  c.SetDirty(false);
  const std::vector<uint32_t> without = e.Snapshot();
  c.SetText(shown);
  c.SetDirty(false);
  const std::vector<uint32_t> with = e.Snapshot();
  const PixelBox area = DevicePixels(near, e.g->GetTotalScale());
  Ink ink;
  ink.width = e.g->WindowWidthPx();
  ink.at.assign(with.size(), false);
  const int h = static_cast<int>(with.size()) / ink.width;
  for (int y = std::max(area.t, 0); y < std::min(area.b, h); ++y)
    for (int x = std::max(area.l, 0); x < std::min(area.r, ink.width); ++x)
    {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(ink.width) + static_cast<size_t>(x);
      if (!Changed(without[i], with[i])) continue;
      ink.box.Add(x, y);
      ink.at[i] = true;
    }
  return ink;
}

// The smallest distance in device pixels between the ink and the box's edges; negative when
// the ink leaves the box.
int Margin(const PixelBox& ink, const PixelBox& box)
{
  return std::min({ink.l - box.l, box.r - ink.r, ink.t - box.t, box.b - ink.b});
}

IVEditableTextControlQx& TrackLabel(BundleEditor& e)
{
  return dynamic_cast<IVEditableTextControlQx&>(*e.g->GetControl(e.plug->mCommonControlIdx.mTrackLabelControlIdx));
}

// Typed as the user does: a click opens the entry, the keys type, Return keeps the text.
void TypeTrackLabel(BundleEditor& e, const std::string& text)
{
  e.Click(TrackLabel(e).GetRECT());
  ASSERT_NE(e.g->GetControlInTextEntry(), nullptr);
  // Empty the entry first: Backspace until nothing is left.
  for (int i = 0; i < 32; ++i) e.Key(kVK_BACK);
  for (const char ch : text) e.Key(kVK_NONE, std::string(1, ch).c_str());
  e.Key(kVK_RETURN);
}

IControl& Control(BundleEditor& e, int position)
{
  return *e.g->GetControl(position);
}
} // namespace

// Sixteen wide capitals used to shrink to about five pixels. The label now stays at a legible
// size and ends in "…", while the plug-in, the label and the entry that opens on it keep all
// sixteen characters.
TEST(EditorTextMargin, ALongTrackLabelStaysLegibleAndIsShortenedButKeptWhole)
{
  for (int scale : kScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    for (const std::string& text : {std::string(16, 'W'), std::string(16, 'M')})
      // The Deluxe field lies lower than the others'.
      for (int theme : {0, 4})
      {
        const std::string where = Where(theme, kLayoutDual, scale) + " " + text;
        e.SetParam(kTheme, theme);
        TypeTrackLabel(e, text);
        EXPECT_EQ(e.plug->mTrackLabel, text) << where;
        EXPECT_EQ(std::string(TrackLabel(e).GetStr()), text) << where;

        const IRECT field = TrackLabel(e).GetRECT();
        const Ink ink = TextInk(e, TrackLabel(e), field.GetPadded(8.f));
        const PixelBox& inked = ink.box;
        ASSERT_FALSE(inked.Empty()) << where;
        // The capitals of the 8-point bold face stand 5.8 points tall.
        EXPECT_GE(inked.b - inked.t, static_cast<int>(5.5f * static_cast<float>(scale)))
          << where << ": " << Describe(inked);
        EXPECT_GE(Margin(inked, DevicePixels(field, e.g->GetTotalScale())), 2 * scale)
          << where << ": " << Describe(inked);
        // "…" closes it: its last columns hold dots on the baseline and nothing in the upper
        // half, where a capital's strokes would be.
        int upper = 0;
        for (int y = inked.t; y < (inked.t + inked.b) / 2; ++y)
          for (int x = inked.r - 2 * scale; x < inked.r; ++x) upper += ink.Has(x, y) ? 1 : 0;
        EXPECT_EQ(upper, 0) << where << ": the text does not end in an ellipsis";

        // The entry opens with the whole text.
        e.Click(field);
        ITextEntryControl* entry = e.g->GetTextEntryControl();
        ASSERT_NE(entry, nullptr) << where;
        EXPECT_EQ(entry->GetEditedText(), text) << where;
        e.Key(kVK_RETURN);
        EXPECT_EQ(e.plug->mTrackLabel, text) << where;
      }
  }
}

// The widest texts of every box that draws one keep two points from its edges: the readouts
// (whose "-" reached the bezel), the configuration page's value boxes (whose numbers touched
// their right edge at 2x), the track label, the knob's value and the preset name.
TEST(EditorTextMargin, EveryTextKeepsTwoPointsInsideItsBox)
{
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      BundleEditor e(0, layout, scale);
      const float s = e.g->GetTotalScale();
      e.SetParam(kMeterMode, kModeVU);
      e.SetParam(kRefLevelVU, -18.0);
      e.SetParam(kNeedleHoldTime, 2000.0);
      e.SetParam(kDelay, 1000.0);
      e.SetParam(kOLLedLevel, -36.0);
      e.SetParam(kPreGainLeft, -36.0);
      e.plug->ModifyCurrentPreset("WWWWWWWWWWWWWWWWWWWWW");
      for (int theme = 0; theme < kNumThemes; ++theme)
      {
        e.SetParam(kTheme, theme);
        e.SetParam(kShowConfigPage, 0);
        const ThemeControlRecord& record = e.plug->mThemeControlIdx[theme];
        const CommonControlRecord& common = e.plug->mCommonControlIdx;
        struct Box
        {
          std::string name;
          IControl* control;
          IRECT box;
          float edge; // points of the box's own outline inside its rectangle
          std::function<void()> show;
        };
        std::vector<Box> boxes;
        int lastReadout = 0;
        for (IVTextControlQx* readout : VisibleReadouts(e, theme, lastReadout))
          for (const char* text : {"-126.0", "-132.0", "-INF"})
            boxes.push_back({std::string("readout ") + text, readout, readout->GetRECT(), 0.f,
                             [readout, text] { readout->SetStr(text); }});
        // The label's 15-point face is as tall as its field: capitals came near its top and
        // tails left it at the bottom.
        for (const char* text : {"Vocals", "VOX Jpgy", "WWWWWWWWWWWWWWWW"})
          boxes.push_back({std::string("track label ") + text, &TrackLabel(e), TrackLabel(e).GetRECT(), 0.f,
                           [&e, text] { TypeTrackLabel(e, text); }});
        auto& knob = dynamic_cast<IBKnobMultiControlQx&>(Control(e, record.controlIdx[kSlotPreGainKnobA]));
        boxes.push_back(
          {"knob value", &knob, knob.GetValueTextRect(), 0.f, [&e, &knob] { e.MoveTo(knob.GetRECT()); }});
        const IRECT presetName = ToIRECT(common.mPresetNameTextRects[layout == kLayoutDual ? 0 : 1]);
        boxes.push_back({"preset name", e.g->GetControlWithTag(3), presetName, 0.f, [] {}});
        const struct
        {
          const char* name;
          int position;
        } pageBoxes[] = {
          {"reference level", e.plug->mThemeControlIdx[0].refLevelBoxIdx[3]},
          {"delay", e.plug->mThemeControlIdx[0].delayBoxIdx},
          {"overload LED level", common.mLedLevelControlIdx},
          {"needle hold time", common.mHoldTimeControlIdx},
        };
        for (const auto& p : pageBoxes)
          boxes.push_back({p.name, &Control(e, p.position), Control(e, p.position).GetRECT(), 1.f,
                           [&e] { e.SetParam(kShowConfigPage, 1); }});

        for (const Box& b : boxes)
        {
          const std::string where = Where(theme, layout, scale) + " " + b.name;
          b.show();
          ASSERT_FALSE(b.control->IsHidden()) << where;
          const IRECT box = b.box.GetPadded(-b.edge);
          const PixelBox ink = TextInk(e, *b.control, b.box.GetPadded(8.f)).box;
          ASSERT_FALSE(ink.Empty()) << where;
          const PixelBox inside = DevicePixels(box, s);
          EXPECT_GE(Margin(ink, inside), 2 * scale) << where << ": " << Describe(ink) << " in " << Describe(inside);
        }
        e.MoveTo(0.f, 0.f);
      }
    }
}

// A tooltip used to appear under the pointer's corner, over the knob's value box it names. Every
// control's tooltip now lies inside the editor and keeps two points from the control and from
// what the control draws while the pointer rests on it.
TEST(EditorTextMargin, ATooltipCoversNothingOfItsControl)
{
  for (int layout : kLayouts)
    for (int scale : kScales)
    {
      BundleEditor e(0, layout, scale);
      e.SetParam(kToggleTooltips, 1);
      const float s = e.g->GetTotalScale();
      const int w = e.g->WindowWidthPx();
      for (int theme : {0, 4})
      {
        e.SetParam(kTheme, theme);
        std::set<std::string> checked;
        for (int i = 0; i < e.g->NControls(); ++i)
        {
          IControl& c = *e.g->GetControl(i);
          if (c.IsHidden() || c.GetIgnoreMouse() || !*c.GetTooltip()) continue;
          e.MoveTo(0.f, 0.f);
          e.MoveTo(c.GetRECT());
          const std::string where = Where(theme, layout, scale) + " " + c.GetTooltip();
          const std::vector<uint32_t> before = e.Snapshot();
          for (int tick = 0; tick < e.g->FPS() && e.g->GetShownTooltip().empty(); ++tick) e.g->OnRedrawTimer();
          // A later control that covers this one's centre shows its own.
          if (e.g->GetShownTooltip() != c.GetTooltip()) continue;
          checked.insert(c.GetTooltip());
          const std::vector<uint32_t> after = e.Snapshot();
          PixelBox tip;
          for (size_t p = 0; p < after.size(); ++p)
            if (Changed(before[p], after[p]))
              tip.Add(static_cast<int>(p % static_cast<size_t>(w)), static_cast<int>(p / static_cast<size_t>(w)));
          ASSERT_FALSE(tip.Empty()) << where;

          IRECT shown = c.GetRECT();
          if (auto* knob = dynamic_cast<IBKnobMultiControlQx*>(&c)) shown = shown.Union(knob->GetValueTextRect());
          const PixelBox own = DevicePixels(shown, s);
          const int apart = std::max({tip.t - own.b, own.t - tip.b, tip.l - own.r, own.l - tip.r});
          EXPECT_GE(apart, 2 * scale) << where << ": tooltip " << Describe(tip) << ", control " << Describe(own);
          // Inside the editor, its frame whole.
          EXPECT_TRUE(tip.l > 0 && tip.t > 0 && tip.r < w && tip.b < static_cast<int>(after.size()) / w)
            << where << ": " << Describe(tip);
        }
        EXPECT_EQ(checked.count("PreGain Left"), 1u) << Where(theme, layout, scale);
        EXPECT_EQ(checked.count("Preset menu: Init"), 1u) << Where(theme, layout, scale);
      }
    }
}
