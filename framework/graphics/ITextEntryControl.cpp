/*
 * Drives the stb_textedit engine for a one-line entry. TextEditString holds code points and points
 * back to the control, which measures prefixes in the entry's style for the engine's layout and
 * clicks. Open loads the text and resets the engine; each click or key runs the engine, then
 * ScrollToCursor. Draw places text, selection and cursor from TextStartX and the characters in
 * view. Finish copies the text, closes the entry, then reports to the graphics object.
 */
#include "framework/graphics/ITextEntryControl.h"

#include <algorithm>
#include <string>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/Utf8.h"

// The editing engine works on this string; the owner measures characters for it.
struct TextEditString
{
  std::u32string chars;
  int maxLength = 0;
  const ITextEntryControl* owner = nullptr;
};

namespace
{
// Room between the entry's edge and a text aligned to it.
constexpr float kTextPad = 3.f;

// Keys are one integer: a code point below kKeyBase, or one of the codes above with the
// Shift bit.
constexpr int kKeyBase = 0x01000000;
// Shift is one bit OR-ed onto a key code, above every code point and every kKeyBase code, so a
// code with it set is never taken as text.
constexpr int kKeyShift = 0x40000000;

int InsertChars(TextEditString* s, int pos, const char32_t* chars, int n)
{
  // An insertion that would pass maxLength is refused whole, and 0 tells the engine nothing went
  // in; with maxLength 0 every typed character is refused.
  if (static_cast<int>(s->chars.size()) + n > s->maxLength) return 0;
  s->chars.insert(s->chars.begin() + pos, chars, chars + n);
  return 1;
}

void DeleteChars(TextEditString* s, int pos, int n) { s->chars.erase(s->chars.begin() + pos, s->chars.begin() + pos + n); }
} // namespace

#define STB_TEXTEDIT_CHARTYPE char32_t
#define STB_TEXTEDIT_STRING TextEditString
#define STB_TEXTEDIT_STRINGLEN(obj) static_cast<int>((obj)->chars.size())
#define STB_TEXTEDIT_LAYOUTROW(r, obj, n) LayoutRow(r, obj, n)
// A row starts at n and runs to the end of the text, so its character i is the text's character n
// + i.
#define STB_TEXTEDIT_GETWIDTH(obj, n, i) (obj)->owner->CharWidth((n) + (i))
// Only codes below kKeyBase are text; the named keys give the engine -1.
#define STB_TEXTEDIT_KEYTOTEXT(k) ((k) < kKeyBase ? (k) : -1)
#define STB_TEXTEDIT_GETCHAR(obj, i) (obj)->chars[static_cast<size_t>(i)]
#define STB_TEXTEDIT_NEWLINE U'\n'
#define STB_TEXTEDIT_IS_SPACE(ch) ((ch) == U' ')
#define STB_TEXTEDIT_DELETECHARS(obj, i, n) DeleteChars(obj, i, n)
#define STB_TEXTEDIT_INSERTCHARS(obj, i, c, n) InsertChars(obj, i, c, n)
#define STB_TEXTEDIT_K_SHIFT kKeyShift
#define STB_TEXTEDIT_K_LEFT (kKeyBase + 1)
#define STB_TEXTEDIT_K_RIGHT (kKeyBase + 2)
#define STB_TEXTEDIT_K_UP (kKeyBase + 3)
#define STB_TEXTEDIT_K_DOWN (kKeyBase + 4)
#define STB_TEXTEDIT_K_PGUP (kKeyBase + 5)
#define STB_TEXTEDIT_K_PGDOWN (kKeyBase + 6)
#define STB_TEXTEDIT_K_LINESTART (kKeyBase + 7)
#define STB_TEXTEDIT_K_LINEEND (kKeyBase + 8)
#define STB_TEXTEDIT_K_TEXTSTART (kKeyBase + 9)
#define STB_TEXTEDIT_K_TEXTEND (kKeyBase + 10)
#define STB_TEXTEDIT_K_DELETE (kKeyBase + 11)
#define STB_TEXTEDIT_K_BACKSPACE (kKeyBase + 12)
#define STB_TEXTEDIT_K_UNDO (kKeyBase + 13)
#define STB_TEXTEDIT_K_REDO (kKeyBase + 14)
#define STB_TEXTEDIT_K_WORDLEFT (kKeyBase + 15)
#define STB_TEXTEDIT_K_WORDRIGHT (kKeyBase + 16)

#include <stb_textedit.h>

namespace
{
// The whole rest of the text from start is one row, its width the difference of two prefix widths.
void LayoutRow(StbTexteditRow* row, TextEditString* s, int start)
{
  const int n = static_cast<int>(s->chars.size()) - start;
  row->x0 = 0.f;
  row->x1 = s->owner->PrefixWidth(static_cast<int>(s->chars.size())) - s->owner->PrefixWidth(start);
  row->baseline_y_delta = 1.f;
  row->ymin = 0.f;
  row->ymax = 1.f;
  row->num_chars = n;
}
} // namespace

// Cut and paste of the engine are not used: the entry has no clipboard.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TEXTEDIT_IMPLEMENTATION
#include <stb_textedit.h>
#pragma GCC diagnostic pop

struct TextEditState
{
  TextEditString text;
  STB_TexteditState state;
};

ITextEntryControl::ITextEntryControl() : IControl(IRECT()), mEdit(std::make_unique<TextEditState>())
{
  mEdit->text.owner = this;
  // The 1 puts the engine in single-line mode.
  stb_textedit_initialize_state(&mEdit->state, 1);
  // The entry starts hidden; Open shows it.
  mHide = true;
}

ITextEntryControl::~ITextEntryControl() = default;

void ITextEntryControl::Open(const IRECT& bounds, const IText& text, const char* str, int maxLength, bool selectAll)
{
  mRECT = mTargetRECT = bounds;
  mText = text;
  mEdit->text.chars = Utf8ToCodePoints(str ? str : "");
  // A negative limit is taken as 0.
  mEdit->text.maxLength = std::max(maxLength, 0);
  // Resetting drops the last session's undo history and selection before the cursor goes to the
  // end.
  stb_textedit_initialize_state(&mEdit->state, 1);
  mEdit->state.cursor = static_cast<int>(mEdit->text.chars.size());
  // The selection runs from select_start to the cursor: from 0 it covers the whole text, from the
  // cursor it is empty.
  mEdit->state.select_start = selectAll ? 0 : mEdit->state.cursor;
  mEdit->state.select_end = mEdit->state.cursor;
  // ScrollToCursor starts from the current first character, so it is cleared first; with the
  // cursor at the end a long text scrolls to show its tail.
  mFirstInView = 0;
  ScrollToCursor();
  mCaption.clear();
  mCaptionRECT = IRECT();
  mHide = false;
  SetDirty(false);
}

void ITextEntryControl::SetCaption(const std::string& caption, const IRECT& area)
{
  mCaption = caption;
  mCaptionRECT = area;
  SetDirty(false);
}

void ITextEntryControl::Close()
{
  Hide(true);
  SetDirty(false);
}

std::string ITextEntryControl::GetEditedText() const { return CodePointsToUtf8(mEdit->text.chars); }

float ITextEntryControl::PrefixWidth(int n) const
{
  // Unattached, every width is 0; an n past the end is clamped to the text's length.
  if (!GetUI() || n <= 0) return 0.f;
  const size_t count = std::min(static_cast<size_t>(n), mEdit->text.chars.size());
  IRECT r;
  return GetUI()->MeasureText(mText, CodePointsToUtf8(mEdit->text.chars.substr(0, count)).c_str(), r);
}

// A character's width is how much the prefix it ends grows: prefixes of 2 and 3 characters 10 and
// 17 wide give character 2 a width of 7.
float ITextEntryControl::CharWidth(int i) const { return PrefixWidth(i + 1) - PrefixWidth(i); }

float ITextEntryControl::Room() const
{
  return mRECT.W() - 2.f * kTextPad;
}

float ITextEntryControl::TextStartX() const
{
  const float pad = kTextPad;
  const float w = PrefixWidth(static_cast<int>(mEdit->text.chars.size()));
  // A text wider than the room ignores alignment: it starts left of the padded edge by the width
  // of the characters scrolled out, so mFirstInView stands at the padding.
  if (w > Room()) return mRECT.L + pad - PrefixWidth(mFirstInView);
  switch (mText.mAlign)
  {
    case EAlign::Near: return mRECT.L + pad;
    case EAlign::Center: return mRECT.MW() - 0.5f * w;
    case EAlign::Far: return mRECT.R - pad - w;
  }
  return mRECT.L + pad;
}

void ITextEntryControl::ScrollToCursor()
{
  const int n = static_cast<int>(mEdit->text.chars.size());
  const float room = Room();
  if (PrefixWidth(n) <= room)
  {
    mFirstInView = 0;
    return;
  }
  const int cursor = std::clamp(mEdit->state.cursor, 0, n);
  // The view cannot start after the cursor, so a cursor moved left of it pulls it back; the loop
  // below then moves the start right one character at a time until the text up to the cursor fits.
  mFirstInView = std::clamp(mFirstInView, 0, cursor);
  while (PrefixWidth(cursor) - PrefixWidth(mFirstInView) > room) ++mFirstInView;
  // Deleting at the end brings hidden characters back at the start instead of leaving the
  // rectangle's end empty.
  while (mFirstInView > 0 && PrefixWidth(n) - PrefixWidth(mFirstInView - 1) <= room) --mFirstInView;
}

int ITextEntryControl::EndOfView() const
{
  const int n = static_cast<int>(mEdit->text.chars.size());
  const float start = PrefixWidth(mFirstInView);
  // Counts characters while the text from mFirstInView through the next one fits: with room 50 and
  // widths 20, 45, 60 from the first in view, two are in view.
  int end = mFirstInView;
  while (end < n && PrefixWidth(end + 1) - start <= Room()) ++end;
  return end;
}

void ITextEntryControl::OnMouseDown(float x, float y, const IMouseMod& /*mod*/)
{
  // x is taken from where the first character stands, left of the rectangle when scrolled; y from
  // the rectangle's top.
  stb_textedit_click(&mEdit->text, &mEdit->state, x - TextStartX(), y - mRECT.T);
  ScrollToCursor();
  SetDirty(false);
}

void ITextEntryControl::OnMouseDrag(float x, float y, float /*dX*/, float /*dY*/, const IMouseMod& /*mod*/)
{
  stb_textedit_drag(&mEdit->text, &mEdit->state, x - TextStartX(), y - mRECT.T);
  ScrollToCursor();
  SetDirty(false);
}

void ITextEntryControl::OnMouseDblClick(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  mEdit->state.select_start = 0;
  mEdit->state.select_end = static_cast<int>(mEdit->text.chars.size());
  mEdit->state.cursor = mEdit->state.select_end;
  ScrollToCursor();
  SetDirty(false);
}

bool ITextEntryControl::OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& key)
{
  // A hidden entry leaves the key to other controls.
  if (!IsOpen()) return false;
  const int shift = key.S ? kKeyShift : 0;
  int code = 0;
  switch (key.VK)
  {
    case kVK_RETURN: Finish(true); return true;
    case kVK_ESCAPE: Finish(false); return true;
    // Ctrl makes arrow moves go by words; Shift extends the selection.
    case kVK_LEFT: code = (key.C ? STB_TEXTEDIT_K_WORDLEFT : STB_TEXTEDIT_K_LEFT) | shift; break;
    case kVK_RIGHT: code = (key.C ? STB_TEXTEDIT_K_WORDRIGHT : STB_TEXTEDIT_K_RIGHT) | shift; break;
    case kVK_HOME: code = STB_TEXTEDIT_K_LINESTART | shift; break;
    case kVK_END: code = STB_TEXTEDIT_K_LINEEND | shift; break;
    // Delete and Backspace carry no Shift bit, so with Shift they act as without.
    case kVK_DELETE: code = STB_TEXTEDIT_K_DELETE; break;
    case kVK_BACK: code = STB_TEXTEDIT_K_BACKSPACE; break;
    default:
      // Ctrl+A is matched on the typed character in either case and selects everything.
      if (key.C && (key.utf8[0] == 'a' || key.utf8[0] == 'A'))
      {
        OnMouseDblClick(0.f, 0.f, IMouseMod());
        return true;
      }
      if (key.C && (key.utf8[0] == 'z' || key.utf8[0] == 'Z'))
      {
        // Only undo has a key; the engine's redo code is never sent.
        code = STB_TEXTEDIT_K_UNDO;
        break;
      }
      // Any other Ctrl or Alt chord is taken and dropped, neither typing a character nor reaching
      // another control.
      if (key.C || key.A) return true;
      {
        const std::u32string typed = Utf8ToCodePoints(key.utf8);
        // Only a single printable code point is typed: controls below space, DEL and keys giving
        // several code points are dropped.
        if (typed.size() != 1 || typed[0] < 0x20 || typed[0] == 0x7F) return true;
        code = static_cast<int>(typed[0]);
      }
      break;
  }
  // Every edit is followed by ScrollToCursor, so typing at the end scrolls the text left.
  stb_textedit_key(&mEdit->text, &mEdit->state, code);
  ScrollToCursor();
  SetDirty(false);
  return true;
}

void ITextEntryControl::Finish(bool commit)
{
  // The text is copied before Close hides the entry, and the report comes after, so the handler
  // sees the entry already closed.
  const std::string text = GetEditedText();
  Close();
  if (GetUI()) GetUI()->OnTextEntryFinished(commit, text);
}

void ITextEntryControl::Draw(IGraphics& g)
{
  if (!mCaption.empty())
  {
    // A grey label box, so that it reads as no part of the text being edited.
    g.FillRect(IColor(255, 218, 218, 218), mCaptionRECT);
    IText caption = mText;
    caption.mFGColor = IColor(255, 64, 64, 64);
    caption.mAlign = EAlign::Near;
    caption.mVAlign = EVAlign::Middle;
    caption.mAngle = 0.f;
    g.DrawText(caption, mCaption.c_str(),
               IRECT(mCaptionRECT.L + kTextPad, mCaptionRECT.T, mCaptionRECT.R, mCaptionRECT.B));
  }
  g.FillRect(mText.mTextEntryBGColor, mRECT);
  const float x0 = TextStartX();
  const int first = mFirstInView;
  const int end = EndOfView();
  // The selection is cut to the characters in view, so its highlight never runs past the drawn
  // text.
  const int a = std::clamp(std::min(mEdit->state.select_start, mEdit->state.select_end), first, end);
  const int b = std::clamp(std::max(mEdit->state.select_start, mEdit->state.select_end), first, end);
  if (a != b)
  {
    IColor selection = mText.mTextEntryFGColor;
    selection.A = 70;
    // The text colour at alpha 70 of 255 gives a translucent highlight.
    g.FillRect(selection, IRECT(x0 + PrefixWidth(a), mRECT.T + 2.f, x0 + PrefixWidth(b), mRECT.B - 2.f));
  }
  IText style = mText;
  style.mFGColor = mText.mTextEntryFGColor;
  style.mAlign = EAlign::Near;
  style.mAngle = 0.f;
  style.mVAlign = EVAlign::Middle;
  const std::string shown =
    CodePointsToUtf8(mEdit->text.chars.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
  // The shown characters are drawn left-aligned from where the first of them stands, so they line
  // up with the selection and cursor placed by prefix widths.
  g.DrawText(style, shown.c_str(), IRECT(x0 + PrefixWidth(first), mRECT.T, mRECT.R, mRECT.B));
  const float cx = x0 + PrefixWidth(mEdit->state.cursor);
  g.DrawLine(mText.mTextEntryFGColor, cx, mRECT.T + 2.f, cx, mRECT.B - 2.f);
}
