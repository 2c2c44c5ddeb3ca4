#pragma once

#include <string>

#include "framework/types/IGraphicsStructs.h"

class IControl;
class IParam;

// The arithmetic that the value box and the knob share: how a drag, a wheel notch or a plain
// step moves a control's normalised value, and the text and style they print it in.
// Free of any control state, so both controls (and their tests) use the same rules.

// Which pointer movement raises the value.
enum class EDragAxis
{
  Up,
  Right,
  Down
};

// How a stepped parameter's plain value is rounded after a wheel step.
enum class EWheelRounding
{
  Thousandths, // three decimals
  WholeSteps   // onto the step grid
};

// The normalised travel of one drag event: moving the pointer over the whole of bounds along
// the axis gives 1 (a bounds of no extent gives 0).
double DragTravel(const IRECT& bounds, float dX, float dY, EDragAxis axis);

struct DragResult
{
  double accumulated; // the unsnapped value the drag goes on from, 0..1
  double value;       // the value to set
};

// One drag event: the accumulated value moves by travel / gearing (gearing ten times larger
// when fine), kept within 0..1. For a stepped parameter the plain value, mapped linearly from
// the accumulated value, is cut towards zero onto the step grid.
DragResult DragStep(const IParam* param, double accumulated, double travel, double gearing, bool fine);

// One wheel event on the normalised value current: 0.01 per notch, 0.001 with Shift, 0.1 with
// Control. A stepped parameter moves by exactly one step per event whatever the delta, within
// its range. The result is not yet clamped to 0..1.
double WheelStep(const IParam* param, double current, const IMouseMod& mod, float delta, EWheelRounding rounding);

// One step of the parameter's plain value in direction (+1 or -1): 3 units with Control,
// 0.1 with Shift, else 1, from the value rounded to that unit; onto the step grid when
// stepped, within the range. Returns the normalised value.
double PlainStep(const IParam& param, const IMouseMod& mod, int direction);

// The parameter's value text (display texts used), with a blank and the unit label when
// showLabel and the label is not empty.
std::string ValueText(const IParam& param, bool showLabel);

// The style a disabled control prints in: its foreground at half alpha.
IText DisabledStyle(const IText& style, bool disabled);

// ---- the gestures themselves, on a control whose value slot 0 is the value ----

// A press: hides the pointer (locked in place) when hideCursor, and with Control restores the
// default of the slot under the pointer. Returns the value the drag goes on from: the one
// before any reset, so that releasing Control drags on from where the control was.
double PressValueControl(IControl& control, bool hideCursor, float x, float y, const IMouseMod& mod);
// A release: shows the pointer again where it was hidden.
void ReleaseValueControl(IControl& control, bool hideCursor);
// A drag event (ignored while Control is held): sets and delivers the value; returns the
// accumulated value the next event goes on from.
double DragValueControl(IControl& control, const IRECT& dragBounds, EDragAxis axis, double gearing,
                        double accumulated, float dX, float dY, const IMouseMod& mod);
// A wheel event: sets and delivers the value, by PlainStep when plainSteps.
void WheelValueControl(IControl& control, bool plainSteps, EWheelRounding rounding, const IMouseMod& mod, float delta);
