// The popup-menu button: the menu of display texts, choosing, the wheel, hidden and hover drawing.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/IBPopupMenuQx.h"
#include "framework/graphics/IPopupMenuControl.h"

using namespace qxtest;

namespace
{
struct MenuButtonFixture
{
  explicit MenuButtonFixture(int param = kParamMode, bool wheel = true, bool hidden = false, bool hoverFrames = false)
    : paramIdx(param)
  {
    res.WriteStrip("menu.png", 20, 10, {kRed, kGreen}, false);
    res.WriteStrip("menu@2x.png", 40, 20, {kBlue, kWhite}, false);
    editor = std::make_unique<TestEditor>(dlg, res, 200, 200, [&, wheel, hidden, hoverFrames](IGraphics& g) {
      g.AttachPanelBackground(COLOR_BLACK);
      g.EnableMouseOver(true);
      button = static_cast<IBPopupMenuQx*>(g.AttachControl(new IBPopupMenuQx(
        10, 10, paramIdx, g.LoadBitmap("menu.png", 2, false, 1), wheel, [this](IControl*) { ++actions; }, hidden,
        hoverFrames)));
    });
  }
  IPopupMenu* OpenMenu() const { return editor->G().GetPopupMenuControl() ? editor->G().GetPopupMenuControl()->GetMenu() : nullptr; }
  void Choose(int item) const
  {
    IPopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    IPopupMenuControl& shown = *editor->G().GetPopupMenuControl();
    // The menu is a little taller than this small editor: the wheel brings the last items up.
    for (int notch = 0; notch < 10 && shown.GetItemRECT(*menu, item).Empty(); ++notch)
      editor->G().OnMouseWheel(shown.GetRECT().MW(), shown.GetRECT().MH(), IMouseMod(), -1.f);
    editor->Click(shown.GetItemRECT(*menu, item));
  }
  void Wheel(float delta) const { editor->G().OnMouseWheel(20, 15, IMouseMod(), delta); }
  double Value() const { return dlg.mParams[static_cast<size_t>(paramIdx)]->Value(); }
  uint32_t Shown() const { return Rgb(editor->G().GetPixelAtPoint(20, 15)); }

  int paramIdx;
  ControlTestDelegate dlg;
  TestBitmaps res;
  IBPopupMenuQx* button = nullptr;
  int actions = 0;
  std::unique_ptr<TestEditor> editor;
};
} // namespace

TEST(PopupMenuButton, AnyPressOpensTheDisplayTextsWithTheCurrentEntryChecked)
{
  for (const IMouseMod& mod : {IMouseMod(true), IMouseMod(false, true), IMouseMod(true, false, true, true, true)})
  {
    MenuButtonFixture f;
    f.editor->Click(f.button->GetRECT(), mod);
    IPopupMenu* menu = f.OpenMenu();
    ASSERT_TRUE(f.editor->G().IsPopupMenuOpen());
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->GetRootTitle(), "Mode");
    ASSERT_EQ(menu->NItems(), 8);
    for (int i = 0; i < 8; ++i)
    {
      EXPECT_EQ(std::string(menu->GetItemText(i)), "M" + std::to_string(i));
      EXPECT_EQ(menu->GetItem(i)->GetChecked(), i == 5) << i;
    }
    EXPECT_TRUE(f.dlg.Deliveries().empty());
  }
}

TEST(PopupMenuButton, ChoosingDeliversANewEntryOnlyAndDismissingChangesNothing)
{
  struct Case
  {
    int item; // -1: dismissed by a press outside the menu
    double value;
    std::vector<std::string> deliveries;
  };
  const Case cases[] = {
    {2, 2.0, {"ui 0 0.2857", "change 0 3"}},
    {7, 7.0, {"ui 0 1.0000", "change 0 3"}},
    {5, 5.0, {}},
    {-1, 5.0, {}},
  };
  for (const Case& c : cases)
  {
    MenuButtonFixture f;
    f.editor->Click(f.button->GetRECT());
    if (c.item >= 0)
      f.Choose(c.item);
    else
      f.editor->Click(IRECT(190, 190, 199, 199));
    EXPECT_FALSE(f.editor->G().IsPopupMenuOpen());
    EXPECT_DOUBLE_EQ(f.Value(), c.value) << c.item;
    EXPECT_EQ(f.dlg.Deliveries(), c.deliveries) << c.item;
    EXPECT_EQ(f.actions, c.deliveries.empty() ? 0 : 1) << c.item;
  }
}

TEST(PopupMenuButton, ADoubleClickOpensTheMenuAgainAndNeverResetsToTheDefault)
{
  MenuButtonFixture f;
  f.editor->Click(f.button->GetRECT());
  f.Choose(1);
  f.dlg.mLog.clear();
  f.editor->DoubleClick(f.button->GetRECT());
  EXPECT_TRUE(f.editor->G().IsPopupMenuOpen());
  EXPECT_DOUBLE_EQ(f.Value(), 1.0);
  EXPECT_TRUE(f.dlg.Deliveries().empty());
}

TEST(PopupMenuButton, WheelNotchUpSelectsThePreviousEntryAndStopsAtTheEnds)
{
  struct Case
  {
    double start;
    float delta;
    double entry;
  };
  const Case cases[] = {
    {5, 1.f, 4},   {5, -1.f, 6}, {0, 1.f, 0},   {7, -1.f, 7},  {5, 3.f, 2},
    {5, -5.f, 7},  {5, 0.4f, 5}, {5, -0.9f, 5}, {5, 1.9f, 4},
  };
  for (const Case& c : cases)
  {
    MenuButtonFixture f;
    f.dlg.SendParameterValueFromDelegate(kParamMode, c.start, false);
    f.dlg.mParams[kParamMode]->Set(c.start);
    f.Wheel(c.delta);
    EXPECT_DOUBLE_EQ(f.Value(), c.entry) << c.start << " " << c.delta;
    // Delivered also when the entry stays, as one edit for the host.
    EXPECT_EQ(f.dlg.mLog.front(), "begin 0");
    EXPECT_EQ(f.dlg.mLog.back(), "end 0");
    EXPECT_EQ(f.dlg.Deliveries().size(), 2u) << c.start << " " << c.delta;
    EXPECT_FALSE(f.editor->G().IsPopupMenuOpen());
  }
}

TEST(PopupMenuButton, WheelStepsEntriesOfARangeThatDoesNotStartAtZero)
{
  struct Case
  {
    int paramIdx;
    float delta;
    double value;
  };
  // A range that starts above 0 (at 3 of 2..5).
  const Case cases[] = {{kParamOffset, -1.f, 4.0}, {kParamOffset, 1.f, 2.0}, {kParamOffset, 4.f, 2.0},
                        {kParamOffset, -4.f, 5.0}, {kParamThree, -1.f, 1.0}, {kParamThree, -9.f, 2.0}};
  for (const Case& c : cases)
  {
    MenuButtonFixture f(c.paramIdx);
    f.Wheel(c.delta);
    EXPECT_DOUBLE_EQ(f.Value(), c.value) << c.paramIdx << " " << c.delta;
  }
}

TEST(PopupMenuButton, WheelDoesNothingWhenNotEnabled)
{
  MenuButtonFixture f(kParamMode, false);
  f.Wheel(1.f);
  EXPECT_DOUBLE_EQ(f.Value(), 5.0);
  EXPECT_TRUE(f.dlg.Deliveries().empty());
}

TEST(PopupMenuButton, DrawsTheValueFrameTheHoverFrameOrNothingWhenHidden)
{
  struct Case
  {
    bool hidden;
    bool hoverFrames;
    uint32_t away; // pointer elsewhere
    uint32_t over; // pointer over the button
  };
  // "Mode" at 5 of 0..7 shows frame 2 (green) of the two-frame bitmap.
  const Case cases[] = {{false, false, Rgb(kGreen), Rgb(kGreen)},
                        {false, true, Rgb(kRed), Rgb(kGreen)},
                        {true, false, 0u, 0u},
                        {true, true, 0u, 0u}};
  for (const Case& c : cases)
  {
    MenuButtonFixture f(kParamMode, true, c.hidden, c.hoverFrames);
    f.editor->G().SetAllControlsDirty();
    f.editor->Tick();
    EXPECT_EQ(f.Shown(), c.away) << c.hidden << c.hoverFrames;
    f.editor->G().OnMouseOver(20, 15, IMouseMod());
    f.editor->Tick();
    EXPECT_EQ(f.Shown(), c.over) << c.hidden << c.hoverFrames;
    f.editor->G().OnMouseOver(150, 150, IMouseMod());
    f.editor->Tick();
    EXPECT_EQ(f.Shown(), c.away) << c.hidden << c.hoverFrames;
    // Hidden or not, a press opens the menu.
    f.editor->Click(f.button->GetRECT());
    EXPECT_TRUE(f.editor->G().IsPopupMenuOpen());
  }
}

TEST(PopupMenuButton, ANewScreenScaleLoadsTheBitmapForIt)
{
  MenuButtonFixture f;
  EXPECT_EQ(f.button->GetBitmap().GetScale(), 1);
  f.editor->G().SetScreenScale(2.f);
  EXPECT_EQ(f.button->GetBitmap().GetScale(), 2);
  EXPECT_EQ(f.button->GetRECT(), IRECT(10, 10, 30, 20));
}
