#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/platform/IGraphicsHeadless.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"

// Rectangles in the messages of failed checks: left, top, right, bottom.
inline void PrintTo(const IRECT& r, std::ostream* os)
{
  *os << "(" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
}

// A plug-in side for the editor: parameters and a log of everything the editor asks of it.
// Parameter 0 is a double 0..100, 1 a double -36..0 stepped by 1, 2 an enumeration of four
// entries ("Alpha".."Delta"), 3 a double 0..1; more by request.
class TestDelegate : public IEditorDelegate
{
public:
  explicit TestDelegate(int nParams = 4);

  int NParams() const override { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) override;
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  bool EditorResizeFromDelegate(int widthPx, int heightPx) override;
  // Like a plug-in: every parameter's value goes to the controls.
  void OnUIOpen() override;
  void OnUIClose() override { mLog.push_back("close"); }

  // Entries: "open", "close", "begin <i>", "end <i>", "ui <i> <value>", "change <i> <source>",
  // "resize <w>x<h>", "layout".
  std::vector<std::string> mLog;
  // Run by OnParamChange, to see the editor's state during a delivery.
  std::function<void(int paramIdx, EParamSource source)> mOnChange;
  std::vector<std::unique_ptr<IParam>> mParams;
};

// A folder of resources made by the test: PNG files drawn pixel by pixel and a font file.
// Removed with everything in it when the object goes.
class TestResources
{
public:
  TestResources();
  ~TestResources();
  TestResources(const TestResources&) = delete;
  TestResources& operator=(const TestResources&) = delete;

  const std::string& Path() const { return mPath; }
  // pixel(x, y) gives 0xAARRGGBB (not premultiplied).
  void WritePNG(const std::string& name, int w, int h, const std::function<uint32_t(int x, int y)>& pixel) const;
  // A solid bitmap of n frames of fw x fh, frame k coloured colors[k], stacked or side by side.
  void WriteStrip(const std::string& name, int fw, int fh, const std::vector<uint32_t>& colors, bool horizontal) const;
  // A copy of a free font of the system under that name; the font id "Test" in the tests.
  void CopyFont(const std::string& name) const;

private:
  std::string mPath;
};

// Colour channels of a back-buffer pixel (opaque premultiplied ARGB).
inline int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
inline uint32_t RGB(int r, int g, int b) { return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b); }

// A headless editor on a delegate, with its resources folder set, its layout function
// installed and its window opened.
struct HeadlessEditor
{
  HeadlessEditor(TestDelegate& dlg, const TestResources& res, int w, int h, float scale,
                 std::function<void(IGraphics*)> layout);
  ~HeadlessEditor();

  IGraphicsHeadless& G() const { return *graphics; }
  // One redraw tick (what the timer does).
  void Tick() const { graphics->OnRedrawTimer(); }
  // Press and release of the left button at a point; the time orders presses.
  void Click(float x, float y, double timeMs, const IMouseMod& mod = IMouseMod(true)) const;
  // Types text into whatever has the keyboard, then the given final key (0: none).
  void Type(const std::string& text, int finalKey = 0) const;

  TestDelegate& delegate;
  IGraphicsHeadless* graphics = nullptr;
};

// A control that draws a solid colour over its rectangle and logs the mouse events it gets.
class ProbeControl : public IControl
{
public:
  ProbeControl(const IRECT& bounds, const IColor& color, std::vector<std::string>* log, const char* name,
               int paramIdx = kNoParameter);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnDrop(const char* str) override;
  void Draw(IGraphics& g) override;
  void SetDblAsSingleClick(bool single) { mDblAsSingleClick = single; }

  IColor mColor;

private:
  std::vector<std::string>* mEvents;
  std::string mName;
};

// A control whose drawing is a function given by the test.
class DrawFnControl : public IControl
{
public:
  DrawFnControl(const IRECT& bounds, std::function<void(IGraphics&, const IRECT&)> draw)
    : IControl(bounds), mDrawFn(std::move(draw))
  {
  }
  void Draw(IGraphics& g) override { mDrawFn(g, mRECT); }

private:
  std::function<void(IGraphics&, const IRECT&)> mDrawFn;
};

// The box of pixels in a device rectangle that differ from black; empty when none does.
IRECT InkBox(const IGraphicsHeadless& g, const IRECT& deviceArea);
