#pragma once

#include <string>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IKnobControls.h"
#include "framework/graphics/ISwitchControls.h"
#include "framework/graphics/ITextControl.h"

// A small editor of 200 x 120 points with one of each kind of control, on bitmaps the test
// draws itself: a panel, a four-state switch (parameter 2), a knob of 31 frames (parameter 0),
// a needle turned by parameter 3, a readout, an editable label that also takes dropped
// files, and a corner resizer in scale mode.
namespace demo
{
constexpr int kWidth = 200;
constexpr int kHeight = 120;
const IColor kPanel(255, 30, 60, 90);
// Colours of the switch's four frames, and of the knob's first and last frame.
constexpr uint32_t kSwitchColors[4] = {0xFFC00000u, 0xFF00C000u, 0xFF0000C0u, 0xFFC0C000u};
constexpr uint32_t kKnobFirst = 0xFF202020u;
constexpr uint32_t kKnobLast = 0xFFE0E0E0u;

const IRECT kSwitchRect(10, 10, 40, 30);
const IRECT kKnobRect(60, 10, 100, 50);
const IRECT kLabelRect(10, 80, 110, 100);

// Writes the bitmaps and the font into the folder.
void WriteResources(const TestResources& res);

// The label: a press opens a text entry; a completed entry or a dropped file becomes its text.
class Label : public ITextControl
{
public:
  explicit Label(const IRECT& r);
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnTextEntryCompletion(const char* str, int valIdx) override;
  void OnDrop(const char* str) override;
};

// The layout function.
void Build(IGraphics* g);
} // namespace demo
