// Time of a full repaint of the editor and of the refresh the meter display causes most
// often: two needles and four readouts. The editor is 944 x 308 points with all five theme
// panels built (four hidden), as the product builds it, on bitmaps of the product's sizes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ITextControl.h"
#include "framework/platform/IGraphicsHeadless.h"
#include "framework/plug/IParam.h"

namespace
{
// The delegate of an editor nobody edits.
class BenchDelegate : public IEditorDelegate
{
public:
  int NParams() const override { return 0; }
  IParam* GetParam(int) override { return nullptr; }
  void OnParamChange(int, EParamSource, int) override {}
  void SendParameterValueFromUI(int, double) override {}
  void BeginInformHostOfParamChangeFromUI(int) override {}
  void EndInformHostOfParamChangeFromUI(int) override {}
};

using PixelFunc = std::function<uint32_t(int x, int y, int w, int h)>;

void WritePNG(const std::string& path, int w, int h, const PixelFunc& pixel)
{
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      const uint32_t p = pixel(x, y, w, h);
      unsigned char* o = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      o[0] = static_cast<unsigned char>(p >> 16);
      o[1] = static_cast<unsigned char>(p >> 8);
      o[2] = static_cast<unsigned char>(p);
      o[3] = static_cast<unsigned char>(p >> 24);
    }
  stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
}

// Writes name.png (w x h points) and name@2x.png.
void WriteBitmap(const std::string& dir, const std::string& name, int w, int h, const PixelFunc& pixel)
{
  WritePNG(dir + "/" + name + ".png", w, h, pixel);
  WritePNG(dir + "/" + name + "@2x.png", 2 * w, 2 * h, [&](int x, int y, int ww, int hh) { return pixel(x, y, ww, hh); });
}

uint32_t Opaque(int x, int y, int, int) { return 0xFF000000u | static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) << 8 | 0x302010u; }
// A thin line from the bottom centre upwards; the rest transparent.
uint32_t NeedleLine(int x, int y, int w, int h) { return (std::abs(x - w / 2) <= w / 300 + 1 && y > h / 6 && y < h - h / 10) ? 0xFFD02020u : 0u; }
// A border of 14 % of the height with a transparent middle.
uint32_t Frame(int x, int y, int w, int h)
{
  const int b = h * 14 / 100;
  return (x < b || y < b || x >= w - b || y >= h - b) ? 0xFF505050u : 0u;
}
uint32_t Translucent(int x, int y, int, int) { return ((x + y) % 5 == 0) ? 0xFF000000u : 0x40FFFFFFu; }

struct Resources
{
  Resources()
  {
    char templ[] = "/tmp/qv-bench-XXXXXX";
    dir = mkdtemp(templ);
    WriteBitmap(dir, "topbar", 944, 36, Opaque);
    WriteBitmap(dir, "bg", 472, 272, Opaque);
    WriteBitmap(dir, "vuscale", 326, 90, Translucent);
    WriteBitmap(dir, "needle", 472, 272, NeedleLine);
    WriteBitmap(dir, "frame", 472, 272, Frame);
    WriteBitmap(dir, "frameadd", 944, 272, Frame);
    WriteBitmap(dir, "led", 24, 24 * 51, Translucent);
    WriteBitmap(dir, "caption", 66, 18, Translucent);
    WriteBitmap(dir, "metermode", 114, 20 * 8, Translucent);
    WriteBitmap(dir, "knob", 58, 58 * 31, Translucent);
    WriteBitmap(dir, "switch", 22, 22 * 3, Translucent);
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ofstream(dir + "/bold.ttf", std::ios::binary) << in.rdbuf();
  }
  ~Resources()
  {
    for (const char* n : {"topbar", "bg", "vuscale", "needle", "frame", "frameadd", "led", "caption", "metermode", "knob", "switch"})
    {
      unlink((dir + "/" + n + ".png").c_str());
      unlink((dir + "/" + n + "@2x.png").c_str());
    }
    unlink((dir + "/bold.ttf").c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

const Resources& SharedResources()
{
  static const Resources res;
  return res;
}

class Picture : public IControl, public IBitmapBase
{
public:
  Picture(float x, float y, const IBitmap& b) : IControl(BitmapFrameRECT(x, y, b)), IBitmapBase(b) { AttachIControl(this); }
  void Draw(IGraphics& g) override { DrawBitmap(g); }
};

class Needle : public IControl, public IBitmapBase
{
public:
  Needle(float x, float y, const IBitmap& b) : IControl(BitmapFrameRECT(x, y, b)), IBitmapBase(b) { AttachIControl(this); }
  void Draw(IGraphics& g) override { g.DrawRotatedBitmap(mBitmap, mRECT.MW(), mRECT.MH(), -45.0 + 90.0 * GetValue()); }
};

struct Editor
{
  explicit Editor(float scale) : graphics(dlg, 944, 308, 60, scale)
  {
    graphics.SetResourcePath(SharedResources().dir);
    dlg.mLayoutFunc = [this](IGraphics* g) { Layout(g); };
    graphics.OpenWindow(nullptr);
  }
  ~Editor() { graphics.CloseWindow(); }

  void Layout(IGraphics* g)
  {
    g->LoadFont("Bold", "bold.ttf");
    g->AttachPanelBackground(COLOR_BLACK);
    const IText readout(28.f, IColor(178, 0, 0, 0), "Bold", EAlign::Far, EVAlign::Middle);
    for (int theme = 0; theme < 5; ++theme)
    {
      std::vector<IControl*> made;
      auto add = [&](IControl* c) {
        g->AttachControl(c);
        made.push_back(c);
        return c;
      };
      add(new Picture(0, 0, g->LoadBitmap("topbar.png")));
      for (float x : {0.f, 472.f})
      {
        add(new Picture(x, 36, g->LoadBitmap("bg.png")));
        add(new Picture(x + 73, 112, g->LoadBitmap("vuscale.png")));
        add(new Picture(x + 393, 142, g->LoadBitmap("led.png", 51)));
        add(new Picture(x + 27, 201, g->LoadBitmap("caption.png")));
        add(new Picture(x + 343, 201, g->LoadBitmap("caption.png")));
        auto* current = add(new ITextControl(IRECT(x + 36, 226, x + 120, 256), "-144.0", readout));
        auto* maximum = add(new ITextControl(IRECT(x + 352, 226, x + 436, 256), "-144.0", readout));
        add(new Picture(x + 179, 166, g->LoadBitmap("metermode.png", 8)));
        auto* red = add(new Needle(x, 36, g->LoadBitmap("needle.png")));
        auto* needle = add(new Needle(x, 36, g->LoadBitmap("needle.png")));
        add(new Picture(x, 36, g->LoadBitmap("frame.png")));
        add(new Picture(x + 207, 249, g->LoadBitmap("knob.png", 31)));
        if (theme == 0)
        {
          needles.push_back(needle);
          readouts.push_back(static_cast<ITextControl*>(current));
          readouts.push_back(static_cast<ITextControl*>(maximum));
        }
        (void)red;
      }
      add(new Picture(0, 36, g->LoadBitmap("frameadd.png")));
      for (float y : {73.f, 153.f, 233.f}) add(new Picture(452, y, g->LoadBitmap("switch.png", 3)));
      if (theme > 0)
        for (IControl* c : made) c->Hide(true);
    }
  }

  // What one display refresh of the meter changes: both needles move, four readouts change.
  void Refresh(int step)
  {
    const double v = 0.5 + 0.3 * std::sin(0.1 * step);
    for (IControl* n : needles)
    {
      n->SetValue(v);
      n->SetDirty(false);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", -20.0 + v * 10.0);
    for (ITextControl* r : readouts)
    {
      r->SetStr(text);
      r->SetDirty(false);
    }
    graphics.Draw();
  }

  BenchDelegate dlg;
  IGraphicsHeadless graphics;
  std::vector<IControl*> needles;
  std::vector<ITextControl*> readouts;
};

void BM_FullRepaint(benchmark::State& state)
{
  Editor editor(static_cast<float>(state.range(0)));
  for (auto _ : state)
  {
    editor.graphics.SetAllControlsDirty();
    editor.graphics.InvalidateArea(editor.graphics.GetBounds());
    editor.graphics.Draw();
  }
}

void BM_NeedlesAndReadoutsRefresh(benchmark::State& state)
{
  Editor editor(static_cast<float>(state.range(0)));
  int step = 0;
  for (auto _ : state) editor.Refresh(++step);
}
} // namespace

BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeedlesAndReadoutsRefresh)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
