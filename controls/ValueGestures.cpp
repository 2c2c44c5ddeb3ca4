/*
 * Turns drags, wheel notches and plain steps into normalised values. The gesture functions at the
 * end read the control's parameter and slot-0 value, run the pure step functions above them, then
 * set and pass on the result. A drag carries an unsnapped accumulated value that the caller must
 * hand back on each event.
 */
#include "controls/ValueGestures.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/IParam.h"

namespace
{
// The linear plain range of a parameter whose stepped moves the controls compute themselves.
bool SteppedWithRange(const IParam* param)
{
  // A zero range would divide by zero when mapping back to normalised, and a zero step would
  // divide by zero in the grid arithmetic.
  return param && param->GetStepped() && param->GetStep() > 0.0 && param->GetRange() > 0.0;
}

// The grid point next to plain on the side of zero. A plain value that a normalised round
// trip left a hair short of a grid point (28.999999999999996 for 29 of 0..100) belongs to
// that point: cutting it would move the value a whole step without any pointer travel.
double CutTowardsZero(double plain, double step)
{
  const double steps = plain / step;
  const double nearest = std::round(steps);
  // Step 1: 28.999999999999996 is within 1e-9 of 29 and gives 29, while 28.6 truncates to 28.
  const double whole = std::fabs(steps - nearest) < 1e-9 ? nearest : std::trunc(steps);
  return whole * step;
}
} // namespace

double DragTravel(const IRECT& bounds, float dX, float dY, EDragAxis axis)
{
  if (axis == EDragAxis::Right)
    return bounds.W() != 0.f ? static_cast<double>(dX) / static_cast<double>(bounds.R - bounds.L) : 0.0;
  // T - B is negative, so an upward move (negative dY) gives positive travel: height 100 and dY
  // -10 give 0.1. Down negates this.
  const double up = bounds.H() != 0.f ? static_cast<double>(dY) / static_cast<double>(bounds.T - bounds.B) : 0.0;
  return axis == EDragAxis::Down ? -up : up;
}

DragResult DragStep(const IParam* param, double accumulated, double travel, double gearing, bool fine)
{
  const double g = fine ? gearing * 10.0 : gearing;
  DragResult r;
  // Clamping here means overshoot past an end need not be dragged back before the value moves
  // again.
  r.accumulated = std::clamp(accumulated + travel / g, 0.0, 1.0);
  r.value = r.accumulated;
  if (SteppedWithRange(param))
  {
    const double lo = param->GetMin();
    const double range = param->GetRange();
    // Range 0..10, step 1, accumulated 0.37: plain 3.7 is cut to 3, so the value is 0.3 while
    // accumulated stays 0.37.
    const double plain = CutTowardsZero(r.accumulated * range + lo, param->GetStep());
    r.value = (plain - lo) / range;
  }
  return r;
}

double WheelStep(const IParam* param, double current, const IMouseMod& mod, float delta, EWheelRounding rounding)
{
  const double s = mod.C ? 0.1 : (mod.S ? 0.001 : 0.01);
  // Control wins over Shift. Unstepped, the move scales with delta: delta 2 with no modifier adds
  // 0.02.
  if (!SteppedWithRange(param) || delta == 0.f) return current + static_cast<double>(delta) * s;

  const double lo = param->GetMin();
  const double hi = param->GetMax();
  const double step = param->GetStep();
  double plain = current * (hi - lo) + lo + (delta > 0.f ? step : -step);
  plain = std::clamp(plain, lo, hi);
  // WholeSteps with step 0.5 turns 1.3 into 1.5. Thousandths keeps three decimals whatever the
  // grid.
  const double factor = rounding == EWheelRounding::WholeSteps ? 1.0 / step : 1000.0;
  plain = std::round(plain * factor) / factor;
  return (plain - lo) / (hi - lo);
}

double PlainStep(const IParam& param, const IMouseMod& mod, int direction)
{
  const double value = param.Value();
  double plain = 0.0;
  // With Control, value 7 rounds to 6, then +3 gives 9.
  if (mod.C)
    plain = 3.0 * std::round(value / 3.0) + 3.0 * direction;
  else if (mod.S)
    plain = std::round(value * 10.0) / 10.0 + 0.1 * direction;
  else
    plain = std::round(value) + direction;
  if (param.GetStepped() && param.GetStep() > 0.0) plain = std::round(plain / param.GetStep()) * param.GetStep();
  plain = std::clamp(plain, param.GetMin(), param.GetMax());
  return std::clamp(param.GetShape().ValueToNormalized(plain, param), 0.0, 1.0);
}

std::string ValueText(const IParam& param, bool showLabel)
{
  std::string text;
  param.GetDisplay(param.Value(), false, text, true);
  // An empty label adds nothing, not even the blank.
  if (showLabel && *param.GetLabel())
  {
    text += ' ';
    text += param.GetLabel();
  }
  return text;
}

IText DisabledStyle(const IText& style, bool disabled)
{
  IText out = style;
  // Alpha 255 becomes 127.
  if (disabled) out.mFGColor.A /= 2;
  return out;
}

double PressValueControl(IControl& control, bool hideCursor, float x, float y, const IMouseMod& mod)
{
  const double start = control.GetValue(0);
  if (hideCursor && control.GetUI()) control.GetUI()->HideMouseCursor(true, true);
  if (mod.C) control.SetValueToDefault(control.GetValIdxForPos(x, y));
  return start;
}

void ReleaseValueControl(IControl& control, bool hideCursor)
{
  if (hideCursor && control.GetUI()) control.GetUI()->HideMouseCursor(false, true);
}

double DragValueControl(IControl& control, const IRECT& dragBounds, EDragAxis axis, double gearing,
                        double accumulated, float dX, float dY, const IMouseMod& mod)
{
  // Returning accumulated unchanged lets the drag resume from it once Control is released.
  if (mod.C) return accumulated;
  const DragResult r = DragStep(control.GetParam(), accumulated, DragTravel(dragBounds, dX, dY, axis), gearing, mod.S);
  control.SetValue(r.value, 0);
  control.SetDirty(true);
  // The unsnapped value goes back, not r.value, so small moves add up across events.
  return r.accumulated;
}

void WheelValueControl(IControl& control, bool plainSteps, EWheelRounding rounding, const IMouseMod& mod, float delta)
{
  const IParam* param = control.GetParam();
  // Without a parameter, the normalised wheel stepping runs even when plainSteps is set.
  if (plainSteps && param)
    control.SetValue(PlainStep(*param, mod, delta > 0.f ? 1 : -1), 0);
  else
    control.SetValue(WheelStep(param, control.GetValue(0), mod, delta, rounding), 0);
  control.SetDirty(true);
}
