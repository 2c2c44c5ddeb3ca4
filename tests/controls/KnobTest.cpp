// The knob with its value readout: gesture modifiers seen by the plug-in, drag directions,
// wheel steps, the value-text box, hover display and text entry.
#include <gtest/gtest.h>

#include "KnobTestSupport.h"
#include "controls/IBKnobMultiControlQx.h"
#include "framework/graphics/ITextEntryControl.h"

using namespace valuetest;

namespace
{
constexpr float kKnobX = 100.f;
constexpr float kKnobY = 50.f;
constexpr float kKnobSize = 40.f;
const IColor kFill(255, 200, 0, 0);

struct KnobOptions
{
  int param = kLevel;
  int direction = 0;
  int placement = IBKnobMultiControlQx::kTextMiddle;
  bool showOnHover = true;
  bool alwaysShow = false;
  bool fillBackground = true;
  bool disablePrompt = false;
  EAlign align = EAlign::Center;
  float textOffset = 0.f;
};

struct KnobFixture
{
  explicit KnobFixture(const KnobOptions& o = KnobOptions())
    : editor(dlg, [&](IGraphics& g) {
        const IText text(12.f, COLOR_WHITE, "Test", o.align);
        knob = new IBKnobMultiControlQx(static_cast<int>(kKnobX), static_cast<int>(kKnobY), o.param,
                                        g.LoadBitmap("knob.png", 3), text, 4.0, o.textOffset, kFill, 5, o.direction,
                                        o.disablePrompt, o.showOnHover, true, o.placement, o.alwaysShow,
                                        o.fillBackground);
        g.AttachControl(knob);
      })
  {
    // What the plug-in's handler sees of the gesture while the knob delivers a value.
    dlg.mOnChange = [this](int) { seen.push_back(knob->GetGestureMod()); };
  }
  float CX() const { return kKnobX + kKnobSize / 2; }
  float CY() const { return kKnobY + kKnobSize / 2; }

  ValueTestDelegate dlg;
  IBKnobMultiControlQx* knob = nullptr;
  std::vector<IMouseMod> seen;
  ValueTestEditor editor;
};

IMouseMod Mod(bool shift, bool control) { return IMouseMod(true, false, shift, control); }
} // namespace

TEST(Knob, ControlPressDeliversTheDefaultWithControlRecordedAndReleaseClearsIt)
{
  KnobFixture f;
  f.dlg.SetPlain(kLevel, -3.0);
  IGraphics& g = f.editor.G();
  g.OnMouseDown(f.CX(), f.CY(), Mod(false, true), 1000.0);
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kLevel), -18.0);
  ASSERT_EQ(f.seen.size(), 1u);
  EXPECT_TRUE(f.seen[0].C);
  g.OnMouseUp(f.CX(), f.CY(), Mod(false, true));
  EXPECT_FALSE(f.knob->GetGestureMod().C);
  EXPECT_FALSE(f.knob->GetGestureMod().L);
  const std::vector<std::string> expected = {"begin 0", "ui 0 -18", "end 0"};
  EXPECT_EQ(f.dlg.mLog, expected);
}

TEST(Knob, RecordsTheModifiersOfEachEventOfTheGesture)
{
  KnobFixture f;
  IGraphics& g = f.editor.G();
  const float step = static_cast<float>(4.0 / 36.0) * kKnobSize * 1.5f;
  g.OnMouseDown(f.CX(), f.CY(), Mod(false, false), 1000.0);
  g.OnMouseDrag(f.CX(), f.CY(), 0.f, -step, Mod(false, false));
  g.OnMouseDrag(f.CX(), f.CY(), 0.f, -step * 10.f, Mod(true, false));
  // A drag with Control changes nothing but is recorded.
  g.OnMouseDrag(f.CX(), f.CY(), 0.f, -step, Mod(false, true));
  EXPECT_TRUE(f.knob->GetGestureMod().C);
  g.OnMouseUp(f.CX(), f.CY(), Mod(false, false));

  ASSERT_EQ(f.seen.size(), 2u);
  EXPECT_FALSE(f.seen[0].S);
  EXPECT_TRUE(f.seen[1].S);
  EXPECT_FALSE(f.seen[1].C);
  EXPECT_FALSE(f.knob->GetGestureMod().C);
}

TEST(Knob, WheelStepsWithTheModifiersRecordedOnlyDuringTheDelivery)
{
  struct Case
  {
    const char* what;
    int param;
    double start;
    IMouseMod mod;
    float delta;
    double expected;
  };
  const Case cases[] = {
    {"Control notch", kGain, 50.0, Mod(false, true), 1.f, 60.0},
    {"Shift notch", kGain, 50.0, Mod(true, false), 1.f, 50.1},
    {"plain notch down", kGain, 50.0, Mod(false, false), -1.f, 49.0},
    {"stepped: one step whatever the delta", kLevel, -12.0, Mod(false, false), -4.f, -13.0},
    {"stepped: at the top", kLevel, 0.0, Mod(false, false), 1.f, 0.0},
  };
  for (const Case& c : cases)
  {
    KnobFixture f(KnobOptions{c.param});
    f.dlg.SetPlain(c.param, c.start);
    f.editor.G().OnMouseWheel(f.CX(), f.CY(), c.mod, c.delta);
    EXPECT_NEAR(f.dlg.Plain(c.param), c.expected, 1e-9) << c.what;
    ASSERT_EQ(f.seen.size(), 1u) << c.what;
    EXPECT_EQ(f.seen[0].C, c.mod.C) << c.what;
    EXPECT_EQ(f.seen[0].S, c.mod.S) << c.what;
    EXPECT_FALSE(f.knob->GetGestureMod().C || f.knob->GetGestureMod().S) << c.what;
  }
}

TEST(Knob, DragDirections)
{
  struct Case
  {
    int direction;
    float dX;
    float dY;
    double expected; // normalised, from 0.5
  };
  const Case cases[] = {
    {0, 0.f, -kKnobSize, 0.75},
    {0, 0.f, kKnobSize, 0.25},
    {2, 0.f, kKnobSize, 0.75},
    {2, 0.f, -kKnobSize, 0.25},
    {1, kKnobSize, 0.f, 0.75},
    {1, 0.f, -kKnobSize, 0.5},
    {5, kKnobSize, 0.f, 0.75}, // any other value drags horizontally
  };
  for (const Case& c : cases)
  {
    KnobOptions o;
    o.param = kGain;
    o.direction = c.direction;
    KnobFixture f(o);
    f.editor.Drag(f.CX(), f.CY(), {{c.dX, c.dY}}, Mod(false, false));
    EXPECT_NEAR(f.dlg.GetParam(kGain)->GetNormalized(), c.expected, 1e-9) << c.direction << " " << c.dY;
  }
}

TEST(Knob, ValueTextBoxIsTheTemplateWidthAtThePlacement)
{
  for (int placement : {IBKnobMultiControlQx::kTextTop, IBKnobMultiControlQx::kTextMiddle,
                        IBKnobMultiControlQx::kTextBottom})
  {
    KnobOptions o;
    o.placement = placement;
    KnobFixture f(o);
    IRECT measured = f.knob->GetRECT();
    const float w = f.editor.G().MeasureText(f.knob->GetText(), "00000", measured);
    const IRECT box = f.knob->GetValueTextRect();
    ASSERT_GT(w, 0.f);
    EXPECT_FLOAT_EQ(box.W(), w) << placement;
    EXPECT_FLOAT_EQ(box.H(), measured.H()) << placement;
    EXPECT_FLOAT_EQ(box.MW(), f.CX()) << placement;
    const float expectedTop[] = {kKnobY, f.CY() - box.H() / 2, kKnobY + kKnobSize - box.H()};
    EXPECT_FLOAT_EQ(box.T, expectedTop[placement]) << placement;

    // The box does not follow the value's text.
    f.dlg.SetPlain(kLevel, -1.0);
    EXPECT_EQ(f.knob->GetValueTextRect(), box);
  }
}

TEST(Knob, ValueTextShowsWhileHoveredOrAlways)
{
  struct Case
  {
    const char* what;
    bool showOnHover;
    bool alwaysShow;
    bool hovered;
    bool drawn;
  };
  const Case cases[] = {
    {"on hover, hovered", true, false, true, true},
    {"on hover, not hovered", true, false, false, false},
    {"always", false, true, false, true},
    {"neither", false, false, true, false},
  };
  for (const Case& c : cases)
  {
    KnobOptions o;
    o.showOnHover = c.showOnHover;
    o.alwaysShow = c.alwaysShow;
    KnobFixture f(o);
    IGraphicsHeadless& g = f.editor.G();
    g.OnMouseOver(c.hovered ? f.CX() : 5.f, c.hovered ? f.CY() : 5.f, IMouseMod());
    g.OnRedrawTimer();
    EXPECT_EQ(BrightestRed(g, f.knob->GetValueTextRect()) > 0, c.drawn) << c.what;
    // Leaving the knob takes the hover text away again.
    g.OnMouseOver(5.f, 5.f, IMouseMod());
    g.OnRedrawTimer();
    EXPECT_EQ(BrightestRed(g, f.knob->GetValueTextRect()) > 0, c.alwaysShow) << c.what;
  }
}

TEST(Knob, DoubleClickOpensAnEntryOverTheValueTextOfNCharacters)
{
  struct Case
  {
    EAlign align;
    float offset;
  };
  for (const Case& c : {Case{EAlign::Center, 6.f}, Case{EAlign::Far, 6.f}})
  {
    KnobOptions o;
    o.align = c.align;
    o.textOffset = c.offset;
    KnobFixture f(o);
    f.editor.DoubleClick(f.CX(), f.CY());
    ASSERT_TRUE(f.editor.EntryOpen());
    IRECT expected = f.knob->GetValueTextRect();
    if (c.align == EAlign::Far) expected.R += c.offset;
    const ITextEntryControl& entry = *f.editor.G().GetTextEntryControl();
    EXPECT_EQ(entry.GetRECT(), expected);
    f.editor.Type("-123456", 0);
    EXPECT_EQ(entry.GetEditedText(), "-1234");
    f.editor.Type("", kVK_ESCAPE);
  }

  KnobOptions off;
  off.disablePrompt = true;
  KnobFixture f(off);
  f.editor.DoubleClick(f.CX(), f.CY());
  EXPECT_FALSE(f.editor.EntryOpen());
}

TEST(Knob, TypedValueIsDeliveredWithoutModifiersRecorded)
{
  KnobFixture f;
  f.editor.DoubleClick(f.CX(), f.CY());
  ASSERT_TRUE(f.editor.EntryOpen());
  f.dlg.mLog.clear();
  f.editor.Type("-7", kVK_RETURN);
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kLevel), -7.0);
  ASSERT_EQ(f.seen.size(), 1u);
  EXPECT_FALSE(f.seen[0].C);
  const std::vector<std::string> expected = {"begin 0", "ui 0 -7", "end 0"};
  EXPECT_EQ(f.dlg.mLog, expected);
}
