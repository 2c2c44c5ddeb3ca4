#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

// Plain records shared by the graphics layer and the controls built on it. Free of any
// drawing or windowing library, so that product code may include them.

class IControl;

constexpr int kNoParameter = -1;
constexpr int kNoValIdx = -1;
constexpr int kNoTag = -1;

using IActionFunction = std::function<void(IControl*)>;

// A rectangle in unscaled points of the editor: left, top, right, bottom.
struct IRECT
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  IRECT() = default;
  IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  // A rectangle of one frame's size with its top-left corner at (x, y).
  static IRECT MakeXYWH(float x, float y, float w, float h) { return IRECT(x, y, x + w, y + h); }

  // All zero: such a rectangle is never hit and never drawn.
  bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  float Area() const { return std::max(0.f, W()) * std::max(0.f, H()); }

  bool Contains(float x, float y) const { return !Empty() && x >= L && x < R && y >= T && y < B; }
  bool Intersects(const IRECT& o) const
  {
    return !Empty() && !o.Empty() && L < o.R && o.L < R && T < o.B && o.T < B;
  }
  IRECT Intersect(const IRECT& o) const
  {
    if (!Intersects(o)) return IRECT();
    return IRECT(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
  }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  IRECT Union(const IRECT& o) const
  {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return IRECT(std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B));
  }
  IRECT GetTranslated(float dx, float dy) const { return IRECT(L + dx, T + dy, R + dx, B + dy); }
  IRECT GetPadded(float p) const { return IRECT(L - p, T - p, R + p, B + p); }
  // A rectangle of w x h centred on this one's centre.
  IRECT GetCentredInside(float w, float h) const
  {
    const float l = MW() - 0.5f * w;
    const float t = MH() - 0.5f * h;
    return IRECT(l, t, l + w, t + h);
  }
  // Scaled by s and grown to whole units (device pixels).
  IRECT GetScaledPixelAligned(float s) const
  {
    return IRECT(std::floor(L * s), std::floor(T * s), std::ceil(R * s), std::ceil(B * s));
  }

  bool operator==(const IRECT& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
  bool operator!=(const IRECT& o) const { return !(*this == o); }
};

// Alpha, red, green, blue, each 0 to 255.
struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  IColor() = default;
  IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
  bool operator!=(const IColor& o) const { return !(*this == o); }
};

const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
const IColor COLOR_BLACK(255, 0, 0, 0);
const IColor COLOR_WHITE(255, 255, 255, 255);
const IColor COLOR_GRAY(255, 127, 127, 127);
const IColor COLOR_LIGHT_GRAY(255, 220, 220, 220);

// How a drawing is composed with what lies below it.
enum class EBlend
{
  Default, // source over destination
  Clobber, // source replaces destination
  Add      // source added to destination
};

// The method and its weight (opacity 0 to 1); the default draws opaquely over.
struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  IBlend() = default;
  IBlend(EBlend method, float weight) : mMethod(method), mWeight(std::clamp(weight, 0.f, 1.f)) {}
};

enum class EAlign
{
  Near,
  Center,
  Far
};

enum class EVAlign
{
  Top,
  Middle,
  Bottom
};

constexpr const char* DEFAULT_FONT = "Roboto-Regular";

// Text style: font id (as given to LoadFont), size in points, colour, the colours of an
// in-editor text entry opened with this style, angle in degrees and the alignments.
struct IText
{
  std::string mFont = DEFAULT_FONT;
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  float mAngle = 0.f;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  IText() = default;
  IText(float size, const IColor& color, const char* font = DEFAULT_FONT, EAlign align = EAlign::Center,
        EVAlign valign = EVAlign::Middle, float angle = 0.f, const IColor& teBGColor = COLOR_WHITE,
        const IColor& teFGColor = COLOR_BLACK)
    : mFont(font ? font : DEFAULT_FONT), mSize(size), mFGColor(color), mTextEntryBGColor(teBGColor),
      mTextEntryFGColor(teFGColor), mAngle(angle), mAlign(align), mVAlign(valign)
  {
  }
};

// Mouse buttons and modifier keys of a mouse event: left, right, Shift, Control, Alt.
struct IMouseMod
{
  bool L = false;
  bool R = false;
  bool S = false;
  bool C = false;
  bool A = false;

  IMouseMod() = default;
  IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
    : L(l), R(r), S(s), C(c), A(a)
  {
  }
};

// Virtual key codes of IKeyPress (the keys the editor acts on). Keys that type carry their
// text in utf8, and a virtual key only as VirtualKeyOfCharacter gives one.
enum EVirtualKey
{
  kVK_NONE = 0x00,
  kVK_BACK = 0x08,
  kVK_TAB = 0x09,
  kVK_RETURN = 0x0D,
  kVK_ESCAPE = 0x1B,
  kVK_SPACE = 0x20,
  kVK_END = 0x23,
  kVK_HOME = 0x24,
  kVK_LEFT = 0x25,
  kVK_UP = 0x26,
  kVK_RIGHT = 0x27,
  kVK_DOWN = 0x28,
  kVK_DELETE = 0x2E
};

// One key event for the editor: virtual key, the text it types (UTF-8, empty for none)
// and the modifiers Shift, Control and Alt.
struct IKeyPress
{
  int VK = kVK_NONE;
  char utf8[5] = {};
  bool S = false;
  bool C = false;
  bool A = false;

  IKeyPress() = default;
  IKeyPress(const char* text, int vk, bool s = false, bool c = false, bool a = false) : VK(vk), S(s), C(c), A(a)
  {
    for (int i = 0; text && i < 4 && text[i]; ++i) utf8[i] = text[i];
  }
};

// How the corner resizer changes the editor: its draw scale or its size in points.
enum class EUIResizerMode
{
  Scale = 0,
  Size = 1
};

enum class ECursor
{
  ARROW,
  SIZENWSE
};

// Buttons of a message box and the answer it gives.
enum EMsgBoxType
{
  kMB_OK = 0,
  kMB_OKCANCEL = 1,
  kMB_YESNO = 4
};

enum EMsgBoxResult
{
  kNoResult = 0,
  kOK = 1,
  kCANCEL = 2,
  kYES = 6,
  kNO = 7
};

using IMsgBoxCompletionHandlerFunc = std::function<void(EMsgBoxResult)>;

enum class EFileAction
{
  Open,
  Save
};

// Completion of a file dialog: the chosen path (empty after a cancel) and the folder in
// which the dialog ended.
using IFileDialogCompletionHandlerFunc = std::function<void(const std::string& file, const std::string& folder)>;
