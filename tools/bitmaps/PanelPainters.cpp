#include "tools/bitmaps/PanelPainters.h"

#include <algorithm>

#include "tools/bitmaps/Canvas.h"
#include "tools/bitmaps/CommonPainters.h"
#include "tools/bitmaps/DialGeometry.h"

namespace
{
constexpr double kWindowRadius = 10.0;

void WindowPath(cairo_t* cr, double grow)
{
  RoundedRect(cr, dial::kWindowLeft - grow, dial::kWindowTop - grow,
              dial::kWindowRight - dial::kWindowLeft + 2.0 * grow,
              dial::kWindowBottom - dial::kWindowTop + 2.0 * grow, kWindowRadius + grow);
}

void Screw(cairo_t* cr, const ThemePalette& t, double x, double y)
{
  cairo_arc(cr, x, y, kScrewRadius, 0.0, 2.0 * M_PI);
  SetColour(cr, Mix(t.trim, t.panel, 0.3));
  cairo_fill_preserve(cr);
  SetColour(cr, t.panelEdge, 0.8);
  cairo_set_line_width(cr, kScrewRimWidth);
  cairo_stroke(cr);
  cairo_move_to(cr, x - 2.2, y - 0.8);
  cairo_line_to(cr, x + 2.2, y + 0.8);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// The editor draws texts in its own colours on the wells of these bitmaps: the preset name in
// grey 129 (white while hovered) and the track label in grey 172.
constexpr Rgb kPresetNameText{129.0 / 255.0, 129.0 / 255.0, 129.0 / 255.0};
constexpr Rgb kTrackLabelText{172.0 / 255.0, 172.0 / 255.0, 172.0 / 255.0};
constexpr Rgb kHoveredText{1.0, 1.0, 1.0};

// Lettering on the panel, readable on every part of its gradient.
Rgb PanelLettering(const ThemePalette& t, const Rgb& ink)
{
  return Legible(ink, Lighter(t.panel, 0.08), Darker(t.panel, 0.12), kTextContrast);
}

// A recessed slot in editor coordinates, drawn on a bitmap placed at (0, 36), dark enough
// for the track label's text.
void Slot(cairo_t* cr, const ThemePalette& t, double x, double editorY, double w, double h)
{
  const double y = editorY - dial::kFaceTop;
  RoundedRect(cr, x, y, w, h, 3.0);
  SetColour(cr, Legible(Darker(t.panel, 0.55), kTrackLabelText, kTrackLabelText, kTextContrast));
  cairo_fill_preserve(cr);
  SetColour(cr, Lighter(t.panel, 0.25), 0.35);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void PaintTopBar(const PaintJob& job, double presetLeft)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  cairo_rectangle(cr, 0, 0, job.w, job.h);
  FillPanel(cr, t, 0, 0, job.w, job.h);
  cairo_rectangle(cr, 0, job.h - 1.5, job.w, 1.5);
  SetColour(cr, t.panelEdge);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, job.w, 1.0);
  SetColour(cr, Lighter(t.panel, 0.3), 0.5);
  cairo_fill(cr);

  SetColour(cr, PanelLettering(t, t.panelText));
  DrawText(cr, job.fonts.Bold(), 15.0, "QUARVEL2", 44.0, 18.0, TextAnchor::kLeft);
  SetColour(cr, PanelLettering(t, Mix(t.panel, t.panelText, 0.6)));
  DrawText(cr, job.fonts.Regular(), 9.0, "LEVEL METER", 140.0, 19.0, TextAnchor::kLeft);

  // The preset name's well and the two arrows' seats.
  RoundedRect(cr, presetLeft - 3.0, 6.0, 182.0, 22.0, 4.0);
  SetColour(cr, Legible(Darker(t.panel, 0.6), kPresetNameText, kHoveredText, kTextContrast));
  cairo_fill_preserve(cr);
  SetColour(cr, Lighter(t.panel, 0.3), 0.4);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void PaintCaption(const PaintJob& job, const char* text)
{
  SetColour(job.cr, job.theme.ink, 0.75);
  DrawText(job.cr, job.fonts.Bold(), 10.0, text, job.w / 2.0, job.h / 2.0);
  cairo_set_line_width(job.cr, 0.8);
  cairo_move_to(job.cr, 12.0, job.h - 2.5);
  cairo_line_to(job.cr, job.w - 12.0, job.h - 2.5);
  cairo_stroke(job.cr);
}
} // namespace

void PaintFrame(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;

  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, job.w, job.h);
  WindowPath(cr, 6.0);
  FillPanel(cr, t, 0, 0, job.w, job.h);

  // Bezel ring and the shadow it casts on the glass.
  WindowPath(cr, 6.0);
  WindowPath(cr, 0.0);
  SetColour(cr, t.trim);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  WindowPath(cr, 6.0);
  SetColour(cr, t.panelEdge, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  WindowPath(cr, -1.5);
  SetColour(cr, {0.0, 0.0, 0.0}, 0.35);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);

  // A faint reflection on the upper part of the glass.
  cairo_save(cr);
  WindowPath(cr, 0.0);
  cairo_clip(cr);
  cairo_move_to(cr, dial::kWindowLeft, dial::kWindowTop);
  cairo_line_to(cr, dial::kWindowRight, dial::kWindowTop);
  cairo_line_to(cr, dial::kWindowRight, dial::kWindowTop + 22.0);
  cairo_curve_to(cr, 300.0, dial::kWindowTop + 48.0, 160.0, dial::kWindowTop + 56.0, dial::kWindowLeft,
                 dial::kWindowTop + 70.0);
  cairo_close_path(cr);
  FillVertical(cr, dial::kWindowTop, dial::kWindowTop + 70.0, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, 0.07);
  cairo_restore(cr);

  // The knob's seat, the name plate and the track label's slot on the lower panel.
  const double knobY = 278.0 - dial::kFaceTop;
  cairo_arc(cr, dial::kPivotX, knobY, 31.0, 0.0, 2.0 * M_PI);
  SetColour(cr, Darker(t.panel, 0.5), 0.7);
  cairo_fill(cr);
  RoundedRect(cr, 24.0, 277.0 - dial::kFaceTop, 172.0, 22.0, 3.0);
  const Rgb plate = Mix(t.trim, t.panel, 0.45);
  SetColour(cr, plate);
  cairo_fill(cr);
  SetColour(cr, Legible(t.panelText, plate, plate, kTextContrast));
  DrawText(cr, job.fonts.Bold(), 9.0, "QUARVEL2  ANALOGUE METER", 110.0, 288.0 - dial::kFaceTop);

  for (const dial::Point& screw : kFrameScrews) Screw(cr, t, screw.x, screw.y);
}

void PaintFrameOverlay(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  // Only channel A carries the track label; a slot low on the panel keeps clear of the editor's
  // bottom edge.
  const double slotBottom = dial::kFaceTop + dial::kFaceHeight - dial::kBottomEdgeRoom;
  Slot(cr, job.theme, 337.0, job.theme.trackLabelY, 100.0, std::min(15.0, slotBottom - job.theme.trackLabelY));
  struct Caption
  {
    double editorY; // top of the switch it names
    const char* text;
  };
  const Caption captions[] = {{73.0, "BUTTON"}, {153.0, "NEEDLE"}, {233.0, "VALUES"}};
  for (const Caption& c : captions)
  {
    cairo_save(cr);
    cairo_translate(cr, 449.0, c.editorY - dial::kFaceTop + 20.0);
    cairo_rotate(cr, -M_PI / 2.0);
    SetColour(cr, PanelLettering(job.theme, Mix(job.theme.panel, job.theme.panelText, 0.85)));
    DrawText(cr, job.fonts.Bold(), 6.5, c.text, 0.0, 0.0);
    cairo_restore(cr);
  }
}

void PaintTopBarDual(const PaintJob& job) { PaintTopBar(job, 377.0); }

void PaintTopBarSingle(const PaintJob& job) { PaintTopBar(job, 235.0); }

void PaintCurrentCaption(const PaintJob& job) { PaintCaption(job, "CURRENT"); }

void PaintMaxCaption(const PaintJob& job) { PaintCaption(job, "MAX"); }

void PaintMeterModeLabel(const PaintJob& job)
{
  SetColour(job.cr, job.theme.ink, 0.9);
  const char* name = MeterModeName(job.frame);
  DrawText(job.cr, job.fonts.Bold(), FittingTextSize(job.cr, job.fonts.Bold(), 15.0, name, job.w - 4.0), name,
           job.w / 2.0, job.h / 2.0);
}
