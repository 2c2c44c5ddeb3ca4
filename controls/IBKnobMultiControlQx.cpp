#include "controls/IBKnobMultiControlQx.h"

#include "controls/ValueGestures.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/IParam.h"

namespace
{
constexpr int kInvertedVertical = 2;
}

IBKnobMultiControlQx::IBKnobMultiControlQx(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           double gearing, float textOffset, const IColor& backgroundColor, int n,
                                           int direction, bool disablePrompt, bool showOnHover, bool showLabel,
                                           int textPlacement, bool alwaysShow, bool fillBackground)
  : IBKnobControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx, static_cast<EDirection>(direction),
                  gearing),
    mShowLabel(showLabel), mShowOnHover(showOnHover), mAlwaysShow(alwaysShow), mFillBackground(fillBackground),
    mBackgroundColor(backgroundColor), mTextPlacement(textPlacement),
    mTextTemplate(n > 0 ? static_cast<size_t>(n) : 0u, '0'), mTextOffset(textOffset)
{
  mText = text;
  mTextEntryLength = n;
  mDisablePrompt = disablePrompt;
}

void IBKnobMultiControlQx::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mGestureMod = mod;
  mMouseDown = true;
  mMouseDragValue = PressValueControl(*this, mHideCursorOnDrag, x, y, mod);
}

void IBKnobMultiControlQx::OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  mGestureMod = IMouseMod(false);
  mMouseDown = false;
  ReleaseValueControl(*this, mHideCursorOnDrag);
}

void IBKnobMultiControlQx::OnMouseDrag(float /*x*/, float /*y*/, float dX, float dY, const IMouseMod& mod)
{
  mGestureMod = mod;
  const int direction = static_cast<int>(mDirection);
  const EDragAxis axis = direction == 0 ? EDragAxis::Up
                         : direction == kInvertedVertical ? EDragAxis::Down
                                                          : EDragAxis::Right;
  mMouseDragValue = DragValueControl(*this, GetKnobDragBounds(), axis, mGearing, mMouseDragValue, dX, dY, mod);
}

void IBKnobMultiControlQx::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  mGestureMod = mod;
  if (mDisablePrompt || !GetUI()) return;
  IRECT r = GetValueTextRect();
  if (mText.mAlign == EAlign::Far) r.R += mTextOffset;
  GetUI()->PromptUserInput(*this, r, GetValIdxForPos(x, y));
}

void IBKnobMultiControlQx::OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& mod, float delta)
{
  mGestureMod = mod;
  WheelValueControl(*this, mPlainWheelSteps, EWheelRounding::WholeSteps, mod, delta);
  mGestureMod = IMouseMod(false);
}

void IBKnobMultiControlQx::OnMouseOver(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  mHover = true;
  SetDirty(false);
}

void IBKnobMultiControlQx::OnMouseOut()
{
  mHover = false;
  SetDirty(false);
}

IRECT IBKnobMultiControlQx::GetValueTextRect() const
{
  if (!GetUI()) return IRECT();
  IRECT measured = mRECT;
  GetUI()->MeasureText(mText, mTextTemplate.c_str(), measured);
  const float w = measured.W();
  const float h = measured.H();
  const float cx = mRECT.MW();
  IRECT box(cx - 0.5f * w, measured.T, cx + 0.5f * w, measured.B);
  switch (mTextPlacement)
  {
    case kTextTop:
      box.T = mRECT.T;
      box.B = mRECT.T + h;
      break;
    case kTextMiddle:
      box.T = mRECT.MH() - 0.5f * h;
      box.B = mRECT.MH() + 0.5f * h;
      break;
    case kTextBottom:
      box.B = mRECT.B;
      box.T = mRECT.B - h;
      break;
    default:
      break;
  }
  return box;
}

void IBKnobMultiControlQx::Draw(IGraphics& g)
{
  DrawBitmap(g);
  const IParam* param = GetParam();
  if (!((mHover && mShowOnHover) || mAlwaysShow) || !param) return;
  IRECT box = GetValueTextRect();
  if (mFillBackground) g.FillRect(mBackgroundColor, box);
  if (mText.mAlign == EAlign::Far) box.R += mTextOffset;
  g.DrawText(DisabledStyle(mText, IsDisabled()), ValueText(*param, mShowLabel).c_str(), box);
}
