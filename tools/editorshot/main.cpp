// Draws a picture of the editor: one instance is set up as the arguments say, fed a second
// of a test tone, and its editor is drawn off screen with the bundle's bitmaps and fonts.
//
// usage: qveditorshot RESOURCES OUT.png [--theme N] [--mode N] [--layout 0|1] [--scale S] [--level DBFS]
//                    [--screen S] [--config 0|1] [--menu 0|1] [--label TEXT] [--preset NAME]
// --screen is the host's content scale (2 for a high-density screen), --config shows the
// configuration page, --menu opens the plug-in menu, --label sets the track label and
// --preset names the current preset.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/IdleHandler.h"
#include "editor/PlugEditorActions.h"
#include "framework/platform/IGraphicsHeadless.h"

namespace
{
struct Options
{
  std::string resources;
  std::string out;
  int theme = 0;
  int mode = kModeVU;
  int layout = kLayoutDual;
  double scale = 1.0;
  // 3 dB under the default VU and PPM reference on the left, 9 dB on the right: a good
  // programme level. The alignment level itself would read as an over, since a VU overshoots.
  double levelDb = -21.0;
  float screenScale = 1.f;
  bool configPage = false;
  bool pluginMenu = false;
  std::string label;
  std::string preset;
};

bool ParseOptions(int argc, char** argv, Options& opt)
{
  if (argc < 3) return false;
  opt.resources = argv[1];
  opt.out = argv[2];
  for (int i = 3; i + 1 < argc; i += 2)
  {
    const std::string arg = argv[i];
    if (arg == "--label" || arg == "--preset")
    {
      (arg == "--label" ? opt.label : opt.preset) = argv[i + 1];
      continue;
    }
    const double value = std::atof(argv[i + 1]);
    if (arg == "--theme") opt.theme = static_cast<int>(value);
    else if (arg == "--mode") opt.mode = static_cast<int>(value);
    else if (arg == "--layout") opt.layout = static_cast<int>(value);
    else if (arg == "--scale") opt.scale = value;
    else if (arg == "--level") opt.levelDb = value;
    else if (arg == "--screen") opt.screenScale = static_cast<float>(value);
    else if (arg == "--config") opt.configPage = value != 0.0;
    else if (arg == "--menu") opt.pluginMenu = value != 0.0;
    else return false;
  }
  return true;
}

void SetParam(Quarvel2& plug, int idx, double value)
{
  plug.GetParam(idx)->Set(value);
  plug.OnParamChange(idx, kUI, -1);
}
} // namespace

int main(int argc, char** argv)
{
  Options opt;
  if (!ParseOptions(argc, argv, opt))
  {
    std::fprintf(stderr, "usage: qveditorshot RESOURCES OUT.png [--theme N] [--mode N] [--layout 0|1] "
                         "[--scale S] [--level DBFS] [--screen S] [--config 0|1] [--menu 0|1] [--label TEXT] "
                         "[--preset NAME]\n");
    return 2;
  }

  Quarvel2 plug;
  plug.SetSampleRate(48000.0);
  plug.SetBlockSize(512);
  plug.SetChannelConnections(kInput, 0, 2, true);
  plug.SetChannelConnections(kOutput, 0, 2, true);
  plug.OnParamReset(kReset);
  plug.OnReset();
  SetParam(plug, kTheme, opt.theme);
  SetParam(plug, kMeterMode, opt.mode);
  SetParam(plug, kGuiLayout, opt.layout);
  SetParam(plug, kGuiScale, opt.scale);
  SetParam(plug, kShowConfigPage, opt.configPage ? 1.0 : 0.0);

  if (!opt.label.empty()) plug.SetTrackLabel(opt.label);
  if (!opt.preset.empty()) plug.ModifyCurrentPreset(opt.preset.c_str());

  IGraphicsHeadless* graphics = nullptr;
  plug.mMakeGraphicsFunc = [&] {
    return CreateEditorGraphics(plug, [&](IEditorDelegate& dlg, int w, int h, int fps, float scale) {
      graphics = new IGraphicsHeadless(dlg, w, h, fps, scale);
      graphics->SetResourcePath(opt.resources);
      graphics->SetPlatformScreenScale(opt.screenScale);
      return static_cast<IGraphics*>(graphics);
    });
  };
  plug.mLayoutFunc = [&](IGraphics* g) { LayoutEditor(plug, g, BuildCommonControls); };
  InstallEditorActions(plug);
  // Pictures are drawn at build time: the automatic version check counts as done, so that
  // drawing never contacts the maker's server.
  ProcessUpdateCheckFlags().checkDone.store(true);
  plug.OpenWindow(nullptr);
  if (!graphics)
  {
    std::fprintf(stderr, "qveditorshot: no editor\n");
    return 1;
  }

  // A second of a 1 kHz tone, louder on the left, with the display refreshed as the idle
  // timer would.
  const double amplitude = std::pow(10.0, opt.levelDb / 20.0);
  std::vector<double> left(512), right(512), outL(512), outR(512);
  double* in[2] = {left.data(), right.data()};
  double* out[2] = {outL.data(), outR.data()};
  for (int block = 0; block < 94; ++block)
  {
    for (int i = 0; i < 512; ++i)
    {
      const double phase = 2.0 * std::numbers::pi * 1000.0 * (block * 512 + i) / 48000.0;
      left[i] = amplitude * std::sin(phase);
      right[i] = 0.5 * amplitude * std::sin(phase);
    }
    plug.ProcessBlock(in, out, 512);
    plug.OnIdle();
  }
  // The plug-in menu button carries tag 2; a press opens its menu inside the editor.
  if (opt.pluginMenu)
  {
    IControl* menuButton = graphics->GetControlWithTag(2);
    if (!menuButton)
    {
      std::fprintf(stderr, "qveditorshot: no plug-in menu\n");
      plug.CloseWindow();
      return 1;
    }
    const IRECT& r = menuButton->GetRECT();
    menuButton->OnMouseDown(r.MW(), r.MH(), IMouseMod(true));
  }
  graphics->Draw();
  const bool written = graphics->WritePNG(opt.out.c_str());
  plug.CloseWindow();
  if (!written)
  {
    std::fprintf(stderr, "qveditorshot: cannot write %s\n", opt.out.c_str());
    return 1;
  }
  std::printf("editor picture written to %s\n", opt.out.c_str());
  return 0;
}
