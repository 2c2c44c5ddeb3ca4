// Time of a full repaint of the product's editor and of the refreshes the meter display
// causes most often, drawn on the headless back end with the bundle's own bitmaps and fonts:
// dual layout, VU mode, the red needle following the held level.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/PlugEditorActions.h"
#include "framework/platform/IGraphicsHeadless.h"

namespace
{
constexpr int kBlock = 480; // 10 ms at 48 kHz

struct Editor
{
  explicit Editor(double scale)
  {
    plug.SetSampleRate(48000.0);
    plug.SetBlockSize(kBlock);
    plug.SetChannelConnections(kInput, 0, 2, true);
    plug.SetChannelConnections(kOutput, 0, 2, true);
    plug.OnParamReset(kReset);
    plug.OnReset();
    Set(kMeterMode, kModeVU);
    Set(kGuiLayout, kLayoutDual);
    Set(kRedNeedleMode, 2);
    Set(kGuiScale, scale);
    plug.mMakeGraphicsFunc = [this] {
      return CreateEditorGraphics(plug, [this](IEditorDelegate& dlg, int w, int h, int fps, float s) {
        graphics = new IGraphicsHeadless(dlg, w, h, fps, s);
        graphics->SetResourcePath(QV_BUNDLE_RESOURCES);
        return static_cast<IGraphics*>(graphics);
      });
    };
    plug.mLayoutFunc = [this](IGraphics* g) { LayoutEditor(plug, g, BuildCommonControls); };
    InstallEditorActions(plug);
    plug.OpenWindow(nullptr);
  }
  ~Editor() { plug.CloseWindow(); }

  void Set(int idx, double value)
  {
    plug.GetParam(idx)->Set(value);
    plug.OnParamChange(idx, kUI, -1);
  }

  // One display refresh: two blocks of a tone whose level sweeps 30 dB every 4 s, the idle
  // tick, the redraw. silent: the input is silence.
  void Refresh(bool silent)
  {
    for (int b = 0; b < 2; ++b)
    {
      for (int i = 0; i < kBlock; ++i, ++n)
      {
        const double t = static_cast<double>(n) / 48000.0;
        const double db = -35.0 + 30.0 * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t / 4.0));
        const double v = silent ? 0.0 : std::pow(10.0, db / 20.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * t);
        left[static_cast<size_t>(i)] = v;
        right[static_cast<size_t>(i)] = 0.5 * v;
      }
      double* in[2] = {left.data(), right.data()};
      double* out[2] = {outL.data(), outR.data()};
      plug.ProcessBlock(in, out, kBlock);
    }
    plug.OnIdle();
    graphics->Draw();
  }

  Quarvel2 plug;
  IGraphicsHeadless* graphics = nullptr;
  std::vector<double> left = std::vector<double>(kBlock), right = std::vector<double>(kBlock);
  std::vector<double> outL = std::vector<double>(kBlock), outR = std::vector<double>(kBlock);
  long long n = 0;
};

void BM_FullRepaint(benchmark::State& state)
{
  Editor editor(static_cast<double>(state.range(0)));
  for (auto _ : state)
  {
    editor.graphics->SetAllControlsDirty();
    editor.graphics->InvalidateArea(editor.graphics->GetBounds());
    editor.graphics->Draw();
  }
}

void BM_MeterRefresh(benchmark::State& state)
{
  Editor editor(static_cast<double>(state.range(0)));
  for (auto _ : state) editor.Refresh(false);
}

void BM_SilentMeterRefresh(benchmark::State& state)
{
  Editor editor(static_cast<double>(state.range(0)));
  for (auto _ : state) editor.Refresh(true);
}
} // namespace

BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// The refreshes of two whole sweeps: the same frames for every build, so that the times (and
// the instruction counts under callgrind) compare.
constexpr int kSweepRefreshes = 400;
BENCHMARK(BM_MeterRefresh)->Arg(1)->Arg(2)->Iterations(kSweepRefreshes)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SilentMeterRefresh)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
