// The value box: drag gearing and steps, wheel steps, Control-press to default, text entry,
// value text and the host edits around each gesture.
#include <gtest/gtest.h>

#include <cmath>

#include "KnobTestSupport.h"
#include "controls/IBParameterControlQx.h"
#include "framework/graphics/ITextEntryControl.h"

using namespace valuetest;

namespace
{
// The box's position and extent; centres and drag distances are built from these. With a gearing
// of 4, a drag over the full height of a vertical box, or the full width of a horizontal one,
// moves a quarter of the normalised range.
constexpr float kBoxX = 20.f;
constexpr float kBoxY = 20.f;
constexpr float kBoxW = 60.f;
constexpr float kBoxH = 20.f;
const IText kWhiteText(14.f, COLOR_WHITE, "Test");

// A box with a text entry after a double click, one per test case.
struct BoxFixture
{
  // Direction 0 drags vertically and 1 horizontally; the flags turn off the double-click entry and
  // add the parameter's label to the printed value.
  explicit BoxFixture(int paramIdx, int direction = 0, bool disablePrompt = false, bool showLabel = false)
    : editor(dlg, [&](IGraphics& g) {
        box = new IBParameterControlQx(static_cast<int>(kBoxX), static_cast<int>(kBoxY), paramIdx, g.LoadBitmap("box.png"),
                                       kWhiteText, 4.0, direction, disablePrompt, showLabel);
        g.AttachControl(box);
      })
  {
  }
  float CX() const { return kBoxX + kBoxW / 2; }
  float CY() const { return kBoxY + kBoxH / 2; }

  ValueTestDelegate dlg;
  IBParameterControlQx* box = nullptr;
  ValueTestEditor editor;
};

// A left-button press with the given Shift and Control state.
IMouseMod Mod(bool shift, bool control) { return IMouseMod(true, false, shift, control); }
} // namespace

// Traced from 0.5: up by 20 points is 20 / (20 * 4) = 0.25, giving 0.75, and Shift cuts that to
// 0.025. Four moves of 5 points add up to the same 0.75. The clamp applies to the held value, so
// after overshooting to 1.0, moving back 2 points gives 1.0 - 0.025 = 0.975.
TEST(ValueBox, DragChangesTheValueByTheGearingOverTheBox)
{
  struct Case
  {
    const char* what;
    int direction;
    bool shift;
    std::vector<std::pair<float, float>> steps;
    double expected; // normalised, from 0.5
  };
  const Case cases[] = {
    {"up by the height", 0, false, {{0.f, -kBoxH}}, 0.75},
    {"up in small moves", 0, false, {{0.f, -5.f}, {0.f, -5.f}, {0.f, -5.f}, {0.f, -5.f}}, 0.75},
    {"up with Shift", 0, true, {{0.f, -kBoxH}}, 0.525},
    {"down by half the height", 0, false, {{0.f, kBoxH / 2}}, 0.375},
    {"sideways on a vertical box", 0, false, {{kBoxW, 0.f}}, 0.5},
    {"right by the width", 1, false, {{kBoxW, 0.f}}, 0.75},
    {"up on a horizontal box", 1, false, {{0.f, -kBoxH}}, 0.5},
    {"far up stops at the top", 0, false, {{0.f, -10 * kBoxH}}, 1.0},
    {"far up, then back a little", 0, false, {{0.f, -10 * kBoxH}, {0.f, kBoxH / 10}}, 0.975},
    {"far down stops at the bottom", 0, false, {{0.f, 10 * kBoxH}}, 0.0},
  };
  for (const Case& c : cases)
  {
    BoxFixture f(kGain, c.direction);
    f.editor.Drag(f.CX(), f.CY(), c.steps, Mod(c.shift, false));
    EXPECT_NEAR(f.dlg.GetParam(kGain)->GetNormalized(), c.expected, 1e-9) << c.what;
    EXPECT_NEAR(f.box->GetValue(), c.expected, 1e-9) << c.what;
  }
}

TEST(ValueBox, DragOfASteppedParameterSetsTheStepTowardsZero)
{
  struct Case
  {
    const char* what;
    int param;
    double start;
    double reach; // plain position the drag reaches
    double expected;
  };
  const Case cases[] = {
    {"up to -12.7", kLevel, -18.0, -12.7, -12.0},
    {"down to -20.3", kLevel, -18.0, -20.3, -20.0},
    {"to the step it started on", kLevel, -18.0, -18.0, -18.0},
    // A normalised round trip leaves 29 of 0..100 a hair below 29: it must not fall to 28.
    {"no travel from 29", kCount, 29.0, 29.0, 29.0},
    {"no travel from 57", kCount, 57.0, 57.0, 57.0},
    {"up to 57.5", kCount, 57.0, 57.5, 57.0},
  };
  for (const Case& c : cases)
  {
    BoxFixture f(c.param);
    f.dlg.SetPlain(c.param, c.start);
    const IParam& p = *f.dlg.GetParam(c.param);
    // Normalised travel times the gearing gives the fraction of the box's height to drag. From -18
    // to -12.7 on a range of 36 that is 4 * 5.3 / 36, about 0.59 of the height, or nearly 12
    // points upwards (negative y).
    const double travel = 4.0 * (c.reach - c.start) / p.GetRange();
    // The 1-point sideways move is ignored by a vertical box.
    f.editor.Drag(f.CX(), f.CY(), {{1.f, static_cast<float>(-travel * kBoxH)}}, Mod(false, false));
    EXPECT_DOUBLE_EQ(p.Value(), c.expected) << c.what;
  }
}

// Moves within one drag add up before the step is taken. The first drag comes to 0.75 of a step
// and leaves 29; the second, a new gesture, comes to 1.25 steps and reaches 30.
TEST(ValueBox, SmallDragsAddUpUntilTheyCrossTheNextStep)
{
  BoxFixture f(kCount);
  // A quarter step each: 4 * 0.25 / 100 of the height.
  const float quarterStep = static_cast<float>(4.0 * 0.25 / 100.0) * kBoxH;
  const std::pair<float, float> up = {0.f, -quarterStep};
  f.editor.Drag(f.CX(), f.CY(), {up, up, up}, Mod(false, false));
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kCount), 29.0);
  f.editor.Drag(f.CX(), f.CY(), {up, up, up, up, up}, Mod(false, false));
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kCount), 30.0);
}

// On a continuous parameter a notch is one unit per unit of delta, Shift is a tenth and Control
// ten units. A stepped parameter moves exactly one step in the delta's sign, ignores Control and
// stops at -36 and 0.
TEST(ValueBox, WheelStepsByTheModifiers)
{
  struct Case
  {
    const char* what;
    int param;
    double start; // plain
    bool shift;
    bool control;
    float delta;
    double expected; // plain
  };
  const Case cases[] = {
    {"one notch", kGain, 50.0, false, false, 1.f, 51.0},
    {"two notches", kGain, 50.0, false, false, 2.f, 52.0},
    {"one notch down", kGain, 50.0, false, false, -1.f, 49.0},
    {"Shift", kGain, 50.0, true, false, 1.f, 50.1},
    {"Control", kGain, 50.0, false, true, 1.f, 60.0},
    {"Control wins over Shift", kGain, 50.0, true, true, 1.f, 60.0},
    {"at the top", kGain, 100.0, false, false, 1.f, 100.0},
    {"stepped: one step down", kLevel, -12.0, false, false, -1.f, -13.0},
    {"stepped: one step whatever the delta", kLevel, -12.0, false, false, -3.f, -13.0},
    {"stepped: up, Control ignored", kLevel, -12.0, false, true, 5.f, -11.0},
    {"stepped: at the bottom", kLevel, -36.0, false, false, -1.f, -36.0},
    {"stepped: at the top", kLevel, 0.0, false, false, 1.f, 0.0},
  };
  for (const Case& c : cases)
  {
    BoxFixture f(c.param);
    f.dlg.SetPlain(c.param, c.start);
    f.editor.G().OnMouseWheel(f.CX(), f.CY(), Mod(c.shift, c.control), c.delta);
    EXPECT_NEAR(f.dlg.Plain(c.param), c.expected, 1e-9) << c.what;
    // One notch is one edit for the host.
    ASSERT_GE(f.dlg.mLog.size(), 2u) << c.what;
    EXPECT_EQ(f.dlg.mLog.front(), "begin " + std::to_string(c.param)) << c.what;
    EXPECT_EQ(f.dlg.mLog.back(), "end " + std::to_string(c.param)) << c.what;
  }
}

// The Control press restores the default of -18 and hides the cursor. Held-Control drags are
// ignored, and the travel after release counts from the value at the press.
TEST(ValueBox, ControlPressRestoresTheDefaultAndDragsOnFromThePressAfterRelease)
{
  BoxFixture f(kLevel);
  f.dlg.SetPlain(kLevel, -6.0);
  IGraphics& g = f.editor.G();
  g.OnMouseDown(f.CX(), f.CY(), Mod(false, true), 1000.0);
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kLevel), -18.0);
  EXPECT_TRUE(g.IsCursorHidden());
  // Held Control: drags do nothing.
  g.OnMouseDrag(f.CX(), f.CY() - kBoxH, 0.f, -kBoxH, Mod(false, true));
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kLevel), -18.0);
  // Control let go: the drag goes on from -6, where the box was at the press (-4.5 is cut
  // towards zero).
  const float oneStep = static_cast<float>(4.0 / 36.0) * kBoxH;
  // One step of the 36-unit range is 4/36 of the height, so 1.5 steps from -6 reach -4.5, which is
  // cut to -4.
  g.OnMouseDrag(f.CX(), f.CY() - kBoxH, 0.f, -oneStep * 1.5f, Mod(false, false));
  EXPECT_DOUBLE_EQ(f.dlg.Plain(kLevel), -4.0);
  g.OnMouseUp(f.CX(), f.CY(), Mod(false, false));
  EXPECT_FALSE(g.IsCursorHidden());

  // The whole gesture is one host edit, and both the restored default and the dragged value are
  // delivered inside it.
  const std::vector<std::string> expected = {"begin 0", "ui 0 -18", "ui 0 -4", "end 0"};
  EXPECT_EQ(f.dlg.mLog, expected);
}

TEST(ValueBox, DoubleClickOpensTheEntryOverTheBoxUnlessPromptingIsDisabled)
{
  for (bool disabled : {false, true})
  {
    BoxFixture f(kLevel, 0, disabled);
    f.editor.DoubleClick(f.CX(), f.CY());
    ASSERT_EQ(f.editor.EntryOpen(), !disabled);
    if (disabled) continue;
    const ITextEntryControl& entry = *f.editor.G().GetTextEntryControl();
    EXPECT_EQ(entry.GetRECT(), f.box->GetRECT());
    // The entry covers the box exactly and opens with the current value's text, here the default
    // of -18.
    EXPECT_EQ(entry.GetEditedText(), "-18");
  }
}

// Values out of range are clamped (-99 gives -36, 20000 gives 9999), and a k or K multiplies by a
// thousand ("1k5" gives 1500). Text that reads as nan or an infinity is refused, and so is typing
// the current value: none of these deliver anything or change the value.
TEST(ValueBox, TypedTextIsParsedCommittedOnceOrRefused)
{
  struct Case
  {
    const char* typed;
    int finalKey;
    int param;
    double expected; // plain
    std::vector<std::string> log;
  };
  const Case cases[] = {
    {"-12", kVK_RETURN, kLevel, -12.0, {"begin 0", "ui 0 -12", "end 0"}},
    {"-99", kVK_RETURN, kLevel, -36.0, {"begin 0", "ui 0 -36", "end 0"}},
    {"-12", kVK_ESCAPE, kLevel, -18.0, {}},
    {"-18", kVK_RETURN, kLevel, -18.0, {}}, // the value it has: not delivered again
    {"1k5", kVK_RETURN, kHold, 1500.0, {"begin 3", "ui 3 1500", "end 3"}},
    {"2K", kVK_RETURN, kHold, 2000.0, {"begin 3", "ui 3 2000", "end 3"}},
    {"20000", kVK_RETURN, kHold, 9999.0, {"begin 3", "ui 3 9999", "end 3"}},
    {"nan", kVK_RETURN, kHold, 0.0, {}},
    {"inf", kVK_RETURN, kHold, 0.0, {}},
    {"-inf", kVK_RETURN, kLevel, -18.0, {}},
  };
  for (const Case& c : cases)
  {
    BoxFixture f(c.param);
    f.editor.DoubleClick(f.CX(), f.CY());
    ASSERT_TRUE(f.editor.EntryOpen()) << c.typed;
    // Clears the log so that only what the commit delivers is compared.
    f.dlg.mLog.clear();
    f.editor.Type(c.typed, c.finalKey);
    EXPECT_FALSE(f.editor.EntryOpen()) << c.typed;
    EXPECT_DOUBLE_EQ(f.dlg.Plain(c.param), c.expected) << c.typed;
    EXPECT_EQ(f.dlg.mLog, c.log) << c.typed;
  }
}

TEST(ValueBox, EntryTakesTheDefaultLengthOfSevenCharacters)
{
  BoxFixture f(kHold);
  f.editor.DoubleClick(f.CX(), f.CY());
  f.editor.Type("123456789", 0);
  // Without a set length, the entry keeps the first seven of the nine characters typed.
  EXPECT_EQ(f.editor.G().GetTextEntryControl()->GetEditedText(), "1234567");
}

TEST(ValueBox, PrintsTheValueTextAtHalfAlphaWhileDisabled)
{
  for (bool disabled : {false, true})
  {
    BoxFixture f(kLevel);
    f.box->SetDisabled(disabled);
    f.editor.G().OnRedrawTimer();
    // The white text's red channel is about half its full value when disabled, and near full
    // otherwise.
    const int red = BrightestRed(f.editor.G(), f.box->GetRECT());
    if (disabled)
      EXPECT_NEAR(red, 127, 3);
    else
      EXPECT_GT(red, 250);
  }
}

TEST(ValueBox, TheLabelWidensThePrintedText)
{
  // Ink of the text, in points from the box's left edge: the label adds " dB".
  float inkRight[2] = {};
  for (bool showLabel : {false, true})
  {
    BoxFixture f(kLevel, 0, false, showLabel);
    f.editor.G().OnRedrawTimer();
    for (int x = static_cast<int>(kBoxX); x < static_cast<int>(kBoxX + kBoxW); ++x)
      for (int y = static_cast<int>(kBoxY); y < static_cast<int>(kBoxY + kBoxH); ++y)
        if ((f.editor.G().GetPixel(x, y) & 0xFF0000) != 0) inkRight[showLabel] = static_cast<float>(x);
  }
  // The label's text must reach more than 8 points further right than the bare value.
  EXPECT_GT(inkRight[1], inkRight[0] + 8.f);
}

TEST(ValueBox, ADragOverABoxWithoutExtentChangesNothing)
{
  // A bitmap that could not be loaded gives a box of no size: the travel must not divide by it.
  ValueTestDelegate dlg;
  IBParameterControlQx* box = nullptr;
  ValueTestEditor editor(dlg, [&](IGraphics& g) {
    box = new IBParameterControlQx(10, 10, kGain, g.LoadBitmap("missing.png"), kWhiteText, 4.0, 0, false, false);
    g.AttachControl(box);
  });
  // The control's handlers are called directly, so the box's zero extent is what the drag is
  // measured against.
  box->OnMouseDown(10.f, 10.f, IMouseMod(true));
  box->OnMouseDrag(10.f, 0.f, 0.f, -10.f, IMouseMod(true));
  box->OnMouseUp(10.f, 0.f, IMouseMod(true));
  // 50 is the value kGain starts at in this fixture, so the gesture left it untouched.
  EXPECT_DOUBLE_EQ(dlg.Plain(kGain), 50.0);
}

// The steps count from the value rounded to the step: 50.4 goes up one unit to 51. With Control
// the step is two units (52 to 54), and the range still caps the result: 99.6 ends at 100, and -1
// on kLevel ends at 0.
TEST(ValueBox, PlainWheelStepsMoveWholeUnitsFromTheRoundedValue)
{
  // The plain-unit wheel, which a derived box switches on.
  struct PlainStepBox : IBParameterControlQx
  {
    using IBParameterControlQx::IBParameterControlQx;
    void UsePlainSteps() { mPlainWheelSteps = true; }
  };
  struct Case
  {
    int param;
    double start;
    IMouseMod mod;
    float delta;
    double expected;
  };
  const Case cases[] = {
    {kGain, 50.4, Mod(false, false), 1.f, 51.0},
    {kGain, 50.44, Mod(true, false), -2.f, 50.3},
    {kGain, 52.0, Mod(false, true), 1.f, 54.0},
    {kGain, 99.6, Mod(false, false), 1.f, 100.0},
    {kLevel, -1.0, Mod(false, true), 1.f, 0.0},
  };
  for (const Case& c : cases)
  {
    ValueTestDelegate dlg;
    PlainStepBox* box = nullptr;
    ValueTestEditor editor(dlg, [&](IGraphics& g) {
      box = new PlainStepBox(20, 20, c.param, g.LoadBitmap("box.png"), kWhiteText, 4.0, 0, false, false);
      box->UsePlainSteps();
      g.AttachControl(box);
    });
    dlg.SetPlain(c.param, c.start);
    editor.G().OnMouseWheel(30.f, 30.f, c.mod, c.delta);
    EXPECT_NEAR(dlg.Plain(c.param), c.expected, 1e-9) << c.start;
  }
}
