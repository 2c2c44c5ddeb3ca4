#include "tools/bitmaps/ControlPainters.h"

#include <cmath>
#include <optional>

#include "tools/bitmaps/Canvas.h"

namespace
{
// The light of a lit button and of the on/off switch's lamp; the red needle's lamp is red.
constexpr Rgb kLitAmber{1.0, 0.55, 0.1};
constexpr Rgb kRedLamp{0.95, 0.15, 0.1};

void PaintModeButton(const PaintJob& job, const char* text)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  RoundedRect(cr, 0.5, 0.5, job.w - 1.0, job.h - 1.0, 4.0);
  FillVertical(cr, 0.0, job.h, Lighter(t.panel, 0.15), Darker(t.panel, 0.2), 0.95);
  RoundedRect(cr, 0.5, 0.5, job.w - 1.0, job.h - 1.0, 4.0);
  SetColour(cr, t.trim);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  SetColour(cr, t.panelText);
  DrawText(cr, job.fonts.Bold(), 9.0, text, job.w / 2.0, job.h / 2.0);
}

// A lamp in a dark rim of its own colour, so that it glows on the light seats and on the pivot
// alike.
void PaintLamp(cairo_t* cr, double cx, double cy, const Rgb& lamp)
{
  cairo_arc(cr, cx, cy, 5.2, 0.0, 2.0 * M_PI);
  SetColour(cr, Darker(lamp, 0.88));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 3.2, 0.0, 2.0 * M_PI);
  SetColour(cr, lamp);
  cairo_fill(cr);
}

// A toggle lever in a round seat; lift 0 points down, 1 points up, anything between stands in
// the middle. A lit lever carries a lamp at its tip; in the middle, where the lever stands out
// towards the viewer, the lamp sits below it in the seat, so that it reads apart from the
// raised lever's lamp at the top.
void PaintLever(const PaintJob& job, double lift, std::optional<Rgb> lamp)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  const double cx = job.w / 2.0, cy = job.h / 2.0;
  RoundedRect(cr, 1.0, 1.0, job.w - 2.0, job.h - 2.0, 4.0);
  SetColour(cr, Darker(t.panel, 0.45), 0.9);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 6.0, 0.0, 2.0 * M_PI);
  SetColour(cr, t.trim);
  cairo_fill(cr);
  const Rgb leverColour = Lighter(t.trim, 0.35);
  const Rgb knobColour = Lighter(t.trim, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (lift > 0.0 && lift < 1.0)
  {
    // Seen a little from below: a short shaft up from the pivot to a knob nearer, and so
    // larger, than at either end of the lever's travel.
    const double knobY = cy - 5.0;
    cairo_set_line_width(cr, 4.6);
    SetColour(cr, leverColour);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, knobY);
    cairo_stroke(cr);
    FillDome(cr, cx, knobY, 3.9, Lighter(knobColour, 0.3), knobColour);
    if (lamp) PaintLamp(cr, cx, cy + 12.0, *lamp);
    return;
  }
  const double tipY = cy + (1.0 - 2.0 * lift) * 13.0;
  cairo_set_line_width(cr, 4.0);
  SetColour(cr, leverColour);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, tipY);
  cairo_stroke(cr);
  if (lamp)
  {
    PaintLamp(cr, cx, tipY, *lamp);
    return;
  }
  cairo_arc(cr, cx, tipY, 3.2, 0.0, 2.0 * M_PI);
  SetColour(cr, knobColour);
  cairo_fill(cr);
}

// How far in from its frame a lit (pressed) button's face lies, in points; a released one's
// lies half a point in.
constexpr double kPressedInset = 1.5;

// A lit button is pressed in and backlit.
void PaintButton(const PaintJob& job, const char* text, bool lit)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  const double inset = lit ? kPressedInset : 0.5;
  Rgb faceTop = lit ? Darker(t.knob, 0.25) : Lighter(t.knob, 0.1);
  Rgb faceBottom = lit ? Darker(t.knob, 0.1) : Darker(t.knob, 0.2);
  if (lit)
  {
    // The face darkens as far as the light of the caption needs to glow on it and no further,
    // so that a light theme's lit button keeps its hue and the dark themes' are left as they are.
    const double dark = DarkeningFor(kLitAmber, faceTop, faceBottom, kTextContrast);
    faceTop = Darker(faceTop, dark);
    faceBottom = Darker(faceBottom, dark);
  }
  RoundedRect(cr, inset, inset, job.w - 2.0 * inset, job.h - 2.0 * inset, 3.0);
  FillVertical(cr, 0.0, job.h, faceTop, faceBottom);
  RoundedRect(cr, inset, inset, job.w - 2.0 * inset, job.h - 2.0 * inset, 3.0);
  SetColour(cr, t.panelEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  const Rgb off = Luminance(t.knob) > 0.5 ? Rgb{0.3, 0.3, 0.3} : Rgb{0.75, 0.75, 0.75};
  SetColour(cr, Legible(lit ? kLitAmber : off, faceTop, faceBottom, kTextContrast));
  // One size in both frames, so that the caption does not jump when pressed: as large as the
  // pressed face (the smaller) holds it, a point clear of its edge line at the sides and three
  // above and below.
  const double face = 2.0 * (kPressedInset + 0.5);
  const double size = FillingTextSize(cr, job.fonts.Bold(), text, job.w - face - 2.0, job.h - face - 6.0);
  DrawText(cr, job.fonts.Bold(), size, text, job.w / 2.0, job.h / 2.0);
}
} // namespace

void PaintPeakLed(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  const double cx = job.w / 2.0, cy = job.h / 2.0, glow = job.Fraction();
  cairo_arc(cr, cx, cy, 11.5, 0.0, 2.0 * M_PI);
  SetColour(cr, t.trim);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 11.5, 0.0, 2.0 * M_PI);
  SetColour(cr, t.panelEdge);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);

  const Rgb dark{0.28, 0.04, 0.03}, lit{1.0, 0.18, 0.1};
  const Rgb core = Mix(dark, lit, glow);
  FillDome(cr, cx, cy, 8.0, Mix(Lighter(dark, 0.15), {1.0, 0.85, 0.7}, glow), core);
  // Glass highlight.
  cairo_arc(cr, cx - 2.5, cy - 3.0, 2.6, 0.0, 2.0 * M_PI);
  cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.35);
  cairo_fill(cr);
}

void PaintProcessingMode(const PaintJob& job)
{
  static const char* const kModes[] = {"STEREO", "LEFT", "RIGHT", "MID", "SIDE"};
  PaintModeButton(job, kModes[job.frame % 5]);
}

void PaintProcessingMode1(const PaintJob& job)
{
  static const char* const kModes[] = {"L / R", "M / S"};
  PaintModeButton(job, kModes[job.frame % 2]);
}

void PaintOnOffSwitch(const PaintJob& job)
{
  PaintLever(job, job.Fraction(), job.frame > 0 ? std::optional(kLitAmber) : std::nullopt);
}

void PaintRedNeedleSwitch(const PaintJob& job)
{
  PaintLever(job, job.Fraction(), job.frame > 0 ? std::optional(kRedLamp) : std::nullopt);
}

void PaintPreGainKnob(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  const double cx = job.w / 2.0, cy = job.h / 2.0;
  // Scale dots around the knob, every 30 degrees of travel.
  SetColour(cr, t.panelText, 0.8);
  for (int i = 0; i <= 9; ++i)
  {
    const double a = (-135.0 + 30.0 * i) * M_PI / 180.0;
    cairo_arc(cr, cx + 26.5 * std::sin(a), cy - 26.5 * std::cos(a), i == 0 || i == 9 ? 1.4 : 1.0, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
  }
  // Skirt, then cap.
  cairo_arc(cr, cx, cy, 22.0, 0.0, 2.0 * M_PI);
  SetColour(cr, Darker(t.knob, 0.35));
  cairo_fill(cr);
  FillDome(cr, cx, cy, 18.0, Lighter(t.knob, 0.35), Darker(t.knob, 0.2));

  const double a = (-135.0 + 270.0 * job.Fraction()) * M_PI / 180.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  SetColour(cr, t.knobPointer);
  cairo_move_to(cr, cx + 8.0 * std::sin(a), cy - 8.0 * std::cos(a));
  cairo_line_to(cr, cx + 16.5 * std::sin(a), cy - 16.5 * std::cos(a));
  cairo_stroke(cr);
}

void PaintGainLinkButton(const PaintJob& job) { PaintButton(job, "LINK", job.frame > 0); }

void PaintGainMatchButton(const PaintJob& job) { PaintButton(job, "MATCH", job.frame > 0); }
