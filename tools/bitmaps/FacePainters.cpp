/*
 * Paints the meter faces, the VU percent overlay and the needles with cairo, all placed by the
 * shared dial geometry. Each face turns its scale points into a NeedleScaleTable, and PaintDial
 * sends every level through that table and AngleForPosition, so ticks and labels sit where the
 * editor's needle will point for that level. PaintFaceGround lays down the panel and the window
 * gradient first. The red zone, scale line, ticks, labels and legend are then drawn over it in
 * that order. The needles are drawn upright about the bitmap's centre, which is the pivot.
 */
#include "tools/bitmaps/FacePainters.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "metering/NeedleScaleTable.h"
#include "tools/bitmaps/Canvas.h"
#include "tools/bitmaps/DialGeometry.h"

namespace
{
// A tick is drawn long only when a label's level equals its scale point's level exactly, because
// the two are compared with ==.
struct DialLabel
{
  double level;
  const char* text;
};

struct DialLayout
{
  std::span<const ScalePoint> points; // every point gets a tick
  std::vector<DialLabel> labels;      // labelled ticks are long
  double redFrom;                     // level where the red zone starts
  const char* legend;                 // lettering in the window's top-left corner
};

// Adds the points to the table in the order of the span.
NeedleScaleTable MakeTable(std::span<const ScalePoint> points)
{
  NeedleScaleTable table;
  for (const ScalePoint& p : points) AddScalePoint(table, p.level, p.position);
  return table;
}

// Angles in cairo's sense: 0 along +x, clockwise positive; the dial's 0 is straight up.
double CairoAngle(double dialAngle) { return dialAngle - M_PI / 2.0; }

void PaintFaceGround(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  cairo_rectangle(cr, 0, 0, job.w, job.h);
  FillPanel(cr, t, 0, 0, job.w, job.h);
  // The window's outline grown by 4 points on each side, with 12-point corners.
  const double l = dial::kWindowLeft - 4.0, top = dial::kWindowTop - 4.0;
  RoundedRect(cr, l, top, dial::kWindowRight + 4.0 - l, dial::kWindowBottom + 4.0 - top, 12.0);
  // The inner circle (radius 20) sits 120 points above the pivot and the outer one (radius 300)
  // sits 60 above it. faceTop shades the area near the top centre, and faceBottom shades outward
  // from there.
  cairo_pattern_t* p = cairo_pattern_create_radial(dial::kPivotX, dial::kPivotY - 120.0, 20.0, dial::kPivotX,
                                                   dial::kPivotY - 60.0, 300.0);
  cairo_pattern_add_color_stop_rgb(p, 0.0, t.faceTop.r, t.faceTop.g, t.faceTop.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, t.faceBottom.r, t.faceBottom.g, t.faceBottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintDial(const PaintJob& job, const DialLayout& layout)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  const NeedleScaleTable table = MakeTable(layout.points);
  // Position 0.5 gives -45 + 90 x 0.5 = 0 degrees, so the needle points straight up.
  auto angleOf = [&](double level) { return dial::AngleForPosition(NeedlePositionForLevel(table, level)); };

  PaintFaceGround(job);

  // Red zone: a band inside the scale line from its first level to the end of the scale.
  const double redStart = CairoAngle(angleOf(layout.redFrom));
  const double end = CairoAngle(dial::AngleForPosition(1.0));
  cairo_new_path(cr);
  cairo_arc(cr, dial::kPivotX, dial::kPivotY, dial::kArcRadius, redStart, end);
  cairo_arc_negative(cr, dial::kPivotX, dial::kPivotY, dial::kRedBandInner, end, redStart);
  cairo_close_path(cr);
  SetColour(cr, t.red, 0.9);
  cairo_fill(cr);

  SetColour(cr, t.ink);
  cairo_set_line_width(cr, 1.2);
  // The scale line covers positions 0 to 1, which is -45 to +45 degrees on the dial and -135 to
  // -45 degrees in cairo.
  cairo_arc(cr, dial::kPivotX, dial::kPivotY, dial::kArcRadius, CairoAngle(dial::AngleForPosition(0.0)), end);
  cairo_stroke(cr);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const ScalePoint& p : layout.points)
  {
    bool major = false;
    for (const DialLabel& l : layout.labels) major = major || l.level == p.level;
    const double a = angleOf(p.level);
    // Ticks have butt caps, so each one starts half the scale line's 1.2 width inside it to join
    // the line without a gap.
    const dial::Point from = dial::PointOnDial(a, dial::kArcRadius - 0.6);
    const dial::Point to = dial::PointOnDial(a, major ? dial::kMajorTickEnd : dial::kMinorTickEnd);
    cairo_set_line_width(cr, major ? 2.4 : 1.6);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
  }

  for (const DialLabel& l : layout.labels)
  {
    const dial::Point at = dial::PointOnDial(angleOf(l.level), dial::kLabelRadius);
    // For the EBU face (redFrom 9), "+12" is drawn red and "+8" is drawn in ink.
    SetColour(cr, l.level >= layout.redFrom ? t.red : t.ink);
    DrawText(cr, job.fonts.Bold(), 13.0, l.text, at.x, at.y);
  }

  SetColour(cr, t.ink, 0.8);
  DrawText(cr, job.fonts.Bold(), 11.0, layout.legend, dial::kWindowLeft + 22.0, dial::kWindowTop + 20.0,
           TextAnchor::kLeft);
}
} // namespace

void PaintVuFace(const PaintJob& job)
{
  PaintDial(job, {kVUScalePoints,
                  {{-20, "-20"}, {-10, "-10"}, {-7, "-7"}, {-5, "-5"}, {-3, "-3"}, {-2, "-2"}, {-1, "-1"},
                   {0, "0"}, {1, "+1"}, {2, "+2"}, {3, "+3"}},
                  0.0, "dB"});
}

void PaintBbcPpmFace(const PaintJob& job)
{
  // Mark m stands for (m - 4) x 4 dB above -12 dB; mark 4 is the reference.
  PaintDial(job, {kPPMScalePoints,
                  {{-12, "1"}, {-8, "2"}, {-4, "3"}, {0, "4"}, {4, "5"}, {8, "6"}, {12, "7"}},
                  8.0, "PPM"});
}

void PaintEbuPpmFace(const PaintJob& job)
{
  // The reference level 0 dB is lettered TEST.
  PaintDial(job, {kPPMScalePoints,
                  {{-12, "-12"}, {-8, "-8"}, {-4, "-4"}, {0, "TEST"}, {4, "+4"}, {8, "+8"}, {12, "+12"}},
                  9.0, "dB"});
}

void PaintVuPercentOverlay(const PaintJob& job)
{
  cairo_t* cr = job.cr;
  const ThemePalette& t = job.theme;
  const NeedleScaleTable table = MakeTable(kVUScalePoints);
  // Percent of the reference voltage: the level is 20 log10(p / 100) dB.
  auto angleOf = [&](double percent) {
    // Percent 0 has no logarithm, so it maps to the table's lowest level. As an example, 50% gives
    // 20 log10(0.5) ≈ -6.02 dB.
    const double level = percent > 0.0 ? 20.0 * std::log10(percent / 100.0) : table.minLevel;
    return dial::AngleForPosition(NeedlePositionForLevel(table, level));
  };
  // Shifts face coordinates onto the overlay bitmap, by -73 in x and -(112 - 36) = -76 in y.
  cairo_translate(cr, -kVuOverlayX, -(kVuOverlayY - dial::kFaceTop));
  const double inner = 172.0, outer = 180.0, labels = 162.0;

  SetColour(cr, t.ink, 0.85);
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, dial::kPivotX, dial::kPivotY, outer, CairoAngle(angleOf(0.0)), CairoAngle(angleOf(100.0)));
  cairo_stroke(cr);
  for (int p = 0; p <= 100; p += 10)
  {
    // Every 20% (0, 20, ..., 100) gets a longer tick starting at 170 instead of 174, and a number
    // at radius 162.
    const bool major = p % 20 == 0;
    const double a = angleOf(p);
    const dial::Point from = dial::PointOnDial(a, major ? inner - 2.0 : inner + 2.0);
    const dial::Point to = dial::PointOnDial(a, outer);
    cairo_set_line_width(cr, major ? 1.8 : 1.1);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    if (major)
    {
      const dial::Point at = dial::PointOnDial(a, labels);
      DrawText(cr, job.fonts.Regular(), 9.5, std::to_string(p).c_str(), at.x, at.y);
    }
  }
  // The "%" sign sits 16 points inside the "100" label.
  const dial::Point sign = dial::PointOnDial(angleOf(100.0), labels - 16.0);
  DrawText(cr, job.fonts.Bold(), 10.0, "%", sign.x, sign.y);
}

namespace
{
void PaintNeedleShape(const PaintJob& job, const Rgb& colour, double alpha, double baseWidth)
{
  cairo_t* cr = job.cr;
  // The bitmap is twice the pivot's offset in each direction, so its centre is the pivot.
  const double x = job.w / 2.0, y = job.h / 2.0;
  const double from = 30.0, tip = dial::kNeedleTip;
  // A tapered quadrilateral runs from 30 points out, at baseWidth wide, to a 1.1-point tip at
  // kNeedleTip.
  cairo_move_to(cr, x - baseWidth / 2.0, y - from);
  cairo_line_to(cr, x - 0.55, y - tip);
  cairo_line_to(cr, x + 0.55, y - tip);
  cairo_line_to(cr, x + baseWidth / 2.0, y - from);
  cairo_close_path(cr);
  SetColour(cr, colour, alpha);
  cairo_fill(cr);
  // Hub, hidden by the frame's lower panel in the editor but seen when the needle is drawn alone.
  cairo_arc(cr, x, y, 8.0, 0.0, 2.0 * M_PI);
  SetColour(cr, colour, alpha);
  cairo_fill(cr);
}
} // namespace

void PaintNeedle(const PaintJob& job) { PaintNeedleShape(job, job.theme.needle, 1.0, 3.2); }

// The ghost needle is a fixed red at 60% alpha, narrower than the theme's needle.
void PaintGhostNeedle(const PaintJob& job) { PaintNeedleShape(job, {0.93, 0.08, 0.06}, 0.6, 2.6); }
