#pragma once

#include <memory>
#include <string>

#include "framework/graphics/IControl.h"

struct TextEditState;

// The in-editor text entry: one line edited with the keyboard (stb_textedit underneath), drawn
// over a rectangle in a text style's font with its text-entry colours; a text wider than the
// rectangle is drawn smaller. Enter commits, Escape cancels; the graphics object cancels it on a
// press outside its rectangle and when the editor closes. At most a given number of
// characters are accepted.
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
  // The style, made smaller while the text would be wider than the entry.
  IText FittedStyle() const;
  float TextStartX() const;
  void Finish(bool commit);

  std::unique_ptr<TextEditState> mEdit;
  std::string mCaption;
  IRECT mCaptionRECT;
};
