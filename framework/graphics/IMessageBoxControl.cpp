#include "framework/graphics/IMessageBoxControl.h"

#include <algorithm>
#include <sstream>

#include "framework/graphics/IGraphics.h"

namespace
{
constexpr float kTextSize = 14.f;
constexpr float kPadding = 12.f;
constexpr float kButtonW = 80.f;
constexpr float kButtonH = 24.f;

const IText& BoxText()
{
  static const IText text(kTextSize, COLOR_BLACK, DEFAULT_FONT, EAlign::Near, EVAlign::Middle);
  return text;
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

void IMessageBoxControl::Layout()
{
  IGraphics* g = GetUI();
  const IRECT editor = g ? g->GetBounds() : IRECT();
  mRECT = mTargetRECT = editor;
  const float boxW = std::max(std::min(editor.W() - 40.f, 460.f), 2.f * kButtonW + 3.f * kPadding);
  const float textW = boxW - 2.f * kPadding;

  // Each paragraph is broken at blanks so that no line is wider than the box.
  mLines.clear();
  std::istringstream paragraphs(mMessage);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph))
  {
    std::istringstream words(paragraph);
    std::string word;
    std::string line;
    while (words >> word)
    {
      const std::string candidate = line.empty() ? word : line + " " + word;
      IRECT r;
      if (!line.empty() && g && g->MeasureText(BoxText(), candidate.c_str(), r) > textW)
      {
        mLines.push_back(line);
        line = word;
      }
      else
      {
        line = candidate;
      }
    }
    mLines.push_back(line);
  }

  const float lineH = kTextSize * 1.3f;
  const float captionH = mCaption.empty() ? 0.f : lineH + 6.f;
  const float boxH = std::min(kPadding + captionH + lineH * static_cast<float>(mLines.size()) + kPadding + kButtonH + kPadding,
                              editor.H() - 10.f);
  mBox = editor.GetCentredInside(boxW, boxH);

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
  const float lineH = kTextSize * 1.3f;
  float y = mBox.T + kPadding;
  if (!mCaption.empty())
  {
    IText caption = BoxText();
    caption.mSize = kTextSize + 1.f;
    g.DrawText(caption, mCaption.c_str(), IRECT(mBox.L + kPadding, y, mBox.R - kPadding, y + lineH));
    y += lineH + 6.f;
  }
  const float textBottom = mBox.B - 2.f * kPadding - kButtonH;
  for (const std::string& line : mLines)
  {
    if (y + lineH > textBottom + 0.5f) break;
    g.DrawText(BoxText(), line.c_str(), IRECT(mBox.L + kPadding, y, mBox.R - kPadding, y + lineH));
    y += lineH;
  }
  IText label = BoxText();
  label.mAlign = EAlign::Center;
  for (size_t i = 0; i < mButtons.size(); ++i)
  {
    g.FillRoundRect(COLOR_WHITE, mButtonRects[i], 3.f);
    g.DrawRect(COLOR_GRAY, mButtonRects[i]);
    g.DrawText(label, mButtons[i].label, mButtonRects[i]);
  }
}
