/*
 * Paints the bitmaps every theme shares from one fixed dark palette, so they look the same over
 * any theme. Only the theme selector uses theme colours, those of the theme its frame shows. Each
 * painter draws one frame into its PaintJob's clipped, frame-sized space and picks its state or
 * text from job.frame. PaintDropDown draws the configuration page's three menus, and PaintArrow
 * the previous and next buttons. The configuration page places its labels from editor points,
 * shifted by kPageTop into page coordinates.
 */
#include "tools/bitmaps/CommonPainters.h"

#include <cmath>

#include "tools/bitmaps/Canvas.h"

namespace
{
// The neutral colours of the shared bitmaps; they sit on every theme.
constexpr Rgb kPage{0.13, 0.135, 0.145};
constexpr Rgb kBox{0.06, 0.065, 0.07};
constexpr Rgb kEdge{0.36, 0.37, 0.40};
constexpr Rgb kText{0.80, 0.80, 0.80};
constexpr Rgb kDim{0.62, 0.62, 0.64};
// The one warm colour, for the pressed, available, shown and hovered states.
constexpr Rgb kAccent{1.0, 0.58, 0.12};

// Config page rows, top of each control in editor points; the page is placed at (0, 36).
constexpr double kPageTop = 36.0;

// A menu box: dark fill, edge line, the text from 6 points in, and a downward triangle centred 10
// points from the right.
void PaintDropDown(const PaintJob& job, const char* text)
{
  cairo_t* cr = job.cr;
  RoundedRect(cr, 0.5, 0.5, job.w - 1.0, job.h - 1.0, 3.0);
  SetColour(cr, kBox);
  cairo_fill_preserve(cr);
  SetColour(cr, kEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  SetColour(cr, kText);
  // Room between the left margin and the arrow.
  const double size = FittingTextSize(cr, job.fonts.Bold(), 10.0, text, job.w - 24.0);
  DrawText(cr, job.fonts.Bold(), size, text, 6.0, job.h / 2.0, TextAnchor::kLeft);
  const double ax = job.w - 10.0, ay = job.h / 2.0;
  cairo_move_to(cr, ax - 4.0, ay - 2.0);
  cairo_line_to(cr, ax + 4.0, ay - 2.0);
  cairo_line_to(cr, ax, ay + 3.0);
  cairo_close_path(cr);
  SetColour(cr, kDim);
  cairo_fill(cr);
}

void PaintArrow(const PaintJob& job, double direction)
{
  cairo_t* cr = job.cr;
  const bool pressed = job.frame > 0;
  const double cx = job.w / 2.0, cy = job.h / 2.0;
  RoundedRect(cr, 1.0, 1.0, job.w - 2.0, job.h - 2.0, 4.0);
  // Pressed, the seat lightens only as far as the lit arrow still glows on it.
  SetColour(cr, pressed ? Darker(kEdge, DarkeningFor(kAccent, kEdge, kEdge, kTextContrast)) : kBox, 0.85);
  cairo_fill(cr);
  // direction flips the triangle: -1 points it left and 1 right, its tip 4 points past the centre.
  cairo_move_to(cr, cx - 3.5 * direction, cy - 5.0);
  cairo_line_to(cr, cx + 4.0 * direction, cy);
  cairo_line_to(cr, cx - 3.5 * direction, cy + 5.0);
  cairo_close_path(cr);
  SetColour(cr, pressed ? kAccent : kText);
  cairo_fill(cr);
}

void PaintMeterIcon(cairo_t* cr, double x, double y, double w, double h)
{
  RoundedRect(cr, x, y, w, h, 1.5);
  cairo_fill(cr);
}
} // namespace

void PaintLayoutSwitch(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  RoundedRect(cr, 0.5, 0.5, job.w - 1.0, job.h - 1.0, 3.0);
  SetColour(cr, kBox, 0.85);
  cairo_fill_preserve(cr);
  SetColour(cr, kEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  SetColour(cr, kText);
  // Frame 0 shows one 10-point bar at the centre. Frame 1 shows two 10-point bars with a 2-point
  // gap, spanning 11 points either side of the centre.
  if (job.frame == 0)
    PaintMeterIcon(cr, job.w / 2.0 - 5.0, 4.0, 10.0, job.h - 8.0);
  else
  {
    PaintMeterIcon(cr, job.w / 2.0 - 11.0, 4.0, 10.0, job.h - 8.0);
    PaintMeterIcon(cr, job.w / 2.0 + 1.0, 4.0, 10.0, job.h - 8.0);
  }
}

void PaintThemeSelector(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  // Frame f shows theme f; the modulo wraps any extra frames back onto the themes.
  const ThemePalette& shown = Theme(job.frame % kThemeCount);
  RoundedRect(cr, 0.5, 2.0, job.w - 1.0, job.h - 3.0, 4.0);
  SetColour(cr, kBox, 0.75);
  cairo_fill(cr);
  // A swatch of the theme's face colour, ringed in its trim, with the theme's name to its right.
  cairo_arc(cr, 10.0, job.h / 2.0 + 0.5, 5.0, 0.0, 2.0 * M_PI);
  SetColour(cr, shown.faceTop);
  cairo_fill_preserve(cr);
  SetColour(cr, shown.trim);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  SetColour(cr, kText);
  DrawText(cr, job.fonts.Bold(), 9.5, shown.displayName, 20.0, job.h / 2.0 + 0.5, TextAnchor::kLeft);
}

void PaintValueBox(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  RoundedRect(cr, 0.5, 0.5, job.w - 1.0, job.h - 1.0, 3.0);
  FillVertical(cr, 0.0, job.h, Darker(kBox, 0.4), kBox);
  RoundedRect(cr, 0.5, 0.5, job.w - 1.0, job.h - 1.0, 3.0);
  SetColour(cr, kEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void PaintMenuIcon(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  // A dark seat so that the icon reads on light and dark top bars alike.
  RoundedRect(cr, 0.0, 0.0, job.w, job.h, 4.0);
  // Frame 1 lifts the seat to kEdge and turns the bars white.
  SetColour(cr, job.frame > 0 ? kEdge : kBox, 0.85);
  cairo_fill(cr);
  SetColour(cr, job.frame > 0 ? Rgb{1.0, 1.0, 1.0} : kText);
  for (int i = 0; i < 3; ++i)
  {
    // Three 2-point bars 4.5 points apart, with tops at 5, 9.5 and 14.
    RoundedRect(cr, 4.0, 5.0 + 4.5 * i, job.w - 8.0, 2.0, 1.0);
    cairo_fill(cr);
  }
}

void PaintPrevArrow(const PaintJob& job) { PaintArrow(job, -1.0); }

void PaintNextArrow(const PaintJob& job) { PaintArrow(job, 1.0); }

void PaintUpdateIcon(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const double cx = job.w / 2.0, cy = job.h / 2.0;
  // Frame 0 is only a small dim dot; the return keeps the accent disc and arrow for frame 1.
  if (job.frame == 0)
  {
    cairo_arc(cr, cx, cy, 2.5, 0.0, 2.0 * M_PI);
    SetColour(cr, kEdge, 0.8);
    cairo_fill(cr);
    return;
  }
  cairo_arc(cr, cx, cy, 5.5, 0.0, 2.0 * M_PI);
  SetColour(cr, kAccent);
  cairo_fill(cr);
  cairo_move_to(cr, cx, cy - 3.5);
  cairo_line_to(cr, cx + 3.0, cy);
  cairo_line_to(cr, cx + 1.0, cy);
  cairo_line_to(cr, cx + 1.0, cy + 3.5);
  cairo_line_to(cr, cx - 1.0, cy + 3.5);
  cairo_line_to(cr, cx - 1.0, cy);
  cairo_line_to(cr, cx - 3.0, cy);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_fill(cr);
}

void PaintSetupButton(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const double cx = job.w / 2.0, cy = job.h / 2.0;
  const bool on = job.frame > 0;
  RoundedRect(cr, 0.0, 0.0, job.w, job.h, 4.0);
  SetColour(cr, kBox, 0.85);
  cairo_fill(cr);
  // A cog of eight teeth.
  for (int i = 0; i < 8; ++i)
  {
    // Eight teeth at 45-degree steps, each added in a frame rotated about the centre.
    // cairo_restore leaves the path alone, so they fill together with the disc below.
    const double a = i * M_PI / 4.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_rectangle(cr, -1.6, -7.8, 3.2, 3.5);
    cairo_restore(cr);
  }
  cairo_arc(cr, cx, cy, 5.6, 0.0, 2.0 * M_PI);
  SetColour(cr, on ? kAccent : kText);
  cairo_fill(cr);
  // A hole in the seat colour, punched through the filled cog.
  cairo_arc(cr, cx, cy, 2.2, 0.0, 2.0 * M_PI);
  SetColour(cr, kBox);
  cairo_fill(cr);
}

void PaintConfigPage(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  // The page's outline, inset by d, in the single layout without the resize handle's corner:
  // there the page reaches the editor's bottom-right corner, where the handle sits on the
  // meter's panel. In the dual layout the page ends at the editor's middle, whole.
  const double n = job.frame == 0 ? kResizeHandleSize : 0.0;
  auto outline = [&](double d) {
    cairo_move_to(cr, d, d);
    cairo_line_to(cr, job.w - d, d);
    cairo_line_to(cr, job.w - d, job.h - n - d);
    if (n > 0.0)
    {
      cairo_line_to(cr, job.w - n - d, job.h - n - d);
      cairo_line_to(cr, job.w - n - d, job.h - d);
    }
    cairo_line_to(cr, d, job.h - d);
    cairo_close_path(cr);
  };
  // Traced twice: at 0 for the fill, then half a point in so that the 1-point edge line covers
  // whole pixels at 1x.
  outline(0.0);
  FillVertical(cr, 0.0, job.h, Lighter(kPage, 0.04), Darker(kPage, 0.25));
  outline(0.5);
  SetColour(cr, kEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  SetColour(cr, kText);
  DrawText(cr, job.fonts.Bold(), 14.0, "SETTINGS", job.w / 2.0, 28.0);
  cairo_rectangle(cr, 40.0, 42.0, job.w - 80.0, 1.0);
  SetColour(cr, kEdge);
  cairo_fill(cr);

  struct Row
  {
    double editorY; // top of the row's control
    double height;
    const char* label;
    const char* unit;
  };
  constexpr double menu = kPageMenuHeight;
  // editorY matches the y of each control's bitmap in the manifest (the menus at 91, 187 and 283,
  // the value box at 124), so each label lines up with its control.
  const Row rows[] = {
    {91.0, menu, "Meter mode", ""},        {124.0, 24.0, "Reference level", "dB"},
    {156.0, 24.0, "Delay", "ms"},          {187.0, menu, "Overload LED mode", ""},
    {219.0, 24.0, "Overload LED level", "dB"}, {251.0, 24.0, "Needle hold time", "ms"},
    {283.0, menu, "DAW sync", ""},
  };
  for (const Row& r : rows)
  {
    // Converts to page coordinates and centres on the row: the meter mode row gives 91 - 36 + 10 =
    // 65.
    const double cy = r.editorY - kPageTop + r.height / 2.0;
    SetColour(cr, kDim);
    // Labels end at x 232 and units start at 334, leaving the controls' column between them.
    DrawText(cr, job.fonts.Regular(), 11.0, r.label, 232.0, cy, TextAnchor::kRight);
    DrawText(cr, job.fonts.Regular(), 11.0, r.unit, 334.0, cy, TextAnchor::kLeft);
  }
}

const char* MeterModeName(int mode)
{
  static const char* const kModes[] = {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM BBC", "PPM EBU"};
  // The modulo wraps higher mode numbers back onto the eight names, so 9 gives "RMS".
  return kModes[mode % 8];
}

void PaintMeterModeMenu(const PaintJob& job)
{
  PaintDropDown(job, MeterModeName(job.frame));
}

void PaintLedModeMenu(const PaintJob& job)
{
  static const char* const kModes[] = {"Meter 0", "Digital peak"};
  PaintDropDown(job, kModes[job.frame % 2]);
}

void PaintDawSyncMenu(const PaintJob& job)
{
  static const char* const kModes[] = {"Off", "On"};
  PaintDropDown(job, kModes[job.frame % 2]);
}

void PaintResizeHandle(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  SetColour(cr, job.frame > 0 ? kAccent : kDim, job.frame > 0 ? 1.0 : 0.7);
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Three strokes a quarter, a half and three quarters of the way into the corner.
  for (int i = 0; i < 3; ++i)
  {
    // For a 12-point handle the offsets are 2.5, 5 and 7.5. Each stroke is a diagonal from the
    // right edge to the bottom edge, both 2 points in.
    const double d = (job.w - 2.0) * (i + 1) / 4.0;
    cairo_move_to(cr, job.w - 2.0, job.h - 2.0 - d);
    cairo_line_to(cr, job.w - 2.0 - d, job.h - 2.0);
    cairo_stroke(cr);
  }
}
