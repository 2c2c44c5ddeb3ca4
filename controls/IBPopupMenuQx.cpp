#include "controls/IBPopupMenuQx.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IParam.h"

IBPopupMenuQx::IBPopupMenuQx(int x, int y, int paramIdx, const IBitmap& bitmap, bool wheelEnabled,
                             IActionFunction actionFunc, bool hidden, bool hoverFrames)
  : IControl(BitmapFrameRECT(static_cast<float>(x), static_cast<float>(y), bitmap), paramIdx, std::move(actionFunc)),
    IBitmapBase(bitmap), mWheelEnabled(wheelEnabled), mHidden(hidden), mHoverFrames(hoverFrames)
{
  AttachIControl(this);
  mDisablePrompt = false;
  mDblAsSingleClick = true;
}

void IBPopupMenuQx::OnMouseDown(float, float, const IMouseMod&) { PromptUserInput(0); }

void IBPopupMenuQx::OnMouseWheel(float, float, const IMouseMod&, float delta)
{
  if (!mWheelEnabled) return;
  const IParam* param = GetParam(0);
  if (!param) return;
  // Whole notches only: a smooth-scrolling device's fraction of a notch selects nothing new.
  const int index = static_cast<int>(param->Value());
  const int step = static_cast<int>(delta);
  // The parameter's own mapping: the same as dividing by the range for a list that starts at 0,
  // and still the entry index - step for one that does not.
  SetValue(std::clamp(param->ToNormalized(static_cast<double>(index - step)), 0.0, 1.0), 0);
  SetDirty(true);
}

void IBPopupMenuQx::OnMouseOver(float, float, const IMouseMod&)
{
  mHover = true;
  SetDirty(false);
}

void IBPopupMenuQx::OnMouseOut()
{
  mHover = false;
  SetDirty(false);
}

void IBPopupMenuQx::Draw(IGraphics& g)
{
  if (mHidden) return;
  if (mHoverFrames)
    g.DrawBitmap(mBitmap, GetFrameRECT(), mHover ? 2 : 1, &mBlend);
  else
    DrawBitmap(g);
}
