#pragma once

#include <memory>
#include <string>

#include "framework/graphics/IControl.h"

struct TextEditState;

// The in-editor text entry: one line edited with the keyboard (stb_textedit underneath), drawn
// over a rectangle in a text style's font, size and text-entry colours. A text wider than the
// rectangle keeps its size: it scrolls by whole characters to keep the cursor in view, and only
// the characters wholly inside the rectangle are drawn. Enter commits, Escape cancels; the
// graphics object cancels it on a press outside its rectangle and when the editor closes. At
// most a given number of characters are accepted.
class ITextEntryControl : public IControl
{
public:
  ITextEntryControl();
  ~ITextEntryControl() override;

  // With selectAll the whole text is selected, else the cursor stands at its end.
  void Open(const IRECT& bounds, const IText& text, const char* str, int maxLength, bool selectAll);
  // A label drawn in its own box beside the entry until it closes, saying what the text is for
  // (the in-editor stand-in for a file dialog has no window title); Open takes it away.
  void SetCaption(const std::string& caption, const IRECT& area);
  // Hides the entry without reporting anything.
  void Close();
  bool IsOpen() const { return !mHide; }
  // The text being edited, UTF-8.
  std::string GetEditedText() const;

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  // Selects the whole text.
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

  // Width of the first n characters in the entry's style (for the editing engine).
  float PrefixWidth(int n) const;
  float CharWidth(int i) const;

private:
  // Room for the text between the rectangle's padded sides.
  float Room() const;
  // Where the text's first character would stand, scrolled or aligned.
  float TextStartX() const;
  // Moves the first character in view as little as keeps the cursor in view and, once the
  // text is scrolled, the rectangle filled to its end.
  void ScrollToCursor();
  // The characters in view: from mFirstInView, as many as fit the room.
  int EndOfView() const;
  void Finish(bool commit);

  std::unique_ptr<TextEditState> mEdit;
  // The first character drawn; 0 while the whole text fits.
  int mFirstInView = 0;
  std::string mCaption;
  IRECT mCaptionRECT;
};
