// Texts drawn in boxes, looked at on the editor's pixels: each keeps its margin from its box's
// edges at every scale, a long track label stays legible, and a tooltip covers nothing of the
// control it names.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "EditorTextInk.h"
#include "controls/IBKnobMultiControlQx.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/ITextEntryControl.h"

namespace
{
IControl& Control(BundleEditor& e, int position)
{
  return *e.g->GetControl(position);
}

// The ink that the text puts on the editor in the style at size, in device pixels.
IRECT InkAt(BundleEditor& e, IText style, float size, const std::string& text)
{
  style.mSize = size;
  const float s = e.g->GetTotalScale();
  const IRECT ink = e.g->MeasureTextInk(style, text.c_str(), IRECT(0.f, 0.f, 1000.f, 100.f));
  return IRECT(ink.L * s, ink.T * s, ink.R * s, ink.B * s);
}

float InkWidthAt(BundleEditor& e, const IText& style, float size, const std::string& text)
{
  return InkAt(e, style, size, text).W();
}

// The size at which the text's ink is as wide as the pixels that drew it.
float SizeByWidth(BundleEditor& e, const IText& style, const std::string& text, const PixelBox& drawn)
{
  float lo = 1.f;
  float hi = 64.f;
  for (int i = 0; i < 40; ++i)
  {
    const float mid = 0.5f * (lo + hi);
    (InkWidthAt(e, style, mid, text) < static_cast<float>(drawn.r - drawn.l) ? lo : hi) = mid;
  }
  return lo;
}
} // namespace

// Sixteen wide capitals used to shrink to about five pixels, and later to the 8-point floor (six).
// The label now keeps the field's one size, its capitals 8 pixels per point of scale, and ends
// in "…", while the plug-in, the label and the entry that opens on it keep all sixteen characters.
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
        EXPECT_GE(inked.b - inked.t, 8 * scale) << where << ": " << Describe(inked);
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

// In the same field "ace" drew at 15 points, "Vocals" at 12.9, "Gtr jpgy" at 10.25 and
// "Ångström jpg" at 8.74 (7.87 in Deluxe): each text was fitted by its own letters, so labels on
// two tracks read as two faces. Each field now draws every text at one size, read back from the
// drawn pixels' width, that holds the font's tallest accents and deepest tails, and none is below
// 8 points. A label too wide for it is cut at that size; a preset name too wide is smaller. The
// label's slot keeps a point around its letters, the preset name's field two.
TEST(EditorTextMargin, EveryTextOfAFieldDrawsAtTheFieldsOneSizeNeverBelowTheLegibleSize)
{
  const std::string texts[] = {"ace", "Vocals", "Gtr jpgy", "\xc3\x85ngstr\xc3\xb6m jpg", std::string(16, 'W')};
  // Holds the tallest and the deepest letters, and its width reads its size best.
  const std::string& reference = texts[3];
  for (int scale : kScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    const float s = e.g->GetTotalScale();
    for (int theme : {0, 4})
    {
      e.SetParam(kTheme, theme);
      IControl& selector = *e.g->GetControlWithTag(3);
      const struct
      {
        const char* name;
        IControl& control;
        IRECT field;
        float margin; // points
        bool cutsAtItsSize;
        std::function<void(const std::string&)> show;
      } fields[] = {
        {"track label", TrackLabel(e), TrackLabel(e).GetRECT(), 1.f, true,
         [&e](const std::string& t) { TypeTrackLabel(e, t); }},
        {"preset name", selector, ToIRECT(e.plug->mCommonControlIdx.mPresetNameTextRects[0]), 2.f, false,
         [&e](const std::string& t) { e.plug->ModifyCurrentPreset(t.c_str()); }},
      };
      for (const auto& f : fields)
      {
        std::vector<PixelBox> drawn;
        for (const std::string& text : texts)
        {
          f.show(text);
          drawn.push_back(TextInk(e, f.control, f.field.GetPadded(8.f)).box);
          const std::string where = Where(theme, kLayoutDual, scale) + " " + f.name + " " + text;
          ASSERT_FALSE(drawn.back().Empty()) << where;
          EXPECT_GE(Margin(drawn.back(), DevicePixels(f.field, s)), static_cast<int>(f.margin) * scale)
            << where << ": " << Describe(drawn.back()) << " in " << Describe(DevicePixels(f.field, s));
        }
        const IText& style = f.control.GetText();
        const float size = SizeByWidth(e, style, reference, drawn[3]);
        const std::string where = Where(theme, kLayoutDual, scale) + " " + f.name;
        EXPECT_GE(size, kSmallestLegibleSize) << where;
        for (size_t i = 0; i < std::size(texts); ++i)
        {
          const int width = drawn[i].r - drawn[i].l;
          const float room = (f.field.W() - 2.f * f.margin) * s;
          const std::string what = where + " " + texts[i] + ": " + std::to_string(width) + " px wide";
          // Too wide at the field's size: cut at that size, its letters as tall as there; or
          // smaller, but its letters as tall as at 8 points (and cut at its end).
          if (InkWidthAt(e, style, size, texts[i]) > room && f.cutsAtItsSize)
            EXPECT_NEAR(static_cast<float>(drawn[i].b - drawn[i].t), InkAt(e, style, size, texts[i]).H(), 1.5f)
              << what << ", " << reference << " drew at " << size << " points";
          else if (InkWidthAt(e, style, size, texts[i]) > room)
            EXPECT_GE(static_cast<float>(drawn[i].b - drawn[i].t) + 1.f,
                      InkAt(e, style, kSmallestLegibleSize, texts[i]).H())
              << what;
          else
            // As wide as at that size: a pixel and a half for the antialiased edges, and in
            // proportion what the size read from the reference's pixels may be off.
            EXPECT_NEAR(static_cast<float>(width), InkWidthAt(e, style, size, texts[i]),
                        1.5f + 1.5f * static_cast<float>(width) / static_cast<float>(drawn[3].r - drawn[3].l))
              << what << ", " << reference << " drew at " << size << " points";
        }
      }
    }
  }
}

// The label's entry typed at the style's own 15 points, taller than its field: the tails of
// "jpgy" ran a pixel or two past the entry's box. It now types at the field's one size.
TEST(EditorTextMargin, TheTrackLabelsEntryKeepsEveryLetterInsideItsBox)
{
  for (int scale : kScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    for (int theme : {0, 4})
      for (const std::string text : {"Gtr jpgy", "\xc3\x85ngstr\xc3\xb6m jpg"})
      {
        const std::string where = Where(theme, kLayoutDual, scale) + " " + text;
        e.SetParam(kTheme, theme);
        const IRECT field = TrackLabel(e).GetRECT();
        e.Click(field);
        ASSERT_NE(e.g->GetControlInTextEntry(), nullptr) << where;
        for (int i = 0; i < 32; ++i) e.Key(kVK_BACK);
        const std::vector<uint32_t> empty = e.Snapshot();
        for (const char32_t ch : Utf8ToCodePoints(text)) e.Key(kVK_NONE, CodePointsToUtf8(std::u32string(1, ch)).c_str());
        const std::vector<uint32_t> typed = e.Snapshot();
        e.Key(kVK_ESCAPE);

        // What typing changed near the field: the letters, and the caret that moved.
        const int width = e.g->WindowWidthPx();
        const PixelBox near = DevicePixels(field.GetPadded(8.f), e.g->GetTotalScale());
        PixelBox ink;
        for (int y = std::max(near.t, 0); y < std::min(near.b, static_cast<int>(typed.size()) / width); ++y)
          for (int x = std::max(near.l, 0); x < std::min(near.r, width); ++x)
          {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (Changed(empty[i], typed[i])) ink.Add(x, y);
          }
        ASSERT_FALSE(ink.Empty()) << where;
        EXPECT_GE(Margin(ink, DevicePixels(field, e.g->GetTotalScale())), scale) << where << ": " << Describe(ink);
      }
  }
}

// The widest texts of every box that draws one keep two points from its edges: the readouts
// (whose "-" reached the bezel), the configuration page's value boxes (whose numbers touched
// their right edge at 2x), the knob's value and the preset name; the track label, whose slot is
// as tall as its style's size, keeps a point.
TEST(EditorTextMargin, EveryTextKeepsItsMarginInsideItsBox)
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
          float margin = 2.f; // points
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
                           [&e, text] { TypeTrackLabel(e, text); }, 1.f});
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
          EXPECT_GE(Margin(ink, inside), static_cast<int>(b.margin) * scale)
            << where << ": " << Describe(ink) << " in " << Describe(inside);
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
