#include "ControlTestSupport.h"

namespace qxtest
{
ControlTestDelegate::ControlTestDelegate()
{
  for (int i = 0; i < kNumTestParams; ++i) mParams.push_back(std::make_unique<IParam>());
  mParams[kParamMode]->InitEnum("Mode", 5, {"M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7"});
  mParams[kParamButton]->InitBool("Button", false);
  mParams[kParamThree]->InitEnum("Three", 0, {"Low", "Mid", "High"});
  mParams[kParamOffset]->InitInt("Offset", 3, 2, 5);
}

IParam* ControlTestDelegate::GetParam(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= NParams()) return nullptr;
  return mParams[static_cast<size_t>(paramIdx)].get();
}

void ControlTestDelegate::OnParamChange(int paramIdx, EParamSource source, int)
{
  mLog.push_back("change " + std::to_string(paramIdx) + " " + std::to_string(static_cast<int>(source)));
  if (mOnChange) mOnChange(paramIdx);
}

void ControlTestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  char text[48];
  std::snprintf(text, sizeof text, "ui %d %.4f", paramIdx, normalizedValue);
  mLog.push_back(text);
  if (IParam* p = GetParam(paramIdx)) p->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
}

void ControlTestDelegate::OnUIOpen()
{
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, mParams[static_cast<size_t>(i)]->GetNormalized(), true);
}

std::vector<std::string> ControlTestDelegate::Deliveries() const
{
  std::vector<std::string> out;
  for (const std::string& entry : mLog)
    if (entry.rfind("begin", 0) != 0 && entry.rfind("end", 0) != 0) out.push_back(entry);
  return out;
}

TestEditor::TestEditor(ControlTestDelegate& dlg, const TestBitmaps& res, int w, int h,
                       std::function<void(IGraphics&)> layout)
  : mDelegate(dlg)
{
  const std::string path = res.Path();
  dlg.mMakeGraphicsFunc = [&dlg, path, w, h]() {
    auto* g = new IGraphicsHeadless(dlg, w, h, 60, 1.f);
    g->SetResourcePath(path);
    return g;
  };
  dlg.mLayoutFunc = [layout](IGraphics* g) {
    if (layout) layout(*g);
  };
  dlg.OpenWindow(nullptr);
  mGraphics = static_cast<IGraphicsHeadless*>(dlg.GetUI());
  Tick();
  dlg.mLog.clear();
}

TestEditor::~TestEditor() { mDelegate.CloseWindow(); }

void TestEditor::Press(const IRECT& r, const IMouseMod& mod)
{
  mTimeMs += 1000.0;
  mGraphics->OnMouseDown(r.MW(), r.MH(), mod, mTimeMs);
}

void TestEditor::Release(const IRECT& r, const IMouseMod& mod) { mGraphics->OnMouseUp(r.MW(), r.MH(), mod); }

void TestEditor::Click(const IRECT& r, const IMouseMod& mod)
{
  Press(r, mod);
  Release(r, mod);
}

void TestEditor::DoubleClick(const IRECT& r, const IMouseMod& mod)
{
  Click(r, mod);
  mTimeMs += 100.0;
  mGraphics->OnMouseDown(r.MW(), r.MH(), mod, mTimeMs);
  Release(r, mod);
}
} // namespace qxtest
