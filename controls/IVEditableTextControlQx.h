#pragma once

#include "framework/graphics/ITextControl.h"

// An editable label: any press opens the editor's text entry over it with its text (at most
// the control's text-entry length of characters). A committed entry becomes the text before
// the command index is sent (the plug-in reads the text when the command arrives); a negative
// index sends nothing. A cancelled entry changes nothing. Every text is drawn at one size
// for the control's rectangle, that which keeps the tallest and deepest letters of Latin-1 a
// point inside it; a text too wide for it is cut with "…" at that size.
// Lifecycle: made by the layout code, owned by the graphics object. Main thread only.
class IVEditableTextControlQx : public ITextControl
{
public:
  IVEditableTextControlQx(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor,
                          bool fitToText, int commandIdx);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnTextEntryCompletion(const char* str, int valIdx) override;

protected:
  int mCommandIndex;
};
