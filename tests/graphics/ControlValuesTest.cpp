// How values travel between controls, the plug-in and the host.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "framework/graphics/IKnobControls.h"
#include "framework/graphics/ISwitchControls.h"
#include "framework/graphics/ITextControl.h"

namespace
{
using Log = std::vector<std::string>;

// Fixture with two probes bound to parameter 3 and one bound to parameter 0, so tests can compare
// peers of one parameter against a control of another.
struct ThreeProbes
{
  ThreeProbes()
    : editor(dlg, res, 200, 100, 1.f, [this](IGraphics* g) {
        // The layout lambda stores raw pointers into the fixture's members, so those pointers are
        // set only once the editor has run it.
        first = new ProbeControl(IRECT(0, 0, 50, 50), COLOR_WHITE, &events, "first", 3);
        second = new ProbeControl(IRECT(50, 0, 100, 50), COLOR_WHITE, &events, "second", 3);
        other = new ProbeControl(IRECT(100, 0, 150, 50), COLOR_WHITE, &events, "other", 0);
        g->AttachControl(first);
        g->AttachControl(second);
        g->AttachControl(other);
      })
  {
    // Clears whatever the delegate logged while the editor was built, so each test's expectations
    // start from an empty log.
    dlg.mLog.clear();
  }
  TestDelegate dlg;
  TestResources res;
  Log events;
  ProbeControl* first = nullptr;
  ProbeControl* second = nullptr;
  ProbeControl* other = nullptr;
  // Declared last on purpose: members are built in declaration order, and the editor's layout
  // lambda uses dlg, res and events, which must already exist.
  HeadlessEditor editor;
};
} // namespace

TEST(ControlValues, SetDirtyDeliversAtOnceAndThePeersFollow)
{
  ThreeProbes t;
  double peerSeenByPlugin = -1.0;
  // Records the peer's value at the moment the plug-in hears of the change, to show the order in
  // which the peers are updated.
  t.dlg.mOnChange = [&](int, EParamSource) { peerSeenByPlugin = t.second->GetValue(); };
  int actions = 0;
  t.first->SetActionFunction([&](IControl*) { ++actions; });
  t.first->SetValue(0.25);
  t.first->SetDirty(true);
  // One SetDirty(true) sends the value to the delegate and then reports the change, with no begin
  // or end gesture around it.
  EXPECT_EQ(t.dlg.mLog, (Log{"ui 3 0.2500", "change 3 3"}));
  EXPECT_DOUBLE_EQ(t.dlg.GetParam(3)->Value(), 0.25);
  EXPECT_DOUBLE_EQ(t.second->GetValue(), 0.25);
  // The peer follows after the plug-in ran.
  EXPECT_DOUBLE_EQ(peerSeenByPlugin, 0.0);
  // Another parameter's control keeps the value it was opened with (50 of 0..100).
  EXPECT_DOUBLE_EQ(t.other->GetValue(), 0.5);
  EXPECT_EQ(actions, 1);

  // SetDirty(false) only marks the control for redraw: 0.75 stays local, nothing is logged, and
  // the peer keeps 0.25.
  t.dlg.mLog.clear();
  t.first->SetValue(0.75);
  t.first->SetDirty(false);
  EXPECT_TRUE(t.dlg.mLog.empty());
  EXPECT_DOUBLE_EQ(t.second->GetValue(), 0.25);
}

TEST(ControlValues, SetDirtyClampsWhatItDelivers)
{
  ThreeProbes t;
  t.first->SetValue(1.7);
  t.first->SetDirty(true);
  // Delivery clamps to 0..1: 1.7 reaches the delegate as 1.0000, and the control's own value is
  // clamped as well.
  EXPECT_EQ(t.dlg.mLog.front(), "ui 3 1.0000");
  EXPECT_DOUBLE_EQ(t.first->GetValue(), 1.0);
  t.first->SetValue(-0.2);
  // Clamping happens even without delivery: -0.2 becomes 0.0 although SetDirty(false) sends
  // nothing.
  t.first->SetDirty(false);
  EXPECT_DOUBLE_EQ(t.first->GetValue(), 0.0);
}

TEST(ControlValues, UserInputIsDeliveredOnlyWhenItChangesTheValue)
{
  ThreeProbes t;
  // The probe already holds 0.0, so identical input is dropped; a real change is wrapped in a
  // begin/end gesture.
  t.first->SetValueFromUserInput(0.0);
  EXPECT_TRUE(t.dlg.mLog.empty());
  t.first->SetValueFromUserInput(0.5);
  EXPECT_EQ(t.dlg.mLog, (Log{"begin 3", "ui 3 0.5000", "change 3 3", "end 3"}));
}

TEST(ControlValues, TheDefaultIsAlwaysDelivered)
{
  ThreeProbes t;
  // Parameter 0's default is 50 of 0..100; the control already shows it.
  t.other->SetValue(0.5);
  // Unlike user input, the default is delivered even when unchanged, and without begin or end
  // entries.
  t.other->SetValueToDefault();
  EXPECT_EQ(t.dlg.mLog, (Log{"ui 0 0.5000", "change 0 3"}));
}

TEST(ControlValues, PluginSideValuesReachEveryBoundControlWithoutDelivery)
{
  ThreeProbes t;
  // Values coming from the delegate update every control bound to parameter 3, here both probes,
  // while logging nothing back.
  t.dlg.SendParameterValueFromDelegate(3, 0.4, true);
  EXPECT_DOUBLE_EQ(t.first->GetValue(), 0.4);
  EXPECT_DOUBLE_EQ(t.second->GetValue(), 0.4);
  // Plain values are normalised with the parameter: 25 of 0..100.
  t.dlg.SendParameterValueFromDelegate(0, 25.0, false);
  EXPECT_DOUBLE_EQ(t.other->GetValue(), 0.25);
  EXPECT_TRUE(t.dlg.mLog.empty());
  // The bound control is left dirty, so its next draw shows the new value.
  EXPECT_TRUE(t.first->IsDirty());
}

// Step size is 1/(frames-1): three frames step 0 to 0.5 to 1.0 and wrap to 0.0, while two frames,
// and even a single frame, toggle between 1.0 and 0.0.
TEST(SwitchControl, EachPressStepsToTheNextStateAndWraps)
{
  struct Case
  {
    int frames;
    std::vector<double> values;
  };
  const Case cases[] = {
    {3, {0.5, 1.0, 0.0, 0.5}},
    {2, {1.0, 0.0, 1.0}},
    {1, {1.0, 0.0, 1.0}},
  };
  for (const Case& c : cases)
  {
    TestDelegate dlg;
    TestResources res;
    // One solid colour per frame; the 20 x 10 frame size sets the control's rectangle, as the next
    // check shows.
    std::vector<uint32_t> colors(static_cast<size_t>(c.frames), 0xFF00FF00u);
    res.WriteStrip("switch.png", 20, 10, colors, false);
    IBSwitchControl* sw = nullptr;
    HeadlessEditor editor(dlg, res, 100, 100, 1.f, [&](IGraphics* g) {
      sw = new IBSwitchControl(10, 10, g->LoadBitmap("switch.png", c.frames), 3);
      g->AttachControl(sw);
    });
    EXPECT_EQ(sw->GetRECT(), IRECT(10, 10, 30, 20));
    double t = 0.0;
    for (double expected : c.values)
    {
      t += 1000.0;
      editor.Click(15, 15, t);
      EXPECT_NEAR(sw->GetValue(), expected, 1e-9) << c.frames << " frames";
    }
  }
}

TEST(SwitchControl, DrawsTheFrameOfItsValue)
{
  TestDelegate dlg;
  TestResources res;
  res.WriteStrip("three.png", 20, 10, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, false);
  IBSwitchControl* sw = nullptr;
  HeadlessEditor editor(dlg, res, 100, 100, 1.f, [&](IGraphics* g) {
    sw = new IBSwitchControl(10, 10, g->LoadBitmap("three.png", 3), 3);
    g->AttachControl(sw);
  });
  // Frame selection matches rounding value × (frames−1): 0.74 gives 1.48, so the middle frame;
  // 0.76 gives 1.52, so the last one.
  for (auto [value, color] : {std::pair{0.0, RGB(255, 0, 0)}, std::pair{0.5, RGB(0, 255, 0)}, std::pair{1.0, RGB(0, 0, 255)},
                              std::pair{0.74, RGB(0, 255, 0)}, std::pair{0.76, RGB(0, 0, 255)}})
  {
    sw->SetValueFromDelegate(value);
    // A tick redraws the dirty switch before its pixel is read.
    editor.Tick();
    EXPECT_EQ(editor.G().GetPixel(15, 15), color) << value;
  }
}

TEST(KnobControl, DragGearingDirectionAndClamping)
{
  struct Case
  {
    EDirection direction;
    float dX, dY;
    IMouseMod mod;
    double start;
    double expected;
  };
  // The knob is 40 x 40 points, gearing 4: its full height moves the value by 0.25.
  const Case cases[] = {
    {EDirection::Vertical, 0, -40, IMouseMod(true), 0.5, 0.75},
    {EDirection::Vertical, 0, 40, IMouseMod(true), 0.5, 0.25},
    {EDirection::Vertical, 0, -40, IMouseMod(true, false, true), 0.5, 0.525},
    {EDirection::Horizontal, 40, 0, IMouseMod(true), 0.5, 0.75},
    {EDirection::Vertical, 0, -200, IMouseMod(true), 0.9, 1.0},
  };
  for (const Case& c : cases)
  {
    TestDelegate dlg;
    TestResources res;
    IKnobControlBase* knob = nullptr;
    HeadlessEditor editor(dlg, res, 100, 100, 1.f, [&](IGraphics* g) {
      knob = new IBKnobControl(IRECT(10, 10, 50, 50), IBitmap(), 3, c.direction, 4.0);
      g->AttachControl(knob);
    });
    knob->SetValueFromDelegate(c.start);
    IGraphics& g = editor.G();
    g.OnMouseDown(30, 30, c.mod, 0.0);
    // The cursor stays hidden for the whole drag and comes back on release.
    EXPECT_TRUE(g.IsCursorHidden());
    g.OnMouseDrag(30 + c.dX, 30 + c.dY, c.dX, c.dY, c.mod);
    EXPECT_NEAR(knob->GetValue(), c.expected, 1e-9);
    g.OnMouseUp(30, 30, c.mod);
    EXPECT_FALSE(g.IsCursorHidden());
  }
}

// The drag overshoots by 200 points from 0.9, and the value stops at 1.0. Because the accumulated
// amount is clamped too, moving back 8 points lowers it at once by 8/160 = 0.05 instead of first
// having to undo the overshoot.
TEST(KnobControl, TheAccumulatedDragIsClampedSoMovingBackActsAtOnce)
{
  TestDelegate dlg;
  TestResources res;
  IKnobControlBase* knob = nullptr;
  HeadlessEditor editor(dlg, res, 100, 100, 1.f, [&](IGraphics* g) {
    knob = new IBKnobControl(IRECT(10, 10, 50, 50), IBitmap(), 3);
    g->AttachControl(knob);
  });
  knob->SetValueFromDelegate(0.9);
  IGraphics& g = editor.G();
  g.OnMouseDown(30, 30, IMouseMod(true), 0.0);
  g.OnMouseDrag(30, -170, 0, -200, IMouseMod(true));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
  g.OnMouseDrag(30, -162, 0, 8, IMouseMod(true));
  EXPECT_NEAR(knob->GetValue(), 0.95, 1e-9);
  g.OnMouseUp(30, 30, IMouseMod(true));
}

TEST(TextControl, ShowsItsTextTakesNoMouseAndLeavesRedrawToItsCaller)
{
  TestDelegate dlg;
  TestResources res;
  res.CopyFont("TestSans.ttf");
  std::vector<std::string> log;
  ITextControl* text = nullptr;
  HeadlessEditor editor(dlg, res, 200, 100, 1.f, [&](IGraphics* g) {
    g->LoadFont("Test", "TestSans.ttf");
    g->AttachControl(new ProbeControl(IRECT(0, 0, 200, 100), COLOR_BLACK, &log, "below"));
    text = new ITextControl(IRECT(10, 10, 110, 40), "-144.0", IText(20.f, COLOR_WHITE, "Test"));
    g->AttachControl(text);
  });
  IGraphicsHeadless& g = editor.G();
  // Ink inside the text's rectangle shows the string was drawn with the loaded font.
  EXPECT_FALSE(InkBox(g, IRECT(10, 10, 110, 40)).Empty());
  editor.Click(50, 25, 0.0);
  // The click passes through the text control to the probe below it.
  EXPECT_EQ(log, (std::vector<std::string>{"below down L", "below up"}));
  text->SetStr("");
  // SetStr does not mark the control dirty, so the caller's SetDirty(false) plus a tick is what
  // erases the old ink.
  EXPECT_FALSE(text->IsDirty());
  text->SetDirty(false);
  editor.Tick();
  EXPECT_TRUE(InkBox(g, IRECT(10, 10, 110, 40)).Empty());
}

TEST(ControlList, PanelAtPositionZeroTagsAndControlsHeldApart)
{
  TestDelegate dlg;
  TestResources res;
  std::vector<std::string> log;
  HeadlessEditor editor(dlg, res, 200, 100, 1.f, [&](IGraphics* g) {
    g->AttachTextEntryControl();
    g->AttachPopupMenuControl();
    g->AttachControl(new ProbeControl(IRECT(0, 0, 10, 10), COLOR_WHITE, &log, "one"), 7, "group");
    g->AttachControl(new ProbeControl(IRECT(0, 0, 10, 10), COLOR_WHITE, &log, "two"));
    g->AttachPanelBackground(IColor(255, 10, 20, 30));
  });
  IGraphics& g = editor.G();
  // Text entry and popup menu controls are held apart from the list, so only the panel and two
  // probes count; the panel, attached last, sits at position 0.
  EXPECT_EQ(g.NControls(), 3);
  // Because the panel takes index 0, the control tagged 7 is found at index 1.
  EXPECT_EQ(g.GetControlWithTag(7), g.GetControl(1));
  EXPECT_EQ(g.GetControl(1)->GetGroup(), "group");
  EXPECT_EQ(g.GetControlWithTag(kNoTag), nullptr);
  EXPECT_EQ(g.GetControl(3), nullptr);
  // An area no probe covers shows the panel colour.
  EXPECT_EQ(editor.G().GetPixel(150, 50), RGB(10, 20, 30));
  ASSERT_NE(g.GetTextEntryControl(), nullptr);
  ASSERT_NE(g.GetPopupMenuControl(), nullptr);
}

TEST(Tooltips, ParameterNamesShowAfterThePointerRestsWhileEnabled)
{
  TestDelegate dlg;
  TestResources res;
  std::vector<std::string> log;
  ProbeControl* bound = nullptr;
  ProbeControl* free = nullptr;
  HeadlessEditor editor(dlg, res, 200, 100, 1.f, [&](IGraphics* g) {
    g->EnableMouseOver(true);
    bound = new ProbeControl(IRECT(0, 0, 50, 50), COLOR_WHITE, &log, "bound", 2);
    free = new ProbeControl(IRECT(100, 0, 150, 50), COLOR_WHITE, &log, "free");
    bound->SetTooltip("set before");
    free->SetTooltip("Track label");
    g->AttachControl(bound);
    g->AttachControl(free);
    // Runs after attaching: a parameter-bound control's earlier tooltip is replaced by the
    // parameter's name, and an unbound control keeps its own.
    g->AssignParamNameToolTips();
  });
  EXPECT_STREQ(bound->GetTooltip(), "Mode");
  EXPECT_STREQ(free->GetTooltip(), "Track label");
  IGraphicsHeadless& g = editor.G();
  // Hovers at one point and then lets 60 ticks pass, so any tooltip delay has run out.
  auto rest = [&](float x, float y) {
    g.OnMouseOver(x, y, IMouseMod());
    for (int i = 0; i < 60; ++i) editor.Tick();
  };
  rest(20, 20);
  // Tooltips stay hidden until enabled, however long the pointer rests.
  EXPECT_EQ(g.GetShownTooltip(), "");
  g.EnableTooltips(true);
  rest(20, 20);
  EXPECT_EQ(g.GetShownTooltip(), "Mode");
  rest(120, 20);
  EXPECT_EQ(g.GetShownTooltip(), "Track label");
  // Moving to an empty spot clears the tooltip at once, with no ticks needed.
  g.OnMouseOver(180, 80, IMouseMod());
  EXPECT_EQ(g.GetShownTooltip(), "");
}
