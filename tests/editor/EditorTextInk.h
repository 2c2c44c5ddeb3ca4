#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BundleEditor.h"
#include "EditorPixels.h"
#include "controls/IVEditableTextControlQx.h"
#include "framework/graphics/Utf8.h"

// The ink of the texts the editor draws, read from its pixels, and the track label typed as
// the user types it.

// The device pixels that a control's text puts on the editor within `near` (points): those
// that change when the text's colour is made transparent.
struct Ink
{
  PixelBox box;
  std::vector<bool> at; // row by row over the whole editor
  int width = 0;
  bool Has(int x, int y) const
  {
    return at[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

inline Ink TextInk(BundleEditor& e, IControl& c, const IRECT& near)
{
  const IText shown = c.GetText();
  IText clear = shown;
  clear.mFGColor.A = 0;
  c.SetText(clear);
  c.SetDirty(false);
  const std::vector<uint32_t> without = e.Snapshot();
  c.SetText(shown);
  c.SetDirty(false);
  const std::vector<uint32_t> with = e.Snapshot();
  const PixelBox area = DevicePixels(near, e.g->GetTotalScale());
  Ink ink;
  ink.width = e.g->WindowWidthPx();
  ink.at.assign(with.size(), false);
  const int h = static_cast<int>(with.size()) / ink.width;
  for (int y = std::max(area.t, 0); y < std::min(area.b, h); ++y)
    for (int x = std::max(area.l, 0); x < std::min(area.r, ink.width); ++x)
    {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(ink.width) + static_cast<size_t>(x);
      if (!Changed(without[i], with[i])) continue;
      ink.box.Add(x, y);
      ink.at[i] = true;
    }
  return ink;
}

// The smallest distance in device pixels between the ink and the box's edges; negative when
// the ink leaves the box.
inline int Margin(const PixelBox& ink, const PixelBox& box)
{
  return std::min({ink.l - box.l, box.r - ink.r, ink.t - box.t, box.b - ink.b});
}

inline IVEditableTextControlQx& TrackLabel(BundleEditor& e)
{
  return dynamic_cast<IVEditableTextControlQx&>(*e.g->GetControl(e.plug->mCommonControlIdx.mTrackLabelControlIdx));
}

// Typed as the user does: a click opens the entry, the keys type, Return keeps the text.
inline void TypeTrackLabel(BundleEditor& e, const std::string& text)
{
  e.Click(TrackLabel(e).GetRECT());
  ASSERT_NE(e.g->GetControlInTextEntry(), nullptr);
  // Empty the entry first: Backspace until nothing is left.
  for (int i = 0; i < 32; ++i) e.Key(kVK_BACK);
  for (const char32_t ch : Utf8ToCodePoints(text)) e.Key(kVK_NONE, CodePointsToUtf8(std::u32string(1, ch)).c_str());
  e.Key(kVK_RETURN);
}
