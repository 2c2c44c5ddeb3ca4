/*
 * Draws a text readout over its background: Draw fills the rectangle and paints the text as the
 * fitting memo sizes it, and SetStr, when bounds follow the string, resizes the rectangles to the
 * measured text.
 */
#include "framework/graphics/ITextControl.h"

#include "framework/graphics/IGraphics.h"

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor,
                           bool setBoundsBasedOnStr, const std::string& fitSample, float fitMargin, EWidthFit fitWidth)
  : IControl(bounds), mStr(str ? str : ""), mBGColor(BGColor), mSetBoundsBasedOnStr(setBoundsBasedOnStr),
    mFit(kSmallestLegibleSize, fitSample, fitMargin, fitWidth)
{
  mText = text;
  mIgnoreMouse = true;
}

void ITextControl::Draw(IGraphics& g)
{
  g.FillRect(mBGColor, mRECT, &mBlend);
  if (mStr.empty() || g.GetControlInTextEntry() == this) return;
  const FittedText& fitted = mFit.Fit(g, mText, mStr, mRECT);
  g.DrawText(fitted.style, fitted.str.c_str(), fitted.area, &mBlend);
}

void ITextControl::SetStr(const char* str)
{
  mStr = str ? str : "";
  if (mSetBoundsBasedOnStr) SetBoundsBasedOnStr();
}

void ITextControl::SetBoundsBasedOnStr()
{
  // Without a graphics object nothing can be measured, so the rectangles stay as they were.
  if (!GetUI()) return;
  IRECT r = mRECT;
  GetUI()->MeasureText(mText, mStr.c_str(), r);
  SetTargetAndDrawRECTs(r);
}
