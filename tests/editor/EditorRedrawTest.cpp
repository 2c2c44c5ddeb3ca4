// The product's editor, drawn with its own bitmaps on the headless back end, redraws only
// what changed: a turned needle dirties no more than the box it swept, a frame in which no
// value changed draws and presents nothing, and any sequence of partial redraws leaves the
// same picture as a full repaint, in every theme at scale 1 and 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "GraphicsTestSupport.h"
#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/PlugEditorActions.h"
#include "framework/graphics/APIBitmap.h"
#include "framework/platform/IGraphicsHeadless.h"

namespace
{
constexpr int kBlock = 512;

// One plug-in with the real editor open in a theme at a scale, dual layout, VU mode, the
// red needle following the held level.
class LiveEditor
{
public:
  LiveEditor(int theme, double scale)
  {
    for (const auto& entry : std::filesystem::directory_iterator(QV_GENERATED_BITMAPS_DIR))
      std::filesystem::create_symlink(entry.path(), std::filesystem::path(res.Path()) / entry.path().filename());
    for (const char* font : {"Roboto-Regular.ttf", "verdana.ttf", "verdanab.ttf"}) res.CopyFont(font);

    plug.SetSampleRate(48000.0);
    plug.SetBlockSize(kBlock);
    plug.SetChannelConnections(kInput, 0, 2, true);
    plug.SetChannelConnections(kOutput, 0, 2, true);
    plug.OnParamReset(kReset);
    plug.OnReset();
    Set(kTheme, theme);
    Set(kMeterMode, kModeVU);
    Set(kGuiLayout, kLayoutDual);
    Set(kRedNeedleMode, 2);
    Set(kGuiScale, scale);
    plug.mMakeGraphicsFunc = [this] {
      return CreateEditorGraphics(plug, [this](IEditorDelegate& dlg, int w, int h, int fps, float s) {
        g = new IGraphicsHeadless(dlg, w, h, fps, s);
        g->SetResourcePath(res.Path());
        return static_cast<IGraphics*>(g);
      });
    };
    plug.mLayoutFunc = [this](IGraphics* pGraphics) { LayoutEditor(plug, pGraphics, BuildCommonControls); };
    InstallEditorActions(plug);
    plug.OpenWindow(nullptr);
  }
  ~LiveEditor() { plug.CloseWindow(); }
  LiveEditor(const LiveEditor&) = delete;
  LiveEditor& operator=(const LiveEditor&) = delete;

  void Set(int idx, double value)
  {
    plug.GetParam(idx)->Set(value);
    plug.OnParamChange(idx, kUI, -1);
  }

  // Blocks of a 1 kHz tone (0 amplitude: silence), each followed by an idle tick and a
  // redraw, as the host's timer does them.
  void Play(double amplitude, int blocks)
  {
    std::vector<double> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outL.data(), outR.data()};
    for (int b = 0; b < blocks; ++b, ++mBlocks)
    {
      for (int i = 0; i < kBlock; ++i)
      {
        const double phase = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(mBlocks * kBlock + i) / 48000.0;
        left[static_cast<size_t>(i)] = amplitude * std::sin(phase);
        right[static_cast<size_t>(i)] = 0.3 * amplitude * std::sin(phase);
      }
      plug.ProcessBlock(in, out, kBlock);
      plug.OnIdle();
      g->Draw();
    }
  }

  IControl* Slot(int slot) const { return g->GetControl(plug.mThemeControlIdx[plug.mTheme].controlIdx[slot]); }

  TestResources res;
  Quarvel2 plug;
  IGraphicsHeadless* g = nullptr;

private:
  long mBlocks = 0;
};

// The box a needle of the given bitmap sweeps from one angle to another: its line from the
// pivot (or the bottom of its hub) to the tip at both angles, widened by half the picture's
// visible width, in device pixels.
IRECT SweptBounds(const IBitmap& needle, float cx, float cy, double fromDeg, double toDeg, float scale)
{
  const APIBitmap& api = *needle.GetAPIBitmap();
  const float s = static_cast<float>(api.GetScale());
  const IRECT& box = api.GetContentBox();
  const double tip = 0.5 * api.PixelHeight() / s - box.T / s;
  const double hub = box.B / s - 0.5 * api.PixelHeight() / s;
  const double halfWidth = 0.5 * box.W() / s;
  double l = cx, r = cx, t = cy, b = cy;
  for (const double deg : {fromDeg, toDeg})
  {
    const double rad = deg * std::numbers::pi / 180.0;
    for (const double along : {tip, -hub})
    {
      const double x = cx + along * std::sin(rad);
      const double y = cy - along * std::cos(rad);
      l = std::min(l, x);
      r = std::max(r, x);
      t = std::min(t, y);
      b = std::max(b, y);
    }
  }
  // Two pixels for the filter's reach and antialiased edges, and whole pixels.
  const auto pad = static_cast<float>(halfWidth) + 2.f / scale;
  return IRECT(static_cast<float>(l) - pad, static_cast<float>(t) - pad, static_cast<float>(r) + pad,
               static_cast<float>(b) + pad)
    .GetScaledPixelAligned(scale);
}

bool Inside(const IRECT& outer, const IRECT& inner)
{
  return inner.L >= outer.L && inner.T >= outer.T && inner.R <= outer.R && inner.B <= outer.B;
}
} // namespace

TEST(EditorRedraw, ANeedleStepDirtiesNoMoreThanItsSweptBounds)
{
  for (const double scale : {1.0, 2.0})
  {
    SCOPED_TRACE(scale);
    LiveEditor e(0, scale);
    IGraphicsHeadless& g = *e.g;
    IControl& needle = *e.Slot(kSlotNeedleA);
    const IBitmap bitmap = g.LoadBitmap("needle01.png");
    ASSERT_NE(bitmap.GetAPIBitmap(), nullptr);
    const float cx = needle.GetRECT().MW();
    const float cy = needle.GetRECT().MH();
    // Near the end of the scale, where the needle lies most aslant, and in the middle.
    for (const double from : {0.05, 0.5, 0.93})
    {
      SCOPED_TRACE(from);
      const double step = 0.01;
      needle.SetValue(from, 0);
      needle.SetDirty(false);
      g.Draw();
      const int presents = g.GetPresentCount();
      needle.SetValue(from + step, 0);
      needle.SetDirty(false);
      ASSERT_TRUE(g.Draw());
      ASSERT_EQ(g.GetPresentCount(), presents + 1);
      const IRECT swept = SweptBounds(bitmap, cx, cy, -45.0 + 90.0 * from, -45.0 + 90.0 * (from + step),
                                      static_cast<float>(g.GetTotalScale()));
      float area = 0.f;
      for (const IRECT& a : g.GetPresentedAreas())
      {
        EXPECT_TRUE(Inside(swept, a)) << a.L << "," << a.T << "," << a.R << "," << a.B;
        area += a.Area();
      }
      EXPECT_LE(area, swept.Area());
      // Aslant, the needle's line crosses its box: most of the box is left alone.
      if (from < 0.1 || from > 0.9)
      {
        EXPECT_LE(area, 0.5f * swept.Area());
      }
    }
  }
}

TEST(EditorRedraw, AFrameWithNoChangedValueDrawsAndPresentsNothing)
{
  LiveEditor e(0, 1.0);
  IGraphicsHeadless& g = *e.g;
  // Silence from the start: after the first refresh every value stays where it is, though
  // the display keeps being refreshed.
  e.Play(0.0, 20);
  const int presents = g.GetPresentCount();
  for (int i = 0; i < 50; ++i)
  {
    e.plug.mMeter.mDisplayRefreshPending = true;
    e.plug.OnIdle();
    EXPECT_FALSE(g.Draw());
  }
  EXPECT_EQ(g.GetPresentCount(), presents);
  // A tone changes values again: drawn and presented.
  e.Play(0.5, 4);
  EXPECT_GT(g.GetPresentCount(), presents);
}

namespace
{
// Pixels of the editor that differ from a full repaint of it.
size_t DifferingFromFullRepaint(IGraphicsHeadless& g)
{
  g.Draw();
  const std::vector<uint32_t> partial = g.GetPixels();
  g.SetAllControlsDirty();
  g.InvalidateArea(g.GetBounds());
  g.Draw();
  const std::vector<uint32_t> full = g.GetPixels();
  if (partial.empty() || partial.size() != full.size()) return std::max<size_t>(full.size(), 1);
  size_t differing = 0;
  for (size_t i = 0; i < full.size(); ++i) differing += partial[i] != full[i] ? 1 : 0;
  return differing;
}
} // namespace

// What lies under the needles changes while they move: faces and scales swapped by the mode,
// a whole theme, the red needles hidden and shown, the layout. Nothing of the old picture may
// stay behind the needles' new places.
TEST(EditorRedraw, ControlsUnderMovingNeedlesChangingLeaveTheSamePictureAsAFullRepaint)
{
  const struct
  {
    const char* name;
    int param;
    double value;
  } changes[] = {
    {"PPM faces", kMeterMode, kModePPMBBC},
    {"EBU PPM faces", kMeterMode, kModePPMEBU},
    {"another theme", kTheme, 2},
    {"red needles hidden", kRedNeedleMode, 0},
    {"single layout", kGuiLayout, kLayoutSingle},
  };
  for (const double scale : {1.0, 2.0})
  {
    for (const auto& change : changes)
    {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << change.name);
      LiveEditor e(0, scale);
      e.Play(0.3, 6);
      e.Set(change.param, change.value);
      e.Play(0.9, 3);
      e.Play(0.05, 3);
      EXPECT_EQ(DifferingFromFullRepaint(*e.g), 0u);
    }
  }
}

TEST(EditorRedraw, PartialRedrawsLeaveTheSamePictureAsAFullRepaint)
{
  for (const double scale : {1.0, 2.0})
  {
    for (int theme = 0; theme < kNumThemes; ++theme)
    {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " theme " << theme);
      LiveEditor e(theme, scale);
      IGraphicsHeadless& g = *e.g;
      // Needles up and down, readouts, LEDs into the red and back, a hovered control.
      e.Play(0.05, 8);
      e.Play(0.9, 8);
      g.OnMouseOver(20.f, 20.f, IMouseMod());
      e.Play(0.0, 8);
      e.Play(0.2, 4);
      g.OnMouseOut();
      g.Draw();
      const std::vector<uint32_t> partial = g.GetPixels();
      ASSERT_FALSE(partial.empty());

      g.SetAllControlsDirty();
      g.InvalidateArea(g.GetBounds());
      ASSERT_TRUE(g.Draw());
      const std::vector<uint32_t> full = g.GetPixels();
      ASSERT_EQ(partial.size(), full.size());
      size_t differing = 0;
      for (size_t i = 0; i < full.size(); ++i) differing += partial[i] != full[i] ? 1 : 0;
      EXPECT_EQ(differing, 0u);
    }
  }
}

// What a user opens and leaves again while the needles move under it: the preset menu with its
// separator lines and frame, and the value box a knob shows while the pointer is over it.
// Their edges cover pixels partly, and the needles' areas cut through them.
TEST(EditorRedraw, AnOpenMenuAndAHoveredKnobOverMovingNeedlesLeaveTheSamePictureAsAFullRepaint)
{
  const struct
  {
    const char* name;
    void (*open)(IGraphicsHeadless& g, const LiveEditor& e);
    void (*close)(IGraphicsHeadless& g, const LiveEditor& e);
  } cases[] = {
    {"preset menu",
     [](IGraphicsHeadless& g, const LiveEditor&) {
       const IRECT r = g.GetControlWithTag(3)->GetRECT();
       g.OnMouseDown(r.MW(), r.MH(), IMouseMod(true), 0.0);
       g.OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
       ASSERT_TRUE(g.IsPopupMenuOpen());
     },
     [](IGraphicsHeadless& g, const LiveEditor&) {
       g.OnKeyDown(0.f, 0.f, IKeyPress("", kVK_ESCAPE));
       ASSERT_FALSE(g.IsPopupMenuOpen());
     }},
    {"pre-gain knob's value box",
     [](IGraphicsHeadless& g, const LiveEditor& e) {
       const IRECT r = e.Slot(kSlotPreGainKnobA)->GetRECT();
       g.OnMouseOver(r.MW(), r.MH(), IMouseMod());
     },
     [](IGraphicsHeadless& g, const LiveEditor&) { g.OnMouseOver(20.f, 150.f, IMouseMod()); }},
  };
  for (const double scale : {1.0, 2.0})
    for (const auto& c : cases)
    {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << c.name);
      LiveEditor e(0, scale);
      e.Play(0.0, 2);
      c.open(*e.g, e);
      e.Play(0.5, 3);
      EXPECT_EQ(DifferingFromFullRepaint(*e.g), 0u) << "open";
      e.Play(0.1, 3);
      c.close(*e.g, e);
      e.Play(0.3, 3);
      EXPECT_EQ(DifferingFromFullRepaint(*e.g), 0u) << "closed";
    }
}
