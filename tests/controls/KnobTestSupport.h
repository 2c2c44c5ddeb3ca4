#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/platform/IGraphicsHeadless.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"

// What the value box and knob tests share: a plug-in side with a few parameters that log
// what the editor sends, a folder with a font and the bitmaps, and a headless editor.

namespace valuetest
{

// Parameters of the test plug-in side.
enum EValueTestParam
{
  kLevel = 0, // -36..0 dB, stepped by 1, default -18
  kGain,      // 0..100 %, step 0.1 (not stepped), default 50
  kCount,     // 0..100, stepped by 1, default 29
  kHold,      // 0..9999 ms, step 1 (not stepped), default 0
  kNumTestParams
};

class ValueTestDelegate : public IEditorDelegate
{
public:
  ValueTestDelegate();

  int NParams() const override { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) override;
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
  // Sets the parameter, logs "ui <i> <plain value>" and runs OnParamChange with kUI.
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { mLog.push_back("begin " + std::to_string(paramIdx)); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { mLog.push_back("end " + std::to_string(paramIdx)); }
  // Every parameter's value goes to the controls, as a plug-in does.
  void OnUIOpen() override;

  double Plain(int paramIdx) { return GetParam(paramIdx)->Value(); }
  void SetPlain(int paramIdx, double plain);

  std::vector<std::string> mLog;
  // Run during each delivery from the editor, to see the controls' state at that moment.
  std::function<void(int paramIdx)> mOnChange;
  std::vector<std::unique_ptr<IParam>> mParams;
};

// A resource folder with the font "Test" and two bitmaps: "box.png" (one 60 x 20 frame,
// black) and "knob.png" (three 40 x 40 frames, black). Removed with its files.
class ValueTestResources
{
public:
  ValueTestResources();
  ~ValueTestResources();
  ValueTestResources(const ValueTestResources&) = delete;
  ValueTestResources& operator=(const ValueTestResources&) = delete;
  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
};

// A headless editor of 300 x 200 points at scale 1 whose layout runs the test's function
// after loading the font "Test" and attaching the text entry.
class ValueTestEditor
{
public:
  ValueTestEditor(ValueTestDelegate& dlg, std::function<void(IGraphics&)> layout);
  ~ValueTestEditor();
  ValueTestEditor(const ValueTestEditor&) = delete;
  ValueTestEditor& operator=(const ValueTestEditor&) = delete;

  IGraphicsHeadless& G() const { return *mGraphics; }
  // A whole gesture of the left button with modifiers: press at (x, y), drags by the given
  // steps, release. Presses are spaced in time so that they never make a double click.
  void Drag(float x, float y, const std::vector<std::pair<float, float>>& steps, const IMouseMod& mod);
  void DoubleClick(float x, float y);
  void Type(const std::string& text, int finalKey);
  bool EntryOpen() const;

private:
  ValueTestResources mRes;
  ValueTestDelegate& mDlg;
  IGraphicsHeadless* mGraphics = nullptr;
  double mTimeMs = 0.0;
};

// The brightest red channel in a rectangle of points (the bitmaps are black, so any ink there
// comes from the control's text or fill).
int BrightestRed(const IGraphicsHeadless& g, const IRECT& area);

} // namespace valuetest
