#include "ControlTestSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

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

TestBitmaps::TestBitmaps()
{
  char templ[] = "/tmp/qv-controls-XXXXXX";
  const char* dir = mkdtemp(templ);
  mPath = dir ? dir : "/tmp";
}

TestBitmaps::~TestBitmaps()
{
  if (DIR* dir = opendir(mPath.c_str()))
  {
    while (dirent* entry = readdir(dir))
    {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((mPath + "/" + name).c_str());
    }
    closedir(dir);
  }
  rmdir(mPath.c_str());
}

void TestBitmaps::WritePNG(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& pixel) const
{
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const uint32_t p = pixel(x, y);
      unsigned char* out = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      out[0] = static_cast<unsigned char>((p >> 16) & 0xFF);
      out[1] = static_cast<unsigned char>((p >> 8) & 0xFF);
      out[2] = static_cast<unsigned char>(p & 0xFF);
      out[3] = static_cast<unsigned char>((p >> 24) & 0xFF);
    }
  }
  stbi_write_png((mPath + "/" + name).c_str(), w, h, 4, rgba.data(), w * 4);
}

void TestBitmaps::WriteStrip(const std::string& name, int fw, int fh, const std::vector<uint32_t>& colors,
                             bool horizontal) const
{
  const int n = static_cast<int>(colors.size());
  WritePNG(name, horizontal ? fw * n : fw, horizontal ? fh : fh * n,
           [&](int x, int y) { return colors[static_cast<size_t>(horizontal ? x / fw : y / fh)]; });
}

void TestBitmaps::CopyFont(const std::string& name) const
{
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::ofstream out(mPath + "/" + name, std::ios::binary);
  out << in.rdbuf();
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
