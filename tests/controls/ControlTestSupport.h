#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IGraphics.h"
#include "framework/platform/IGraphicsHeadless.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"

namespace qxtest
{
// Parameters of the test plug-in side.
enum ETestParam
{
  kParamMode = 0,   // enumeration of eight entries "M0".."M7", default 5
  kParamButton = 1, // switch off/on, default off
  kParamThree = 2,  // enumeration "Low", "Mid", "High", default Low
  kParamOffset = 3, // integer 2..5, default 3
  kNumTestParams
};

// The plug-in side of a control test: the parameters above and a log of what the controls ask.
// Entries: "ui <i> <normalised value>", "change <i> <source>", "begin <i>", "end <i>".
class ControlTestDelegate : public IEditorDelegate
{
public:
  ControlTestDelegate();

  int NParams() const override { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) override;
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { mLog.push_back("begin " + std::to_string(paramIdx)); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { mLog.push_back("end " + std::to_string(paramIdx)); }
  void OnUIOpen() override;

  // The log without the gesture entries.
  std::vector<std::string> Deliveries() const;

  std::vector<std::string> mLog;
  // Run by OnParamChange, to see the editor's state when a command arrives.
  std::function<void(int paramIdx)> mOnChange;
  std::vector<std::unique_ptr<IParam>> mParams;
};

// The test's resources folder: PNG files drawn pixel by pixel and a font file.
using TestBitmaps = ::TestResources;

// A headless editor of w x h points at scale 1 on the delegate, laid out by the function and
// opened; closed again with the object.
class TestEditor
{
public:
  TestEditor(ControlTestDelegate& dlg, const TestBitmaps& res, int w, int h, std::function<void(IGraphics&)> layout);
  ~TestEditor();
  TestEditor(const TestEditor&) = delete;
  TestEditor& operator=(const TestEditor&) = delete;

  IGraphicsHeadless& G() const { return *mGraphics; }
  // Draws what changed, as the redraw timer does.
  void Tick() const { mGraphics->OnRedrawTimer(); }
  // Press and release at the centre of r; presses at least a second apart unless dbl.
  void Click(const IRECT& r, const IMouseMod& mod = IMouseMod(true));
  void DoubleClick(const IRECT& r, const IMouseMod& mod = IMouseMod(true));
  void Press(const IRECT& r, const IMouseMod& mod = IMouseMod(true));
  void Release(const IRECT& r, const IMouseMod& mod = IMouseMod(true));

private:
  ControlTestDelegate& mDelegate;
  IGraphicsHeadless* mGraphics = nullptr;
  double mTimeMs = 0.0;
};

inline constexpr uint32_t kRed = 0xFFFF0000u;
inline constexpr uint32_t kGreen = 0xFF00FF00u;
inline constexpr uint32_t kBlue = 0xFF0000FFu;
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kClear = 0x00000000u;

// The opaque colour of a back-buffer pixel without its alpha byte.
inline uint32_t Rgb(uint32_t pixel) { return pixel & 0x00FFFFFFu; }
} // namespace qxtest
