#pragma once

#include <cmath>
#include <numbers>

// Where the meter dial lies. The needle bitmaps are turned about their centre by the editor,
// from -45 degrees at position 0 to +45 degrees at position 1, so the dial's pivot is the
// centre of the needle bitmap placed at the meter's top-left corner. All faces, overlays and
// needles of every theme share these numbers so that a needle points at the marks it reads.

namespace dial
{
// The meter area of one channel: the face bitmaps are placed at (0, 36) of the editor.
inline constexpr int kFaceWidth = 472;
inline constexpr int kFaceHeight = 272;
inline constexpr int kFaceTop = 36;
// The face's bottom is the editor's bottom edge: what lies on the lower panel keeps this many
// points from it.
inline constexpr int kBottomEdgeRoom = 2;

// The glass window of the frame, in face coordinates (the editor's meter-reset area).
inline constexpr double kWindowLeft = 30.0;
inline constexpr double kWindowTop = 28.0;
inline constexpr double kWindowRight = 442.0;
inline constexpr double kWindowBottom = 226.0;

// The pivot sits on the bottom edge of the face; the frame's lower panel hides it.
inline constexpr double kPivotX = 236.0;
inline constexpr double kPivotY = 272.0;

inline constexpr double kArcRadius = 190.0;      // the scale line; ticks start on it
inline constexpr double kMinorTickEnd = 199.0;
inline constexpr double kMajorTickEnd = 205.0;
inline constexpr double kRedBandInner = 183.0;   // the red zone lies just inside the scale line
inline constexpr double kLabelRadius = 218.0;
inline constexpr double kNeedleTip = 202.0;

// The needle bitmap is twice the pivot's distance from the face's top-left corner.
inline constexpr int kNeedleWidth = 2 * static_cast<int>(kPivotX);
inline constexpr int kNeedleHeight = 2 * static_cast<int>(kPivotY);

inline constexpr double kMinAngleDeg = -45.0;
inline constexpr double kMaxAngleDeg = 45.0;

// Clockwise from straight up, in radians, as the editor turns the needle for a position 0..1.
inline double AngleForPosition(double position)
{
  const double deg = kMinAngleDeg + (kMaxAngleDeg - kMinAngleDeg) * position;
  return deg * std::numbers::pi / 180.0;
}

struct Point
{
  double x;
  double y;
};

// A point at a distance from the pivot along the needle's direction, in face coordinates.
inline Point PointOnDial(double angle, double radius)
{
  return {kPivotX + radius * std::sin(angle), kPivotY - radius * std::cos(angle)};
}
} // namespace dial
