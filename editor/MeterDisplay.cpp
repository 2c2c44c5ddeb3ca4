#include "editor/MeterDisplay.h"

#include <cmath>

#include "controls/IVTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/ControlVisibility.h"
#include "editor/MeterDisplayMath.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IGraphics.h"

namespace
{

struct ChannelSlots
{
  EThemeSlot needle;
  EThemeSlot redNeedle;
  EThemeSlot led;
  EThemeSlot currentReadout;
  EThemeSlot maxReadout;
};

constexpr ChannelSlots kChannelSlots[2] = {
  {kSlotNeedleA, kSlotRedNeedleA, kSlotOverloadLedA, kSlotCurrentReadoutA, kSlotMaxReadoutA},
  {kSlotNeedleB, kSlotRedNeedleB, kSlotOverloadLedB, kSlotCurrentReadoutB, kSlotMaxReadoutB},
};

// A control keeps its value rather than take a non-finite one, which it could not draw.
void SetIfChanged(IControl* control, double value)
{
  if (!control || !std::isfinite(value) || control->GetValue(0) == value)
    return;
  control->SetValue(value, 0);
  control->SetDirty(true, kNoValIdx);
}

void SetReadoutColor(IControl* control, const IColor& color)
{
  // The same colour draws the same picture: a meter at rest redraws nothing.
  if (!control || control->GetText().mFGColor == color)
    return;
  IText text = control->GetText();
  text.mFGColor = color;
  control->SetText(text);
  control->SetDirty(true, kNoValIdx);
}

void SetReadoutText(IControl* control, const ReadoutText& text)
{
  if (auto* readout = dynamic_cast<IVTextControlQx*>(control))
    readout->SetStr(text.c_str());
}

} // namespace

void UpdateMeterDisplay(Quarvel2& plug, IGraphics& g)
{
  const MeterSettings settings = SnapshotMeterSettings(plug);
  const int redNeedleMode = plug.mRedNeedleMode.load(std::memory_order_relaxed);
  ChannelDisplay display[2];
  for (int c = 0; c < 2; ++c)
  {
    display[c] = ComputeChannelDisplay(ReadChannel(plug.mMeter, c), settings, redNeedleMode, plug.mVUScale, plug.mPPMScale);
    plug.mMeter.mMaxReadout[c].store(display[c].maxReadoutDb, std::memory_order_relaxed);
  }

  const int theme = plug.mTheme.load(std::memory_order_relaxed);
  if (theme < 0 || theme >= kNumThemes)
    return;
  const ThemeControlRecord& record = plug.mThemeControlIdx[theme];
  const int channels = plug.mLayout.load(std::memory_order_relaxed) == kMeterLayoutDual ? 2 : 1;
  auto at = [&](EThemeSlot slot) { return ControlAt(g, record.controlIdx[slot]); };

  for (int c = 0; c < channels; ++c)
  {
    const ChannelDisplay& d = display[c];
    SetIfChanged(at(kChannelSlots[c].needle), d.needlePosition);
    if (d.redNeedleValue)
      SetIfChanged(at(kChannelSlots[c].redNeedle), *d.redNeedleValue);
    SetIfChanged(at(kChannelSlots[c].led), d.ledValue);
  }

  const IColor normal = ToIColor(record.readoutColor);
  const IColor over = ToIColor(record.readoutOverColor);
  for (int c = 0; c < channels; ++c)
  {
    const ChannelDisplay& d = display[c];
    IControl* current = at(kChannelSlots[c].currentReadout);
    IControl* maximum = at(kChannelSlots[c].maxReadout);
    SetReadoutColor(current, d.currentOver ? over : normal);
    SetReadoutColor(maximum, d.maxOver ? over : normal);
    SetReadoutText(current, d.currentText);
    SetReadoutText(maximum, d.maxText);
  }
}
