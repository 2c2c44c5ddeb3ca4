#pragma once

#include <string>

#include "framework/graphics/IKnobControls.h"

// A bitmap knob with a value readout of its own: the frame shows the value, and a box as wide
// as n zeros in the text style prints the value text while the pointer is over the knob (or
// always). Gestures as the value box (IBParameterControlQx); a double click opens the text
// entry over the printed value. The knob keeps the modifier keys of the gesture in progress
// (GetGestureMod): the plug-in reads them while the knob delivers a value, to tell a
// Control-reset from an ordinary move.
//
// Lifecycle: made by the editor's layout and owned by the graphics object; main thread only.
class IBKnobMultiControlQx : public IBKnobControl
{
public:
  // Vertical place of the value-text box.
  enum ETextPlacement
  {
    kTextTop = 0,
    kTextMiddle = 1,
    kTextBottom = 2
  };

  // The rectangle is one bitmap frame with its top-left corner at (x, y).
  // textOffset: points added to the box's right edge when the text style is aligned Far.
  // n: characters of the box's template and of the text entry.
  // direction: 0 up raises the value, 2 down raises it, any other value right raises it.
  // disablePrompt: a double click does nothing. showOnHover / alwaysShow: when the value text is
  // drawn; showLabel: followed by a blank and the unit label; fillBackground: the box is
  // filled with backgroundColor under the text.
  IBKnobMultiControlQx(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text, double gearing,
                       float textOffset, const IColor& backgroundColor, int n, int direction, bool disablePrompt,
                       bool showOnHover, bool showLabel, int textPlacement, bool alwaysShow, bool fillBackground);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void Draw(IGraphics& g) override;

  // The box the value text is printed in: as wide as the template measured in the text style,
  // centred horizontally in the knob, placed vertically by mTextPlacement. Needs the graphics
  // object; an empty rectangle before the knob is attached.
  IRECT GetValueTextRect() const;
  // The modifiers of the last press, drag, double click or wheel event of the gesture in
  // progress; all clear outside a gesture and after each wheel event.
  const IMouseMod& GetGestureMod() const { return mGestureMod; }

protected:
  bool mShowLabel;
  bool mHover = false;
  bool mShowOnHover;
  bool mAlwaysShow;
  bool mFillBackground;
  IColor mBackgroundColor;
  int mTextPlacement;
  std::string mTextTemplate;
  IMouseMod mGestureMod{false};
  // Whole plain units per wheel notch instead of normalised steps; no product knob sets it.
  bool mPlainWheelSteps = false;
  float mTextOffset;
};
