// Passive bitmaps, needles, switches, push buttons, hidden areas and the update icon.

#include <gtest/gtest.h>

#include <cmath>

#include "ControlTestSupport.h"
#include "controls/IBBitmapControlQx.h"
#include "controls/IBBitmapControlRotateQx.h"
#include "controls/IBPushControlHiddenQx.h"
#include "controls/IBPushControlQx.h"
#include "controls/IBSwitchControlQx.h"
#include "controls/IBUpdateControlQx.h"
#include "controls/IVClickControlHiddenQx.h"
#include "controls/IVParameterControlHiddenQx.h"

using namespace qxtest;

namespace
{
// Four colours, one per frame in this order. A pixel's colour read back therefore names the frame
// that was drawn. Switch tests take a prefix of two or three of them.
const std::vector<uint32_t> kFourFrames{kRed, kGreen, kBlue, kWhite};

// A switch with the hover fill a derived control may turn on.
class HoverFillSwitch : public IBSwitchControlQx
{
public:
  // Sets mHoverFill in the body, after the base constructor has run, so the test's value holds
  // whatever the base left there.
  HoverFillSwitch(int x, int y, const IBitmap& bitmap, int paramIdx, bool hoverFill)
    : IBSwitchControlQx(x, y, bitmap, paramIdx)
  {
    mHoverFill = hoverFill;
  }
};
} // namespace

// A strip of three frames, laid side by side or one above the other, gives every control a
// rectangle of one frame at its x and y. For example, 12 x 8 frames side by side make a 36 x 8
// file, and the picture at (10, 20) covers (10, 20) to (22, 28).
TEST(BitmapControl, RectangleIsOneFrameAtThePositionWhicheverWayTheFramesLie)
{
  struct Case
  {
    bool horizontal;
    int fw, fh;
  };
  for (const Case& c : {Case{true, 12, 8}, Case{false, 12, 8}, Case{true, 7, 30}, Case{false, 7, 30}})
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    res.WriteStrip("strip.png", c.fw, c.fh, {kRed, kGreen, kBlue}, c.horizontal);
    IBBitmapControlQx* bitmap = nullptr;
    IBSwitchControlQx* toggle = nullptr;
    IBUpdateControlQx* update = nullptr;
    TestEditor ed(dlg, res, 200, 100, [&](IGraphics& g) {
      // The third argument says the frames lie side by side; the frame size must come out the same
      // either way.
      const IBitmap bmp = g.LoadBitmap("strip.png", 3, c.horizontal);
      bitmap = static_cast<IBBitmapControlQx*>(g.AttachControl(new IBBitmapControlQx(10, 20, bmp)));
      toggle = static_cast<IBSwitchControlQx*>(g.AttachControl(new IBSwitchControlQx(50, 20, bmp, kParamThree)));
      // A negative command index still gives the update icon a rectangle of one frame.
      update = static_cast<IBUpdateControlQx*>(g.AttachControl(new IBUpdateControlQx(90, 20, bmp, -1)));
    });
    const float w = static_cast<float>(c.fw), h = static_cast<float>(c.fh);
    EXPECT_EQ(bitmap->GetRECT(), IRECT(10, 20, 10 + w, 20 + h)) << c.horizontal << " " << c.fw;
    // The switch is checked through its target rectangle, the area it is hit in.
    EXPECT_EQ(toggle->GetTargetRECT(), IRECT(50, 20, 50 + w, 20 + h));
    EXPECT_EQ(update->GetRECT(), IRECT(90, 20, 90 + w, 20 + h));
  }
}

TEST(BitmapControl, DrawsTheFrameThatShowsItsValue)
{
  struct Case
  {
    double value;
    uint32_t colour;
  };
  // Frame 1 + int(3 * value + 0.5), kept within the four frames.
  const Case cases[] = {{0.0, kRed},    {0.16, kRed},   {0.17, kGreen}, {0.5, kBlue}, {0.83, kBlue},
                        {0.84, kWhite}, {1.0, kWhite},  {-0.5, kRed},   {1.7, kWhite}};
  ControlTestDelegate dlg;
  TestBitmaps res;
  res.WriteStrip("leds.png", 10, 10, kFourFrames, false);
  IBBitmapControlQx* led = nullptr;
  TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
    led = static_cast<IBBitmapControlQx*>(g.AttachControl(new IBBitmapControlQx(30, 40, g.LoadBitmap("leds.png", 4))));
  });
  for (const Case& c : cases)
  {
    // As the display sets them: a value, then a redraw without delivery.
    led->SetValue(c.value);
    ed.G().SetAllControlsDirty();
    ed.Tick();
    // (35, 45) is the middle of the 10 x 10 picture placed at (30, 40).
    EXPECT_EQ(Rgb(ed.G().GetPixelAtPoint(35, 45)), Rgb(c.colour)) << c.value;
  }
}

// Every kind of mouse event on a passive control must be swallowed. It may reach neither the bound
// switch below nor the control's own value.
TEST(BitmapControl, PassivePicturesSwallowEveryMouseEvent)
{
  // A bound switch lies under each picture: nothing may reach it or reset anything.
  enum EKind
  {
    kPicture,
    kNeedle,
    kUpdateIcon
  };
  for (EKind kind : {kPicture, kNeedle, kUpdateIcon})
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    res.WriteStrip("two.png", 20, 20, {kRed, kGreen}, false);
    IControl* top = nullptr;
    TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
      const IBitmap bmp = g.LoadBitmap("two.png", 2);
      g.AttachControl(new IBSwitchControlQx(10, 10, bmp, kParamButton));
      // The passive control is attached after the switch, so it lies above it at the same spot and
      // is hit first.
      if (kind == kPicture) top = new IBBitmapControlQx(10, 10, bmp);
      if (kind == kNeedle) top = new IBBitmapControlRotateQx(10, 10, bmp);
      if (kind == kUpdateIcon) top = new IBUpdateControlQx(10, 10, bmp, -1);
      g.AttachControl(top);
    });
    // A value away from 0 and 1, so that a reset to a default or a toggle by any of the events
    // below would show.
    top->SetValue(0.75);
    const IRECT r = top->GetRECT();
    ed.Click(r, IMouseMod(false, true));
    ed.DoubleClick(r);
    ed.Press(r);
    ed.G().OnMouseDrag(r.MW() + 5, r.MH() + 5, 5, 5, IMouseMod(true));
    ed.Release(r);
    ed.G().OnMouseWheel(r.MW(), r.MH(), IMouseMod(), 1.f);
    // Any delivery at all would mean an event reached the switch underneath.
    EXPECT_TRUE(dlg.Deliveries().empty()) << kind;
    EXPECT_FALSE(ed.G().IsPopupMenuOpen());
    EXPECT_DOUBLE_EQ(top->GetValue(), 0.75) << kind;
  }
}

// The value is kept within 0 to 1 and turns the needle linearly from -45 to 45 degrees, clockwise
// from straight up. For example, 0.25 gives -45 + 0.25 * 90 = -22.5.
TEST(BitmapControl, NeedleTurnsWithTheValueBetweenItsEndAngles)
{
  struct Case
  {
    double value;
    double degrees;
  };
  const Case cases[] = {{-0.2, -45.0}, {0.0, -45.0}, {0.25, -22.5}, {0.5, 0.0}, {1.0, 45.0}, {1.3, 45.0}};
  ControlTestDelegate dlg;
  TestBitmaps res;
  // A white bar from the centre of a 41 x 41 picture straight up; the rest transparent.
  res.WritePNG("needle.png", 41, 41, [](int x, int y) { return x >= 18 && x <= 22 && y <= 20 ? kWhite : kClear; });
  IBBitmapControlRotateQx* needle = nullptr;
  TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
    g.AttachPanelBackground(COLOR_BLACK);
    needle = static_cast<IBBitmapControlRotateQx*>(g.AttachControl(new IBBitmapControlRotateQx(10, 10, g.LoadBitmap("needle.png"))));
  });
  // The picture at (10, 10) is 41 pixels wide, so its centre is 10 + 20.5 = 30.5. A radius of 16
  // stays within the 20-pixel bar.
  const float cx = 30.5f, cy = 30.5f, r = 16.f;
  // Samples the point r from the centre at the given angle clockwise from up. The cosine is
  // subtracted because y grows downward. On the black panel, any non-zero colour is the needle.
  auto litAt = [&](double degrees) {
    const double a = degrees * M_PI / 180.0;
    return Rgb(ed.G().GetPixelAtPoint(cx + r * static_cast<float>(std::sin(a)), cy - r * static_cast<float>(std::cos(a)))) != 0;
  };
  for (const Case& c : cases)
  {
    needle->SetValue(c.value);
    ed.G().SetAllControlsDirty();
    ed.Tick();
    EXPECT_TRUE(litAt(c.degrees)) << c.value;
    // Clockwise: a needle left of the middle is not drawn on the right, and the other way.
    if (c.degrees != 0.0)
    {
      EXPECT_FALSE(litAt(-c.degrees)) << c.value;
    }
    // Twenty degrees on, nothing is drawn, so the bar sits at this angle and is not merely turned
    // somewhere near it.
    EXPECT_FALSE(litAt(c.degrees + 20.0)) << c.value;
  }
}

// Each click moves to the next frame and delivers state / (frames - 1), wrapping after the last.
// With three frames this gives 0.5, 1, 0, then 0.5 again; with two it toggles 1 and 0.
TEST(SwitchControl, EachPressStepsToTheNextStateAndWraps)
{
  struct Case
  {
    int frames;
    int paramIdx;
    std::vector<std::string> deliveries;
  };
  const Case cases[] = {
    {3, kParamThree, {"ui 2 0.5000", "ui 2 1.0000", "ui 2 0.0000", "ui 2 0.5000"}},
    {2, kParamButton, {"ui 1 1.0000", "ui 1 0.0000", "ui 1 1.0000", "ui 1 0.0000"}},
  };
  for (const Case& c : cases)
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    // Takes the first two or three colours of kFourFrames, one per frame.
    res.WriteStrip("sw.png", 10, 10, std::vector<uint32_t>(kFourFrames.begin(), kFourFrames.begin() + c.frames), false);
    IBSwitchControlQx* sw = nullptr;
    TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
      sw = static_cast<IBSwitchControlQx*>(g.AttachControl(new IBSwitchControlQx(0, 0, g.LoadBitmap("sw.png", c.frames), c.paramIdx)));
    });
    // Any button, with or without modifiers.
    const IMouseMod mods[] = {IMouseMod(true), IMouseMod(false, true), IMouseMod(true, false, true, true), IMouseMod(true)};
    std::vector<uint32_t> shown;
    for (const IMouseMod& m : mods)
    {
      ed.Click(sw->GetRECT(), m);
      ed.Tick();
      shown.push_back(Rgb(ed.G().GetPixelAtPoint(5, 5)));
    }
    std::vector<std::string> ui;
    // Only the "ui" deliveries are compared; other entries in the log are left out.
    for (const std::string& e : dlg.Deliveries())
      if (e.rfind("ui", 0) == 0) ui.push_back(e);
    EXPECT_EQ(ui, c.deliveries) << c.frames;
    // The first click leaves frame 1 (red) for frame 2, so green shows after it.
    EXPECT_EQ(shown[0], Rgb(kGreen)) << c.frames;
    EXPECT_FALSE(ed.G().IsPopupMenuOpen());
  }
}

// Entering and leaving the switch both mark it for redraw and deliver nothing. The fill behind the
// clear frames appears only when mHoverFill is on.
TEST(SwitchControl, HoverIsRedrawnWithoutDeliveryAndFillsOnlyWhenTurnedOn)
{
  for (bool hoverFill : {false, true})
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    // Transparent frames, so that a fill behind them shows.
    res.WriteStrip("glass.png", 20, 20, {kClear, kClear}, false);
    HoverFillSwitch* sw = nullptr;
    TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
      g.AttachPanelBackground(COLOR_BLACK);
      g.EnableMouseOver(true);
      sw = static_cast<HoverFillSwitch*>(g.AttachControl(new HoverFillSwitch(20, 20, g.LoadBitmap("glass.png", 2), kParamButton, hoverFill)));
    });
    ed.G().OnMouseOver(30, 30, IMouseMod());
    EXPECT_TRUE(sw->IsDirty());
    ed.Tick();
    const uint32_t hovered = Rgb(ed.G().GetPixelAtPoint(30, 30));
    // (90, 90) lies outside the switch's 20..40 square, so the hover ends and the black panel
    // shows again.
    ed.G().OnMouseOver(90, 90, IMouseMod());
    EXPECT_TRUE(sw->IsDirty());
    ed.Tick();
    EXPECT_EQ(Rgb(ed.G().GetPixelAtPoint(30, 30)), 0u);
    // White at alpha 16 over black.
    EXPECT_NEAR(Red(hovered), hoverFill ? 16 : 0, 1) << hoverFill;
    EXPECT_TRUE(dlg.Deliveries().empty());
  }
}

// Pressing delivers 1 and releasing delivers 0, each followed by a "change" entry, for every
// button and modifier. The hidden push control draws nothing, so its pressed pixel stays 0; the
// bitmap one shows frame 2 while held and frame 1 after release.
TEST(PushControl, PressDeliversOneAndReleaseZeroWithAnyButton)
{
  for (bool hidden : {false, true})
  {
    for (const IMouseMod& mod : {IMouseMod(true), IMouseMod(false, true), IMouseMod(true, false, false, true, true)})
    {
      ControlTestDelegate dlg;
      TestBitmaps res;
      res.WriteStrip("push.png", 16, 16, {kRed, kGreen}, false);
      IControl* push = nullptr;
      TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
        if (hidden)
          push = new IBPushControlHiddenQx(IRECT(0, 0, 16, 16), kParamButton);
        else
          push = new IBPushControlQx(0, 0, g.LoadBitmap("push.png", 2), kParamButton);
        g.AttachControl(push);
      });
      ed.Press(push->GetRECT(), mod);
      ed.Tick();
      const uint32_t pressed = Rgb(ed.G().GetPixelAtPoint(8, 8));
      EXPECT_EQ(dlg.Deliveries(), (std::vector<std::string>{"ui 1 1.0000", "change 1 3"})) << hidden;
      // Clearing the log between press and release lets each step be compared on its own.
      dlg.mLog.clear();
      ed.Release(push->GetRECT(), mod);
      ed.Tick();
      EXPECT_EQ(dlg.Deliveries(), (std::vector<std::string>{"ui 1 0.0000", "change 1 3"})) << hidden;
      EXPECT_FALSE(ed.G().IsPopupMenuOpen());
      if (hidden)
      {
        EXPECT_EQ(pressed, 0u);
      }
      else
      {
        EXPECT_EQ(pressed, Rgb(kGreen));
        EXPECT_EQ(Rgb(ed.G().GetPixelAtPoint(8, 8)), Rgb(kRed));
      }
    }
  }
}

// A double click gives press, release, then only the release of its second press. The wheel adds
// nothing to these six entries.
TEST(PushControl, DragWheelAndTheSecondPressOfADoubleClickDeliverNothing)
{
  ControlTestDelegate dlg;
  TestBitmaps res;
  res.WriteStrip("push.png", 16, 16, {kRed, kGreen}, false);
  IBPushControlQx* push = nullptr;
  TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
    push = static_cast<IBPushControlQx*>(g.AttachControl(new IBPushControlQx(0, 0, g.LoadBitmap("push.png", 2), kParamButton)));
  });
  ed.DoubleClick(push->GetRECT());
  ed.G().OnMouseWheel(8, 8, IMouseMod(), -2.f);
  // Press, release, then only the release of the second press.
  EXPECT_EQ(dlg.Deliveries(), (std::vector<std::string>{"ui 1 1.0000", "change 1 3", "ui 1 0.0000", "change 1 3",
                                                        "ui 1 0.0000", "change 1 3"}));
  dlg.mLog.clear();
  ed.Press(push->GetRECT());
  // A drag out of the 16 x 16 control after a press adds no delivery; no release follows here, so
  // no 0 is sent.
  ed.G().OnMouseDrag(30, 30, 22, 22, IMouseMod(true));
  EXPECT_EQ(dlg.Deliveries(), (std::vector<std::string>{"ui 1 1.0000", "change 1 3"}));
}

TEST(ClickControlHidden, PressSendsItsCommandUnlessTheIndexIsNegative)
{
  struct Case
  {
    int command;
    IMouseMod mod;
    std::vector<std::string> sent;
  };
  // Command 0 is still sent, while any negative index sends nothing; the button and modifiers make
  // no difference.
  const Case cases[] = {
    {32, IMouseMod(true), {"change 32 3"}},
    {32, IMouseMod(false, true), {"change 32 3"}},
    {0, IMouseMod(true, false, true), {"change 0 3"}},
    {-1, IMouseMod(true), {}},
    {-7, IMouseMod(true), {}},
  };
  for (const Case& c : cases)
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    IVClickControlHiddenQx* area = nullptr;
    TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
      area = static_cast<IVClickControlHiddenQx*>(g.AttachControl(new IVClickControlHiddenQx(IRECT(10, 10, 50, 50), c.command)));
    });
    ed.Click(area->GetRECT(), c.mod);
    EXPECT_EQ(dlg.Deliveries(), c.sent) << c.command;
    EXPECT_FALSE(ed.G().IsPopupMenuOpen());
  }
}

TEST(ParameterControlHidden, FollowsItsParameterAndIsNeverHit)
{
  ControlTestDelegate dlg;
  TestBitmaps res;
  IVParameterControlHiddenQx* holder = nullptr;
  TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
    holder = static_cast<IVParameterControlHiddenQx*>(g.AttachControl(new IVParameterControlHiddenQx(kParamOffset)));
  });
  // The value read is the normalised one: the test's parameter starts at a third of its range, and
  // 5.0 sent from the delegate reads as 1.0.
  EXPECT_DOUBLE_EQ(holder->GetValue(), 1.0 / 3.0);
  dlg.SendParameterValueFromDelegate(kParamOffset, 5.0, false);
  EXPECT_DOUBLE_EQ(holder->GetValue(), 1.0);
  // The control has no area that takes the mouse, so even a click at its point is lost.
  EXPECT_EQ(ed.G().GetMouseControl(0, 0), nullptr);
  ed.Click(IRECT(0, 0, 0, 0), IMouseMod(false, true));
  EXPECT_TRUE(dlg.Deliveries().empty());
}

TEST(UpdateControl, ShowsAvailabilityByFrameAndTooltip)
{
  struct Case
  {
    double value;
    uint32_t colour;
    const char* tooltip;
  };
  // Any value above 0, here 0.5 and 1.0, shows frame 2 and the "available" tooltip. The final 0
  // checks that both return to frame 1 and the first tooltip.
  const Case cases[] = {{0.0, kRed, "Click to check for updates"},
                        {0.5, kGreen, "Update available"},
                        {1.0, kGreen, "Update available"},
                        {0.0, kRed, "Click to check for updates"}};
  ControlTestDelegate dlg;
  TestBitmaps res;
  res.WriteStrip("iconupdateavailable.png", 12, 12, {kRed, kGreen}, false);
  IBUpdateControlQx* icon = nullptr;
  TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
    icon = static_cast<IBUpdateControlQx*>(g.AttachControl(new IBUpdateControlQx(2, 6, g.LoadBitmap("iconupdateavailable.png", 2), 31)));
  });
  // 12 x 12 frames at (2, 6); (8, 12) is their middle.
  EXPECT_EQ(icon->GetRECT(), IRECT(2, 6, 14, 18));
  EXPECT_STREQ(icon->GetTooltip(), "Click to check for updates");
  for (const Case& c : cases)
  {
    icon->SetValue(c.value);
    // Marks the icon so the next Tick redraws it with the new value.
    icon->SetDirty(false);
    ed.Tick();
    EXPECT_EQ(Rgb(ed.G().GetPixelAtPoint(8, 12)), Rgb(c.colour)) << c.value;
    EXPECT_STREQ(icon->GetTooltip(), c.tooltip) << c.value;
  }
}

// One click and one double click both send the command exactly once. A negative index sends
// nothing in either case.
TEST(UpdateControl, EachPressAndADoubleClickSendTheCommandOnce)
{
  struct Case
  {
    int command;
    bool doubleClick;
    std::vector<std::string> sent;
  };
  const Case cases[] = {{31, false, {"change 31 3"}}, {31, true, {"change 31 3"}}, {-1, false, {}}, {-1, true, {}}};
  for (const Case& c : cases)
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    res.WriteStrip("icon.png", 12, 12, {kRed, kGreen}, false);
    IBUpdateControlQx* icon = nullptr;
    TestEditor ed(dlg, res, 100, 100, [&](IGraphics& g) {
      icon = static_cast<IBUpdateControlQx*>(g.AttachControl(new IBUpdateControlQx(2, 6, g.LoadBitmap("icon.png", 2), c.command)));
    });
    if (c.doubleClick)
      ed.DoubleClick(icon->GetRECT(), IMouseMod(false, true));
    else
      ed.Click(icon->GetRECT(), IMouseMod(false, true));
    EXPECT_EQ(dlg.Deliveries(), c.sent) << c.command << " " << c.doubleClick;
  }
}
