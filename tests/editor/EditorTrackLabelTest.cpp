// The track label read at a glance, on the editor's pixels: the size of its capitals, the room
// its letters keep inside the slot, and the entry that types it at that size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTextInk.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/TextFit.h"

namespace
{
// How tall the label's capitals stand in every theme, in device pixels per point of scale.
constexpr int kCapitalsPerPoint = 8;
constexpr int kThemes[] = {0, 1, 2, 3, 4};
constexpr double kLabelScales[] = {1.0, 1.5, 2.0};

// The device pixels of a point at the scale, and at least one.
int OnePoint(double scale)
{
  return std::max(1, static_cast<int>(scale));
}

std::string Where(int theme, double scale)
{
  return std::string(kThemeNames[theme]) + " x" + std::to_string(scale).substr(0, 3);
}

// The pixels that changed between two snapshots near a field.
PixelBox Changes(BundleEditor& e, const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                 const IRECT& near)
{
  const int width = e.g->WindowWidthPx();
  const PixelBox area = DevicePixels(near, e.g->GetTotalScale());
  PixelBox changed;
  for (int y = std::max(area.t, 0); y < std::min(area.b, static_cast<int>(after.size()) / width); ++y)
    for (int x = std::max(area.l, 0); x < std::min(area.r, width); ++x)
    {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      if (Changed(before[i], after[i])) changed.Add(x, y);
    }
  return changed;
}

// What the entry draws in black on its white box: the caret, the one mark that runs from two
// points below the box's top to two points above its bottom, and the letters, what else is dark.
struct EntryMarks
{
  int caretX = -1;
  PixelBox letters;
};

EntryMarks ReadEntry(BundleEditor& e, const std::vector<uint32_t>& pixels, const IRECT& box)
{
  const float s = e.g->GetTotalScale();
  const int width = e.g->WindowWidthPx();
  const PixelBox px = DevicePixels(box, s);
  const int caretRows = static_cast<int>((box.H() - 4.f) * s) - 1;
  auto dark = [&](int x, int y) {
    const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
  };
  EntryMarks marks;
  for (int x = px.l; x < px.r; ++x)
  {
    int rows = 0;
    for (int y = px.t; y < px.b; ++y) rows += dark(x, y) ? 1 : 0;
    if (rows >= caretRows)
    {
      marks.caretX = x;
      continue;
    }
    for (int y = px.t; y < px.b; ++y)
      if (dark(x, y)) marks.letters.Add(x, y);
  }
  return marks;
}
} // namespace

// The label's one size was fitted to every Latin-1 letter with two points above and below, in a
// slot as tall as its 15-point style: it drew at 8.4 points, its capitals 6 pixels tall at 1x.
// With a point of room its capitals stand 8 pixels per point of scale, and every letter of
// Latin-1 still keeps at least a pixel (a point from 2x) inside the slot.
TEST(EditorTrackLabel, CapitalsReadAtAGlanceAndEveryLatin1LetterStaysInsideTheSlot)
{
  const std::u32string sample = Utf8ToCodePoints(Latin1Sample());
  for (double scale : kLabelScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    const float s = e.g->GetTotalScale();
    for (const int theme : kThemes)
    {
      e.SetParam(kTheme, theme);
      IVEditableTextControlQx& label = TrackLabel(e);
      const IRECT field = label.GetRECT();
      const PixelBox fieldPx = DevicePixels(field, s);
      auto inkOf = [&](const std::string& text) {
        label.SetStr(text.c_str());
        label.SetDirty(false);
        return TextInk(e, label, field.GetPadded(8.f)).box;
      };

      const PixelBox capital = inkOf("H");
      ASSERT_FALSE(capital.Empty()) << Where(theme, scale);
      EXPECT_GE(capital.b - capital.t, static_cast<int>(kCapitalsPerPoint * scale))
        << Where(theme, scale) << ": \"H\" " << Describe(capital);

      // Six letters at a time, each group narrow enough to draw at the label's one size.
      for (size_t i = 0; i < sample.size(); i += 6)
      {
        const std::string letters = CodePointsToUtf8(sample.substr(i, 6));
        const PixelBox ink = inkOf(letters);
        if (ink.Empty()) continue; // a blank
        EXPECT_GE(Margin(ink, fieldPx), OnePoint(scale))
          << Where(theme, scale) << ": \"" << letters << "\" " << Describe(ink) << " in " << Describe(fieldPx);
      }
    }
  }
}

// While sixteen wide letters were typed the entry shrank its text to 4 points (capitals 4
// pixels tall) to show them all. It now types at the label's size and scrolls: the caret stays
// in view at the end, every letter drawn stays inside the entry's box, and all sixteen are kept
// and committed. A click maps to the letter drawn under it, wherever the text is scrolled.
TEST(EditorTrackLabel, TheEntryTypesSixteenWideLettersAtTheLabelsSizeAndScrollsToTheCaret)
{
  const std::string wide(16, 'W');
  const std::string letters = "ABCDEFGHIJKLMNOP";
  for (double scale : kLabelScales)
  {
    BundleEditor e(0, kLayoutDual, scale);
    const float s = e.g->GetTotalScale();
    // The other panels share White's slot.
    for (const int theme : {0, 4})
    {
      const std::string where = Where(theme, scale);
      e.SetParam(kTheme, theme);
      const IRECT field = TrackLabel(e).GetRECT();
      const PixelBox box = DevicePixels(field, s);
      e.Click(field);
      ASSERT_NE(e.g->GetControlInTextEntry(), nullptr) << where;
      for (int i = 0; i < 32; ++i) e.Key(kVK_BACK);
      const std::vector<uint32_t> empty = e.Snapshot();
      for (const char ch : wide) e.Key(kVK_NONE, std::string(1, ch).c_str());
      const std::vector<uint32_t> typed = e.Snapshot();

      // Nothing typed reaches past the entry's box.
      const PixelBox changed = Changes(e, empty, typed, field.GetPadded(8.f));
      ASSERT_FALSE(changed.Empty()) << where;
      EXPECT_GE(Margin(changed, box), OnePoint(scale)) << where << ": " << Describe(changed);
      const EntryMarks marks = ReadEntry(e, typed, field);
      EXPECT_GT(marks.caretX, (box.l + box.r) / 2) << where << ": no caret in view at the end of the text";
      EXPECT_GE(marks.letters.b - marks.letters.t, static_cast<int>(kCapitalsPerPoint * scale))
        << where << ": typed capitals " << Describe(marks.letters);
      e.Key(kVK_RETURN);
      EXPECT_EQ(e.plug->mTrackLabel, wide) << where;

      // Deleting at the end brings the letters before the view back into it: eleven capitals are
      // still wider than the box, and fill it up to the caret.
      e.Click(field);
      for (int i = 0; i < 32; ++i) e.Key(kVK_BACK);
      for (const char ch : wide) e.Key(kVK_NONE, std::string(1, ch).c_str());
      for (int i = 0; i < 5; ++i) e.Key(kVK_BACK);
      EXPECT_GT(ReadEntry(e, e.Snapshot(), field).caretX, (box.l + box.r) / 2)
        << where << ": the box is left empty after the caret";
      // Home shows the start; the letters after the view are not drawn past the box.
      e.Key(kVK_HOME);
      const std::vector<uint32_t> start = e.Snapshot();
      EXPECT_LT(ReadEntry(e, start, field).caretX, (box.l + box.r) / 2) << where << ": no caret at the start";
      const PixelBox shown = Changes(e, empty, start, field.GetPadded(8.f));
      EXPECT_GE(Margin(shown, box), OnePoint(scale)) << where << ": " << Describe(shown);
      e.Key(kVK_ESCAPE);

      // The view of the end of sixteen capitals; a click a point inside the box's left edge
      // puts the caret before the first letter in view, which Delete takes away.
      e.Click(field);
      ITextEntryControl* entry = e.g->GetTextEntryControl();
      ASSERT_NE(entry, nullptr) << where;
      for (int i = 0; i < 32; ++i) e.Key(kVK_BACK);
      for (const char ch : letters) e.Key(kVK_NONE, std::string(1, ch).c_str());
      e.Click(field.L + 1.f, field.MH());
      e.Key(kVK_DELETE);
      const std::string left = entry->GetEditedText();
      e.Key(kVK_RETURN);
      ASSERT_EQ(left.size(), letters.size() - 1) << where << ": " << left;
      size_t removed = 0;
      while (removed < left.size() && left[removed] == letters[removed]) ++removed;
      EXPECT_EQ(left, letters.substr(0, removed) + letters.substr(removed + 1)) << where;
      EXPECT_GT(removed, 0u) << where << ": the first letter, scrolled out of view, was taken";
      IRECT r;
      EXPECT_LE(e.g->MeasureText(entry->GetText(), letters.substr(removed).c_str(), r), field.W())
        << where << ": \"" << letters[removed] << "\" was not in view";
    }
  }
}
