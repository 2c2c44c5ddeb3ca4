#pragma once

#include <string>
#include <vector>

#include "framework/graphics/IControl.h"

// The in-editor message box: a caption, the text (wrapped to the box) and one or two buttons
// over a dimmed editor. A text too long for the editor's height is set smaller and in columns
// so that all of it shows. While open it takes every mouse event of the editor (modal to it).
// Return answers with the first button, Escape with the last.
class IMessageBoxControl : public IControl
{
public:
  IMessageBoxControl();

  void Open(const std::string& text, const std::string& caption, EMsgBoxType type);
  bool IsOpen() const { return !mHide; }
  // The box is gone without an answer (the editor closes).
  void Close();

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { OnMouseDown(x, y, mod); }
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  bool IsHit(float /*x*/, float /*y*/) const override { return IsOpen(); }
  void Draw(IGraphics& g) override;

  // Where the buttons lie (valid while open), for the keyboard and the tests.
  int NButtons() const { return static_cast<int>(mButtons.size()); }
  IRECT GetButtonRECT(int idx) const { return mButtonRects[static_cast<size_t>(idx)]; }

  struct Line
  {
    std::string text;
    IRECT rect;
  };
  // The lines of the text as drawn (valid while open), column by column.
  const std::vector<Line>& GetLines() const { return mLines; }
  IRECT GetBoxRECT() const { return mBox; }

private:
  struct Button
  {
    const char* label;
    EMsgBoxResult result;
  };

  void Layout();
  // Lays the text out at that size in that many columns; false when it does not fit the
  // editor (with cut, the lines below the box are left out instead).
  bool LayoutAt(float size, int columns, bool cut);
  void Finish(EMsgBoxResult result);

  std::string mMessage;
  std::string mCaption;
  std::vector<Button> mButtons;
  std::vector<IRECT> mButtonRects;
  std::vector<Line> mLines;
  IRECT mCaptionRect;
  float mTextSize = 14.f;
  IRECT mBox;
};
