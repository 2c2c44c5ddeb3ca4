#include "controls/IVEditableTextControlQx.h"

#include "controls/ControlCommand.h"
#include "framework/graphics/IGraphics.h"

namespace
{
// A label's field is a slot as tall as the style's size: with the usual two points above and
// below, the tallest accents and the deepest tails brought its capitals down to six pixels.
// A point of room keeps every letter off the slot's edge.
constexpr float kLabelMargin = 1.f;
} // namespace

IVEditableTextControlQx::IVEditableTextControlQx(const IRECT& bounds, const char* str, const IText& text,
                                                 const IColor& BGColor, bool fitToText, int commandIdx)
  // Labels on two tracks read as one face, at one size, whatever their letters and their length:
  // a label too wide for the field is cut at that size, not made smaller.
  : ITextControl(bounds, str, text, BGColor, fitToText, Latin1Sample(), kLabelMargin, EWidthFit::Cut),
    mCommandIndex(commandIdx)
{
  mIgnoreMouse = false;
}

void IVEditableTextControlQx::OnMouseDown(float, float, const IMouseMod&)
{
  IGraphics* g = GetUI();
  if (!g) return;
  // The entry types at the field's one size, which keeps every letter a label may hold inside
  // the field; at the style's own size tails ran past the entry's box. A text wider than the
  // field scrolls in the entry at that size.
  IText style = mText;
  style.mSize = FitInBox(*g, mText, "", mRECT, kSmallestLegibleSize, Latin1Sample(), kLabelMargin).style.mSize;
  g->CreateTextEntry(*this, style, mRECT, mStr.c_str(), 0);
}

void IVEditableTextControlQx::OnTextEntryCompletion(const char* str, int)
{
  ITextControl::SetStr(str ? str : "");
  SendControlCommand(*this, mCommandIndex);
  SetDirty(true);
}
