/*
 * Builds the list of bitmaps the generator draws from two constant tables of templates. Each
 * kThemeBitmaps template is copied once per theme, its "##" replaced by that theme's suffix, and
 * PlaceForTheme then moves or shortens a few of the Deluxe theme's entries. Each kSharedBitmaps
 * template is copied once, under theme 0, with its name unchanged. The result runs theme by theme
 * in table order, then the shared entries. Sizes and places are editor points at 1x, and the meter
 * face's entries take theirs from the dial geometry constants.
 */
#include "tools/bitmaps/BitmapManifest.h"

#include <algorithm>

#include "tools/bitmaps/CommonPainters.h"
#include "tools/bitmaps/ControlPainters.h"
#include "tools/bitmaps/DialGeometry.h"
#include "tools/bitmaps/FacePainters.h"
#include "tools/bitmaps/PanelPainters.h"
#include "tools/bitmaps/ThemePalette.h"

namespace
{
// A row of the bitmap tables. It holds everything a BitmapEntry needs except the theme, which
// BitmapManifest supplies, and the frame layout, which MakeEntry fixes as stacked.
struct Template
{
  const char* name; // "##" stands for the theme's two digits
  int frames;
  int frameWidth;
  int frameHeight;
  int x; // channel A's place; Deluxe moves a few controls by up to 13 points
  int y;
  BitmapPainter painter;
};

constexpr int kFaceW = dial::kFaceWidth;
constexpr int kFaceH = dial::kFaceHeight;
constexpr int kFaceTop = dial::kFaceTop;

// Copied once per theme. Every name holds exactly one "##", which BitmapManifest replaces with the
// theme's suffix; without it, find returns npos and std::string::replace throws out_of_range.
const Template kThemeBitmaps[] = {
  {"tadouble##.png", 1, 944, 36, 0, 0, PaintTopBarDual},
  {"tasingle##.png", 1, 472, 36, 0, 0, PaintTopBarSingle},
  {"bg##.png", 1, kFaceW, kFaceH, 0, kFaceTop, PaintVuFace},
  {"bgppm##.png", 1, kFaceW, kFaceH, 0, kFaceTop, PaintBbcPpmFace},
  {"bgppmebu##.png", 1, kFaceW, kFaceH, 0, kFaceTop, PaintEbuPpmFace},
  {"bgvu##.png", 1, 326, 100, kVuOverlayX, kVuOverlayY, PaintVuPercentOverlay},
  {"peakled##.png", 51, 26, 26, 393, 142, PaintPeakLed},
  {"current##.png", 1, 102, 20, 27, 201, PaintCurrentCaption},
  {"max##.png", 1, 102, 20, 343, 201, PaintMaxCaption},
  {"metermode##.png", 8, 114, 24, 179, 166, PaintMeterModeLabel},
  {"needleghost##.png", 1, dial::kNeedleWidth, dial::kNeedleHeight, 0, kFaceTop, PaintGhostNeedle},
  {"needle##.png", 1, dial::kNeedleWidth, dial::kNeedleHeight, 0, kFaceTop, PaintNeedle},
  {"frame##.png", 1, kFaceW, kFaceH, 0, kFaceTop, PaintFrame},
  {"frame##_add.png", 1, kFaceW, kFaceH, 0, kFaceTop, PaintFrameOverlay},
  {"processingmode##.png", 5, 60, 22, 377, 66, PaintProcessingMode},
  {"processingmode##1.png", 2, 60, 22, 377, 66, PaintProcessingMode1},
  {"onoff##.png", 2, 18, 40, 452, 73, PaintOnOffSwitch},
  {"redneedlemode##.png", 3, 18, 40, 452, 153, PaintRedNeedleSwitch},
  {"pregain##.png", 31, 58, 58, 207, 249, PaintPreGainKnob},
  {"linkgain##.png", 2, 28, 20, 277, 275, PaintGainLinkButton},
  {"gainmatch##.png", 2, 28, 20, 309, 275, PaintGainMatchButton},
};

// Drawn once for all themes, with names used as they stand. The resize handle's position is
// counted back from (944, 308) by its own size, so with a 12-point handle it sits at (932, 296).
const Template kSharedBitmaps[] = {
  {"layout.png", 2, 28, 14, 442, 280, PaintLayoutSwitch},
  {"themes.png", 5, 100, 20, 58, 36, PaintThemeSelector},
  {"value.png", 1, 84, 24, 243, 124, PaintValueBox},
  {"menu01.png", 2, 20, 20, 16, 8, PaintMenuIcon},
  {"prev01.png", 2, 20, 20, 558, 6, PaintPrevArrow},
  {"next01.png", 2, 20, 20, 582, 6, PaintNextArrow},
  {"iconupdateavailable.png", 2, 12, 12, 2, 6, PaintUpdateIcon},
  {"setup_button.png", 2, 20, 18, 210, 10, PaintSetupButton},
  {"cfgpage.png", 2, kFaceW, kFaceH, 0, kFaceTop, PaintConfigPage},
  {"metermodeconfig.png", 8, 80, kPageMenuHeight, 245, 91, PaintMeterModeMenu},
  {"LEDpeakmodeconfig.png", 2, 80, kPageMenuHeight, 245, 187, PaintLedModeMenu},
  {"dawsyncmode.png", 2, 80, kPageMenuHeight, 245, 283, PaintDawSyncMenu},
  {"button_resize.png", 2, kResizeHandleSize, kResizeHandleSize, 944 - kResizeHandleSize, 308 - kResizeHandleSize,
   PaintResizeHandle},
};

// Index of the Deluxe theme, the only one whose entries PlaceForTheme changes.
constexpr int kDeluxe = 4;

// The Deluxe panel seats its bottom row lower, its buttons shorter so that they keep clear of
// the editor's bottom edge, and its switch column one point further right.
void PlaceForTheme(BitmapEntry& e, const Template& s, int theme)
{
  // Entries of every other theme keep their template's place and size.
  if (theme != kDeluxe) return;
  const std::string n = s.name;
  if (n == "linkgain##.png" || n == "gainmatch##.png")
  {
    e.y = Theme(theme).bottomRowY;
    // Caps the height so the button ends kBottomEdgeRoom above the face's bottom, kFaceTop +
    // kFaceH. std::min keeps the template's 20 when that already fits, so this only ever makes the
    // buttons shorter.
    e.frameHeight = std::min(e.frameHeight, kFaceTop + kFaceH - dial::kBottomEdgeRoom - e.y);
  }
  // The template's 452 moved one point right, for both switches alike.
  if (n == "onoff##.png" || n == "redneedlemode##.png") e.x = 453;
}

BitmapEntry MakeEntry(const Template& s, std::string name, int theme)
{
  // Field order follows BitmapEntry's declaration. framesSideBySide is always false here, so every
  // bitmap stacks its frames.
  return {std::move(name), s.frames, false, s.frameWidth, s.frameHeight, s.x, s.y, theme, s.painter};
}
} // namespace

std::vector<BitmapEntry> BitmapManifest()
{
  std::vector<BitmapEntry> all;
  for (int t = 0; t < kThemeCount; ++t)
    for (const Template& s : kThemeBitmaps)
    {
      std::string name = s.name;
      name.replace(name.find("##"), 2, Theme(t).suffix);
      all.push_back(MakeEntry(s, std::move(name), t));
      // Runs after push_back so that it edits the stored entry through back(). It takes the
      // template because it matches on the name with "##" still in it.
      PlaceForTheme(all.back(), s, t);
    }
  // Shared names have no "##". Theme 0 is the palette their painters receive.
  for (const Template& s : kSharedBitmaps) all.push_back(MakeEntry(s, s.name, 0));
  return all;
}
