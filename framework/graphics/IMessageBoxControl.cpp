#include "framework/graphics/IMessageBoxControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/TextFit.h"

namespace
{
constexpr float kTextSize = 14.f;
// A text too long for the box at kTextSize is set smaller, down to this size, and in up to
// kMaxColumns columns, so that every line shows.
constexpr float kSmallestTextSize = 10.f;
constexpr int kMaxColumns = 3;
constexpr float kPadding = 12.f;
constexpr float kColumnGap = 16.f;
constexpr float kButtonW = 80.f;
constexpr float kButtonH = 24.f;

IText BoxText(float size)
{
  return IText(size, COLOR_BLACK, DEFAULT_FONT, EAlign::Near, EVAlign::Middle);
}

float LineHeight(float size) { return size * 1.3f; }

// The lines dealt into columns of at most rows lines, a paragraph (lines between blank ones)
// kept in one column where it fits in one; a blank line that would open a column is left out.
// Empty when they need more than that many columns.
std::vector<std::vector<std::string>> DealColumns(const std::vector<std::string>& lines, size_t rows, int columns)
{
  std::vector<std::vector<std::string>> dealt(1);
  auto newColumn = [&] {
    if (static_cast<int>(dealt.size()) == columns) return false;
    dealt.emplace_back();
    return true;
  };
  for (size_t i = 0; i < lines.size(); ++i)
  {
    std::vector<std::string>& column = dealt.back();
    if (lines[i].empty())
    {
      if (!column.empty() && column.size() < rows) column.push_back(lines[i]);
      continue;
    }
    if (i == 0 || lines[i - 1].empty())
    {
      // A paragraph starts: it moves to a new column when it fits there but not here.
      size_t length = 0;
      while (i + length < lines.size() && !lines[i + length].empty()) ++length;
      if (column.size() + length > rows && length <= rows && !column.empty() && !newColumn()) return {};
    }
    if (dealt.back().size() == rows && !newColumn()) return {};
    dealt.back().push_back(lines[i]);
  }
  return dealt;
}
} // namespace

IMessageBoxControl::IMessageBoxControl() : IControl(IRECT())
{
  mHide = true;
}

void IMessageBoxControl::Open(const std::string& text, const std::string& caption, EMsgBoxType type)
{
  mMessage = text;
  mCaption = caption;
  switch (type)
  {
    case kMB_OKCANCEL: mButtons = {{"OK", kOK}, {"Cancel", kCANCEL}}; break;
    case kMB_YESNO: mButtons = {{"Yes", kYES}, {"No", kNO}}; break;
    case kMB_OK: mButtons = {{"OK", kOK}}; break;
  }
  Layout();
  Hide(false);
  SetDirty(false);
}

bool IMessageBoxControl::LayoutAt(float size, int columns, bool cut)
{
  IGraphics* g = GetUI();
  const IRECT editor = g ? g->GetBounds() : IRECT();
  const float minBoxW = 2.f * kButtonW + 3.f * kPadding;
  const float boxW = columns == 1 ? std::max(std::min(editor.W() - 40.f, 460.f), minBoxW)
                                  : std::max(editor.W() - 20.f, minBoxW);
  const float maxBoxH = editor.H() - 10.f;
  const float lineH = LineHeight(size);
  const float captionH = mCaption.empty() ? 0.f : lineH + 6.f;
  const float chrome = kPadding + captionH + kPadding + kButtonH + kPadding;
  const size_t rows = cut ? SIZE_MAX : static_cast<size_t>(std::max(std::floor((maxBoxH - chrome) / lineH), 1.f));
  const float columnW =
    (boxW - 2.f * kPadding - static_cast<float>(columns - 1) * kColumnGap) / static_cast<float>(columns);
  const std::vector<std::vector<std::string>> dealt =
    DealColumns(g ? WrapToWidth(*g, BoxText(size), mMessage, columnW) : std::vector<std::string>(), rows, columns);
  if (dealt.empty()) return false;

  size_t tallest = 0;
  for (const auto& column : dealt) tallest = std::max(tallest, column.size());
  const float usedW = columns == 1 ? boxW
                                   : 2.f * kPadding + static_cast<float>(dealt.size()) * (columnW + kColumnGap) - kColumnGap;
  mBox = editor.GetCentredInside(std::max(usedW, minBoxW), std::min(chrome + lineH * static_cast<float>(tallest), maxBoxH));
  mTextSize = size;
  mCaptionRect = IRECT(mBox.L + kPadding, mBox.T + kPadding, mBox.R - kPadding, mBox.T + kPadding + lineH);
  mLines.clear();
  const float top = mBox.T + kPadding + captionH;
  const float textBottom = mBox.B - 2.f * kPadding - kButtonH;
  float x = mBox.L + kPadding;
  for (const std::vector<std::string>& column : dealt)
  {
    float y = top;
    for (const std::string& line : column)
    {
      if (y + lineH > textBottom + 0.5f) break;
      mLines.push_back({line, IRECT(x, y, x + columnW, y + lineH)});
      y += lineH;
    }
    x += columnW + kColumnGap;
  }
  return true;
}

void IMessageBoxControl::Layout()
{
  IGraphics* g = GetUI();
  mRECT = mTargetRECT = g ? g->GetBounds() : IRECT();
  // The largest text, then the fewest columns, with which every line fits the editor; when
  // nothing does, the smallest text in one column, cut at the bottom.
  bool laidOut = false;
  for (float size = kTextSize; size >= kSmallestTextSize && !laidOut; size -= 1.f)
    for (int columns = 1; columns <= kMaxColumns && !laidOut; ++columns) laidOut = LayoutAt(size, columns, false);
  if (!laidOut) LayoutAt(kSmallestTextSize, 1, true);

  mButtonRects.clear();
  float x = mBox.R - kPadding - kButtonW;
  for (size_t i = mButtons.size(); i-- > 0;)
  {
    mButtonRects.insert(mButtonRects.begin(), IRECT(x, mBox.B - kPadding - kButtonH, x + kButtonW, mBox.B - kPadding));
    x -= kButtonW + kPadding;
  }
}

void IMessageBoxControl::Close()
{
  Hide(true);
  SetDirty(false);
}

void IMessageBoxControl::Finish(EMsgBoxResult result)
{
  Close();
  if (GetUI()) GetUI()->OnMessageBoxFinished(result);
}

void IMessageBoxControl::OnMouseDown(float x, float y, const IMouseMod& /*mod*/)
{
  for (size_t i = 0; i < mButtonRects.size(); ++i)
  {
    if (mButtonRects[i].Contains(x, y))
    {
      Finish(mButtons[i].result);
      return;
    }
  }
}

bool IMessageBoxControl::OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& key)
{
  if (!IsOpen() || mButtons.empty()) return false;
  if (key.VK == kVK_RETURN) Finish(mButtons.front().result);
  else if (key.VK == kVK_ESCAPE) Finish(mButtons.back().result);
  return true;
}

void IMessageBoxControl::Draw(IGraphics& g)
{
  g.FillRect(IColor(110, 0, 0, 0), mRECT);
  g.FillRect(COLOR_LIGHT_GRAY, mBox);
  g.DrawRect(COLOR_GRAY, mBox);
  if (!mCaption.empty()) g.DrawText(BoxText(mTextSize + 1.f), mCaption.c_str(), mCaptionRect);
  const IText text = BoxText(mTextSize);
  for (const Line& line : mLines) g.DrawText(text, line.text.c_str(), line.rect);
  IText label = BoxText(kTextSize);
  label.mAlign = EAlign::Center;
  for (size_t i = 0; i < mButtons.size(); ++i)
  {
    g.FillRoundRect(COLOR_WHITE, mButtonRects[i], 3.f);
    g.DrawRect(COLOR_GRAY, mButtonRects[i]);
    g.DrawText(label, mButtons[i].label, mButtonRects[i]);
  }
}
