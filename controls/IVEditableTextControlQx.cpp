#include "controls/IVEditableTextControlQx.h"

#include "controls/ControlCommand.h"
#include "framework/graphics/IGraphics.h"

IVEditableTextControlQx::IVEditableTextControlQx(const IRECT& bounds, const char* str, const IText& text,
                                                 const IColor& BGColor, bool fitToText, int commandIdx)
  // Labels on two tracks read as one face whatever their letters.
  : ITextControl(bounds, str, text, BGColor, fitToText, Latin1Sample()), mCommandIndex(commandIdx)
{
  mIgnoreMouse = false;
}

void IVEditableTextControlQx::OnMouseDown(float, float, const IMouseMod&)
{
  if (IGraphics* g = GetUI()) g->CreateTextEntry(*this, mText, mRECT, mStr.c_str(), 0);
}

void IVEditableTextControlQx::OnTextEntryCompletion(const char* str, int)
{
  ITextControl::SetStr(str ? str : "");
  SendControlCommand(*this, mCommandIndex);
  SetDirty(true);
}
