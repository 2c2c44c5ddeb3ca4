#include "KnobTestSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "framework/graphics/ITextEntryControl.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace valuetest
{

ValueTestDelegate::ValueTestDelegate()
{
  for (int i = 0; i < kNumTestParams; ++i) mParams.push_back(std::make_unique<IParam>());
  mParams[kLevel]->InitDouble("Level", -18.0, -36.0, 0.0, 1.0, "dB", IParam::kFlagStepped);
  mParams[kGain]->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "%");
  mParams[kCount]->InitDouble("Count", 29.0, 0.0, 100.0, 1.0, "", IParam::kFlagStepped);
  mParams[kHold]->InitDouble("Hold", 0.0, 0.0, 9999.0, 1.0, "ms");
}

IParam* ValueTestDelegate::GetParam(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= NParams()) return nullptr;
  return mParams[static_cast<size_t>(paramIdx)].get();
}

void ValueTestDelegate::OnParamChange(int paramIdx, EParamSource /*source*/, int /*sampleOffset*/)
{
  if (mOnChange) mOnChange(paramIdx);
}

void ValueTestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* p = GetParam(paramIdx);
  p->SetNormalized(normalizedValue);
  char value[32];
  std::snprintf(value, sizeof value, "%g", p->Value());
  mLog.push_back("ui " + std::to_string(paramIdx) + " " + value);
  OnParamChange(paramIdx, kUI, -1);
}

void ValueTestDelegate::OnUIOpen()
{
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, mParams[static_cast<size_t>(i)]->GetNormalized(), true);
}

void ValueTestDelegate::SetPlain(int paramIdx, double plain)
{
  GetParam(paramIdx)->Set(plain);
  SendParameterValueFromDelegate(paramIdx, GetParam(paramIdx)->GetNormalized(), true);
}

namespace
{
void WriteBlackStrip(const std::string& path, int w, int h)
{
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
}
} // namespace

ValueTestResources::ValueTestResources()
{
  char templ[] = "/tmp/qv-controls-XXXXXX";
  const char* dir = mkdtemp(templ);
  mPath = dir ? dir : "/tmp";
  WriteBlackStrip(mPath + "/box.png", 60, 20);
  WriteBlackStrip(mPath + "/knob.png", 40, 120);
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::ofstream out(mPath + "/TestSans.ttf", std::ios::binary);
  out << in.rdbuf();
}

ValueTestResources::~ValueTestResources()
{
  for (const char* name : {"box.png", "knob.png", "TestSans.ttf"}) unlink((mPath + "/" + name).c_str());
  rmdir(mPath.c_str());
}

ValueTestEditor::ValueTestEditor(ValueTestDelegate& dlg, std::function<void(IGraphics&)> layout) : mDlg(dlg)
{
  const std::string path = mRes.Path();
  dlg.mMakeGraphicsFunc = [&dlg, path]() {
    auto* g = new IGraphicsHeadless(dlg, 300, 200, 60, 1.f);
    g->SetResourcePath(path);
    return g;
  };
  dlg.mLayoutFunc = [layout](IGraphics* g) {
    g->LoadFont("Test", "TestSans.ttf");
    g->AttachTextEntryControl();
    g->EnableMouseOver(true);
    layout(*g);
  };
  dlg.OpenWindow(nullptr);
  mGraphics = static_cast<IGraphicsHeadless*>(dlg.GetUI());
  mGraphics->OnRedrawTimer();
  dlg.mLog.clear();
}

ValueTestEditor::~ValueTestEditor() { mDlg.CloseWindow(); }

void ValueTestEditor::Drag(float x, float y, const std::vector<std::pair<float, float>>& steps, const IMouseMod& mod)
{
  mTimeMs += 1000.0;
  mGraphics->OnMouseDown(x, y, mod, mTimeMs);
  for (const auto& [dX, dY] : steps)
  {
    x += dX;
    y += dY;
    mGraphics->OnMouseDrag(x, y, dX, dY, mod);
  }
  mGraphics->OnMouseUp(x, y, mod);
}

void ValueTestEditor::DoubleClick(float x, float y)
{
  mTimeMs += 1000.0;
  for (int i = 0; i < 2; ++i)
  {
    mGraphics->OnMouseDown(x, y, IMouseMod(true), mTimeMs + 100.0 * i);
    mGraphics->OnMouseUp(x, y, IMouseMod(true));
  }
}

void ValueTestEditor::Type(const std::string& text, int finalKey)
{
  for (char c : text)
  {
    const char s[2] = {c, 0};
    mGraphics->OnKeyDown(0.f, 0.f, IKeyPress(s, c == ' ' ? kVK_SPACE : 0));
  }
  if (finalKey) mGraphics->OnKeyDown(0.f, 0.f, IKeyPress("", finalKey));
}

bool ValueTestEditor::EntryOpen() const
{
  return mGraphics->GetTextEntryControl() && mGraphics->GetTextEntryControl()->IsOpen();
}

int BrightestRed(const IGraphicsHeadless& g, const IRECT& area)
{
  int brightest = 0;
  for (int y = static_cast<int>(area.T); y < static_cast<int>(area.B); ++y)
    for (int x = static_cast<int>(area.L); x < static_cast<int>(area.R); ++x)
      brightest = std::max(brightest, static_cast<int>((g.GetPixel(x, y) >> 16) & 0xFF));
  return brightest;
}

} // namespace valuetest
