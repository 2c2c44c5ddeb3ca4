/*
 * Supplies headless-editor test fixtures. TestDelegate plays the plug-in side: it holds the
 * parameters and appends a text line to mLog for each request the editor makes. TestResources owns
 * a temporary folder that receives generated PNGs and a font, and the folder is emptied and
 * removed on destruction. HeadlessEditor installs the graphics factory and the layout on the
 * delegate before opening its window, then drives that window with synthetic mouse and key input.
 * ProbeControl logs the events it receives, and InkBox measures what was drawn by scanning
 * back-buffer pixels.
 */
#include "GraphicsTestSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

TestDelegate::TestDelegate(int nParams)
{
  for (int i = 0; i < nParams; ++i)
  {
    auto p = std::make_unique<IParam>();
    switch (i)
    {
      // The default of 50 in 0..100 is normalized 0.5.
      case 0: p->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "%"); break;
      case 1: p->InitDouble("Level", -18.0, -36.0, 0.0, 1.0, "dB", IParam::kFlagStepped); break;
      // Four entries with default index 1, which is "Beta".
      case 2: p->InitEnum("Mode", 1, 4, "", 0, "", "Alpha", "Beta", "Gamma", "Delta"); break;
      // Extra parameters are named "P3", "P4" and so on, with range 0..1 and default 0.
      default: p->InitDouble(("P" + std::to_string(i)).c_str(), 0.0, 0.0, 1.0, 0.01); break;
    }
    mParams.push_back(std::move(p));
  }
}

IParam* TestDelegate::GetParam(int paramIdx)
{
  // Any index outside 0..NParams()-1 yields nullptr rather than touching the vector.
  if (paramIdx < 0 || paramIdx >= NParams()) return nullptr;
  return mParams[static_cast<size_t>(paramIdx)].get();
}

void TestDelegate::OnParamChange(int paramIdx, EParamSource source, int /*sampleOffset*/)
{
  mLog.push_back("change " + std::to_string(paramIdx) + " " + std::to_string(static_cast<int>(source)));
  if (mOnChange) mOnChange(paramIdx, source);
}

void TestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  char value[32];
  // Four decimals keep the log comparable, for example 0.5 is logged as "ui 0 0.5000".
  std::snprintf(value, sizeof value, "%.4f", normalizedValue);
  mLog.push_back("ui " + std::to_string(paramIdx) + " " + value);
  // For an unknown index the value is dropped, but the "ui" and "change" entries are still logged.
  if (IParam* p = GetParam(paramIdx)) p->SetNormalized(normalizedValue);
  // The change is logged with source kUI as its integer value; the sample offset -1 is ignored by
  // OnParamChange.
  OnParamChange(paramIdx, kUI, -1);
}

void TestDelegate::OnUIOpen()
{
  mLog.push_back("open");
  // Pushes every parameter's current normalized value to the controls, after the "open" entry.
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, mParams[static_cast<size_t>(i)]->GetNormalized(), true);
}

void TestDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx) { mLog.push_back("begin " + std::to_string(paramIdx)); }

void TestDelegate::EndInformHostOfParamChangeFromUI(int paramIdx) { mLog.push_back("end " + std::to_string(paramIdx)); }

bool TestDelegate::EditorResizeFromDelegate(int widthPx, int heightPx)
{
  mLog.push_back("resize " + std::to_string(widthPx) + "x" + std::to_string(heightPx));
  return true;
}

TestResources::TestResources()
{
  // mkdtemp replaces the six X characters in place with a unique name and creates the folder. If
  // it fails, mPath falls back to /tmp.
  char templ[] = "/tmp/qv-graphics-XXXXXX";
  const char* dir = mkdtemp(templ);
  mPath = dir ? dir : "/tmp";
}

TestResources::~TestResources()
{
  if (DIR* dir = opendir(mPath.c_str()))
  {
    // Only the top level is walked and unlink does not remove folders, so the final rmdir succeeds
    // only when the folder held plain files.
    while (dirent* entry = readdir(dir))
    {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((mPath + "/" + name).c_str());
    }
    closedir(dir);
  }
  rmdir(mPath.c_str());
}

void TestResources::WritePNG(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& pixel) const
{
  // The size is computed in size_t so that w * h * 4 cannot overflow int for large images.
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const uint32_t p = pixel(x, y);
      unsigned char* out = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      // The pixel arrives as 0xAARRGGBB and the PNG wants bytes in R, G, B, A order. For example,
      // 0xFFC00000 becomes C0 00 00 FF.
      out[0] = static_cast<unsigned char>((p >> 16) & 0xFF);
      out[1] = static_cast<unsigned char>((p >> 8) & 0xFF);
      out[2] = static_cast<unsigned char>(p & 0xFF);
      out[3] = static_cast<unsigned char>((p >> 24) & 0xFF);
    }
  }
  // The row stride is w * 4 bytes, since rows are packed with no padding.
  stbi_write_png((mPath + "/" + name).c_str(), w, h, 4, rgba.data(), w * 4);
}

void TestResources::WriteStrip(const std::string& name, int fw, int fh, const std::vector<uint32_t>& colors,
                               bool horizontal) const
{
  const int n = static_cast<int>(colors.size());
  // Frame k takes the k-th band. With stacked 30 x 20 frames and four colours the image is 30 x
  // 80, and row y = 45 falls in frame 45 / 20 = 2.
  WritePNG(name, horizontal ? fw * n : fw, horizontal ? fh : fh * n, [&](int x, int y) {
    return colors[static_cast<size_t>(horizontal ? x / fw : y / fh)];
  });
}

void TestResources::CopyFont(const std::string& name) const
{
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::ofstream out(mPath + "/" + name, std::ios::binary);
  // Streams the whole source file into the destination in binary mode.
  out << in.rdbuf();
}

HeadlessEditor::HeadlessEditor(TestDelegate& dlg, const TestResources& res, int w, int h, float scale,
                               std::function<void(IGraphics*)> layout)
  : delegate(dlg)
{
  const std::string path = res.Path();
  // Everything except the delegate is captured by value, so the factory does not depend on res or
  // on the constructor's arguments when OpenWindow later calls it. The headless graphics runs at
  // 60 frames per second at the given scale.
  dlg.mMakeGraphicsFunc = [&dlg, path, w, h, scale]() {
    auto* g = new IGraphicsHeadless(dlg, w, h, 60, scale);
    g->SetResourcePath(path);
    return g;
  };
  dlg.mLayoutFunc = [&dlg, layout](IGraphics* g) {
    // "layout" is logged before the test's layout runs, and a null layout leaves an empty editor.
    dlg.mLog.push_back("layout");
    if (layout) layout(g);
  };
  // Both functions must be installed before this call, which makes the graphics and runs the
  // layout; graphics is read back afterwards.
  dlg.OpenWindow(nullptr);
  graphics = static_cast<IGraphicsHeadless*>(dlg.GetUI());
}

// The delegate must still exist here, since the editor closes its window through it.
HeadlessEditor::~HeadlessEditor() { delegate.CloseWindow(); }

void HeadlessEditor::Click(float x, float y, double timeMs, const IMouseMod& mod) const
{
  // Only the press carries the time; the release follows at the same point with the same
  // modifiers.
  graphics->OnMouseDown(x, y, mod, timeMs);
  graphics->OnMouseUp(x, y, mod);
}

void HeadlessEditor::Type(const std::string& text, int finalKey) const
{
  for (char c : text)
  {
    const char s[2] = {c, 0};
    // Sends each character as a one-character key press, with virtual key 0 except for a space,
    // which gets kVK_SPACE.
    graphics->OnKeyDown(0.f, 0.f, IKeyPress(s, c == ' ' ? kVK_SPACE : 0));
  }
  // The final key carries empty text and only its key code.
  if (finalKey) graphics->OnKeyDown(0.f, 0.f, IKeyPress("", finalKey));
}

ProbeControl::ProbeControl(const IRECT& bounds, const IColor& color, std::vector<std::string>* log, const char* name,
                           int paramIdx)
  : IControl(bounds, paramIdx), mColor(color), mEvents(log), mName(name)
{
}

namespace
{
std::string ModText(const IMouseMod& m)
{
  std::string s;
  if (m.L) s += "L";
  if (m.R) s += "R";
  if (m.S) s += "S";
  if (m.C) s += "C";
  if (m.A) s += "A";
  // Left plus Shift gives "LS", and no modifier at all gives "-".
  return s.empty() ? "-" : s;
}
} // namespace

void ProbeControl::OnMouseDown(float, float, const IMouseMod& mod) { mEvents->push_back(mName + " down " + ModText(mod)); }
void ProbeControl::OnMouseUp(float, float, const IMouseMod&) { mEvents->push_back(mName + " up"); }
void ProbeControl::OnMouseDrag(float, float, float, float, const IMouseMod&) { mEvents->push_back(mName + " drag"); }
void ProbeControl::OnMouseDblClick(float, float, const IMouseMod&) { mEvents->push_back(mName + " dbl"); }
void ProbeControl::OnMouseWheel(float, float, const IMouseMod&, float d)
{
  mEvents->push_back(mName + " wheel " + std::to_string(static_cast<int>(d)));
}
void ProbeControl::OnMouseOver(float, float, const IMouseMod&)
{
  // "over" is logged once per entry, because OnMouseOut clears the flag for the next one.
  if (!mMouseIsOver) mEvents->push_back(mName + " over");
  mMouseIsOver = true;
}
void ProbeControl::OnMouseOut()
{
  mEvents->push_back(mName + " out");
  mMouseIsOver = false;
}
void ProbeControl::OnDrop(const char* str) { mEvents->push_back(mName + " drop " + str); }

void ProbeControl::Draw(IGraphics& g)
{
  g.FillRect(mColor, mRECT, &mBlend);
}

IRECT InkBox(const IGraphicsHeadless& g, const IRECT& deviceArea)
{
  // The minimums start far above any pixel index so the first inked pixel sets them. maxX staying
  // at -1 means nothing was found.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  for (int y = static_cast<int>(deviceArea.T); y < static_cast<int>(deviceArea.B); ++y)
  {
    for (int x = static_cast<int>(deviceArea.L); x < static_cast<int>(deviceArea.R); ++x)
    {
      // The alpha byte is masked away, so only pixels whose red, green and blue are all zero count
      // as black.
      if ((g.GetPixel(x, y) & 0x00FFFFFF) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return IRECT();
  // Right and bottom are exclusive. A single inked pixel at (5, 7) gives (5, 7, 6, 8).
  return IRECT(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX + 1),
               static_cast<float>(maxY + 1));
}
