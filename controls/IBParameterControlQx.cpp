#include "controls/IBParameterControlQx.h"

#include "controls/ValueGestures.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/TextFit.h"
#include "framework/plug/IParam.h"

IBParameterControlQx::IBParameterControlQx(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           double gearing, int direction, bool disablePrompt, bool showLabel)
  : IKnobControlBase(BitmapFrameRECT(static_cast<float>(x), static_cast<float>(y), bitmap), paramIdx,
                     static_cast<EDirection>(direction), gearing),
    IBitmapBase(bitmap), mShowLabel(showLabel)
{
  AttachIControl(this);
  mText = text;
  mDisablePrompt = disablePrompt;
}

void IBParameterControlQx::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  mMouseDragValue = PressValueControl(*this, mHideCursorOnDrag, x, y, mod);
}

void IBParameterControlQx::OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  mMouseDown = false;
  ReleaseValueControl(*this, mHideCursorOnDrag);
}

void IBParameterControlQx::OnMouseDrag(float /*x*/, float /*y*/, float dX, float dY, const IMouseMod& mod)
{
  const EDragAxis axis = mDirection == EDirection::Vertical ? EDragAxis::Up : EDragAxis::Right;
  mMouseDragValue = DragValueControl(*this, GetKnobDragBounds(), axis, mGearing, mMouseDragValue, dX, dY, mod);
}

void IBParameterControlQx::OnMouseDblClick(float x, float y, const IMouseMod& /*mod*/)
{
  if (mDisablePrompt || !GetUI()) return;
  GetUI()->PromptUserInput(*this, mRECT, GetValIdxForPos(x, y));
}

void IBParameterControlQx::OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& mod, float delta)
{
  WheelValueControl(*this, mPlainWheelSteps, EWheelRounding::Thousandths, mod, delta);
}

void IBParameterControlQx::Draw(IGraphics& g)
{
  DrawBitmap(g);
  const IParam* param = GetParam();
  if (!param) return;
  // The box's bitmap draws a line of a point along its edges; the value keeps clear of it.
  g.DrawText(DisabledStyle(mText, IsDisabled()), ValueText(*param, mShowLabel).c_str(),
             TextArea(mRECT, 1.f + kTextMargin));
}
