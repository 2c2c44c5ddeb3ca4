/*
 * Readout text control that skips redraws when the text is unchanged.
 */
#include "controls/IVTextControlQx.h"

IVTextControlQx::IVTextControlQx(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor,
                                 bool fitToText)
  : ITextControl(bounds, str, text, BGColor, fitToText)
{
  mIgnoreMouse = true;
}

void IVTextControlQx::SetStr(const char* str)
{
  // A null text counts as empty, so clearing twice redraws only once.
  if (!str) str = "";
  if (mStr == str) return;
  ITextControl::SetStr(str);
  SetDirty(true);
}
