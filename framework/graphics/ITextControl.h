#pragma once

#include <string>

#include "framework/graphics/IControl.h"
#include "framework/graphics/TextFit.h"

// A text on a background colour. It takes no mouse input unless a derived control says so.
class ITextControl : public IControl
{
public:
  // Without a fitSample each text is fitted by its own ink; a control whose texts must share
  // one size passes the characters they are made of, and fitMargin is the room its ink keeps
  // from the rectangle's edges, and fitWidth says whether a text too wide is made smaller before
  // it is cut (see FitInBox).
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = IText(),
               const IColor& BGColor = COLOR_TRANSPARENT, bool setBoundsBasedOnStr = false,
               const std::string& fitSample = {}, float fitMargin = kTextMargin,
               EWidthFit fitWidth = EWidthFit::Shrink);

  // Fills the rectangle with mBGColor, then draws mStr in mText the fit margin inside the
  // rectangle's edges, as mFit fits it: made smaller when it is taller than that; when it is
  // wider, made smaller down to the smallest legible size (or not at all with EWidthFit::Cut)
  // and then shortened at its end with "…" (mStr keeps the whole text);
  // the text is left out while it is empty or while the control is the one in the editor's
  // text entry.
  void Draw(IGraphics& g) override;

  // Stores the text (and refits the rectangles with mSetBoundsBasedOnStr); the caller marks
  // the control dirty.
  virtual void SetStr(const char* str);
  const char* GetStr() const { return mStr.c_str(); }
  // The rectangles become the measured text's rectangle, placed by the alignments.
  void SetBoundsBasedOnStr();

protected:
  std::string mStr;
  IColor mBGColor;
  bool mSetBoundsBasedOnStr;

private:
  // A readout is measured when it is marked dirty and again when it is painted.
  TextFitMemo mFit;
};
