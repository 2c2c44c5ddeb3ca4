/*
 * Writes the demo's bitmaps and font into the test's resource folder and builds the demo editor
 * from them. WriteResources has to run before Build, because Build loads those files by name from
 * the graphics' resource path. The switch and knob images are frame strips stacked top to bottom,
 * and the needle is one image that is turned while drawing.
 */
#include "DemoLayout.h"

#include "framework/graphics/ICornerResizerControl.h"

namespace demo
{
namespace
{
uint32_t Lerp(uint32_t a, uint32_t b, int i, int n)
{
  auto ch = [&](int shift) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    // Each 8-bit channel moves linearly with truncating integer division. From 0x20 to 0xE0 at i =
    // 15 of n = 30 this gives 32 + 192 * 15 / 30 = 128, and i = n lands exactly on b's channel.
    // The alpha byte is always forced to opaque.
    return static_cast<uint32_t>(ca + (cb - ca) * i / n) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The needle turns with parameter 3 from -45 to +45 degrees.
class Needle : public IControl
{
public:
  Needle(const IRECT& r, const IBitmap& bitmap) : IControl(r, 3), mBitmap(bitmap) {}
  void Draw(IGraphics& g) override
  {
    // Value 0 gives -45 degrees, 0.5 stands upright and 1 gives +45 degrees, turning about the
    // control's centre.
    g.DrawRotatedBitmap(mBitmap, mRECT.MW(), mRECT.MH(), -45.0 + 90.0 * GetValue());
  }

private:
  IBitmap mBitmap;
};
} // namespace

void WriteResources(const TestResources& res)
{
  res.WriteStrip("switch.png", 30, 20, {kSwitchColors[0], kSwitchColors[1], kSwitchColors[2], kSwitchColors[3]}, false);
  std::vector<uint32_t> knob;
  // Builds 31 frames for i = 0..30, so the first frame is exactly kKnobFirst and the last is
  // kKnobLast.
  for (int i = 0; i < 31; ++i) knob.push_back(Lerp(kKnobFirst, kKnobLast, i, 30));
  res.WriteStrip("knob.png", 40, 40, knob, false);
  res.WriteStrip("knob@2x.png", 80, 80, knob, false);
  // The image is a 61-pixel square, transparent except a white bar three pixels wide (columns 29
  // to 31). The bar runs from the top edge down to centre row 30, so the needle points straight up
  // before rotation.
  res.WritePNG("needle.png", 61, 61, [](int x, int y) { return (x >= 29 && x <= 31 && y <= 30) ? 0xFFFFFFFFu : 0u; });
  res.CopyFont("TestSans.ttf");
}

Label::Label(const IRECT& r) : ITextControl(r, "label", IText(12.f, COLOR_WHITE, "Test"), IColor(255, 0, 0, 0))
{
  // Without this the label would not receive the press that opens its text entry.
  mIgnoreMouse = false;
  mTextEntryLength = 12;
}

void Label::OnMouseDown(float, float, const IMouseMod&) { GetUI()->CreateTextEntry(*this, mText, mRECT, GetStr(), 0); }

void Label::OnTextEntryCompletion(const char* str, int)
{
  SetStr(str);
  SetDirty(false);
}

void Label::OnDrop(const char* str)
{
  SetStr(str);
  SetDirty(false);
}

void Build(IGraphics* g)
{
  g->LoadFont("Test", "TestSans.ttf");
  g->AttachTextEntryControl();
  g->AttachPopupMenuControl(IText(12.f, COLOR_BLACK, "Test"));
  g->EnableMouseOver(true);
  g->AttachControl(new IBSwitchControl(kSwitchRect.L, kSwitchRect.T, g->LoadBitmap("switch.png", 4), 2));
  g->AttachControl(new IBKnobControl(kKnobRect.L, kKnobRect.T, g->LoadBitmap("knob.png", 31), 0));
  g->AttachControl(new Needle(IRECT(120, 10, 180, 70), g->LoadBitmap("needle.png")));
  g->AttachControl(new ITextControl(IRECT(120, 80, 190, 100), "-144.0", IText(12.f, COLOR_WHITE, "Test", EAlign::Far)));
  g->AttachControl(new Label(kLabelRect));
  g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 12.f), EUIResizerMode::Scale);
  g->AttachPanelBackground(kPanel);
}
} // namespace demo
