// The track label read at a glance, on the editor's pixels: the size of its capitals and the
// room its letters keep inside the slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTextInk.h"
#include "framework/graphics/TextFit.h"

namespace
{
// The label's slot on each theme's panel and how tall its capitals must stand there, in device
// pixels per point of scale. The Deluxe panel's slot is a point lower than the others (14
// points): it holds the tallest accents and deepest tails a point inside it only at a size
// whose capitals stand 7 pixels per point.
struct Slot
{
  int theme;
  int capitalsPerPoint;
};
constexpr Slot kSlots[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 7}};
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
    for (const Slot& slot : kSlots)
    {
      e.SetParam(kTheme, slot.theme);
      IVEditableTextControlQx& label = TrackLabel(e);
      const IRECT field = label.GetRECT();
      const PixelBox fieldPx = DevicePixels(field, s);
      auto inkOf = [&](const std::string& text) {
        label.SetStr(text.c_str());
        label.SetDirty(false);
        return TextInk(e, label, field.GetPadded(8.f)).box;
      };

      const PixelBox capital = inkOf("H");
      ASSERT_FALSE(capital.Empty()) << Where(slot.theme, scale);
      EXPECT_GE(capital.b - capital.t, static_cast<int>(slot.capitalsPerPoint * scale))
        << Where(slot.theme, scale) << ": \"H\" " << Describe(capital);

      // Six letters at a time, each group narrow enough to draw at the label's one size.
      for (size_t i = 0; i < sample.size(); i += 6)
      {
        const std::string letters = CodePointsToUtf8(sample.substr(i, 6));
        const PixelBox ink = inkOf(letters);
        if (ink.Empty()) continue; // a blank
        EXPECT_GE(Margin(ink, fieldPx), OnePoint(scale))
          << Where(slot.theme, scale) << ": \"" << letters << "\" " << Describe(ink) << " in " << Describe(fieldPx);
      }
    }
  }
}
