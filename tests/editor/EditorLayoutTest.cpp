/*
 * Checks the control list the editor layout builds: a panel, four hidden parameter controls, five
 * themes of 47 controls each, and then the common controls, which come from a builder that records
 * each call. The fixture first writes one-grey strip images whose frame width depends on the theme
 * and whose height depends on the file. That way each bitmap control's rectangle shows which image
 * it was given. The kRoles table drives the checks of every theme control's position, class,
 * parameter and rectangle. Other tests cover the window size for each layout and scale, the
 * readout styling, a failed open without a drawing context, reopening, repeated layout and
 * tooltips.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "EditorPixels.h"
#include "EditorTestFixture.h"
#include "GraphicsTestSupport.h"
#include "controls/IBBitmapControlQx.h"
#include "controls/IBBitmapControlRotateQx.h"
#include "controls/IBCornerResizerControlQx.h"
#include "controls/IBKnobMultiControlQx.h"
#include "controls/IBPopupMenuQx.h"
#include "controls/IBPushControlHiddenQx.h"
#include "controls/IBPushControlQx.h"
#include "controls/IBSwitchControlQx.h"
#include "controls/IVClickControlHiddenQx.h"
#include "controls/IVParameterControlHiddenQx.h"
#include "controls/IVTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/EditorLayout.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPanelControl.h"
#include "framework/platform/IGraphicsNoContext.h"

namespace
{
// Position 0 is the panel and positions 1 to 4 are the hidden parameter controls, so the first
// theme starts at 5.
constexpr int kFirstThemePosition = 5;
// One position per entry of kRoles, whose ordinals run from 0 to 46.
constexpr int kControlsPerTheme = 47;
constexpr int kFirstCommonPosition = 240;

// The theme bitmaps the panels load: two-digit theme number in the name, frames stacked.
// Each test bitmap is (6 + theme) points wide and (2 + its row here) high per frame, so a
// control's rectangle tells which file, which theme and which frame count it was built from.
struct BitmapFile
{
  const char* pattern;
  int frames;
};
// Each enumerator is an index into kBitmapFiles, so the two lists must keep the same order;
// kNoBitmap marks roles built without an image.
enum BitmapId
{
  kTaDouble, kTaSingle, kBg, kBgPpm, kBgPpmEbu, kBgVu, kPeakLed, kCurrent, kMax, kMeterModeBmp, kNeedleGhost,
  kNeedle, kFrame, kFrameAdd, kProcMode, kProcMode1, kOnOff, kRedNeedleModeBmp, kPreGain, kLinkGain, kGainMatchBmp,
  kThemesBmp, kLayoutBmp, kNoBitmap = -1
};
const BitmapFile kBitmapFiles[] = {
  {"tadouble%02d.png", 1}, {"tasingle%02d.png", 1}, {"bg%02d.png", 1}, {"bgppm%02d.png", 1},
  {"bgppmebu%02d.png", 1}, {"bgvu%02d.png", 1}, {"peakled%02d.png", 51}, {"current%02d.png", 1},
  {"max%02d.png", 1}, {"metermode%02d.png", 8}, {"needleghost%02d.png", 1}, {"needle%02d.png", 1},
  {"frame%02d.png", 1}, {"frame%02d_add.png", 1}, {"processingmode%02d.png", 5}, {"processingmode%02d1.png", 2},
  {"onoff%02d.png", 2}, {"redneedlemode%02d.png", 3}, {"pregain%02d.png", 31}, {"linkgain%02d.png", 2},
  {"gainmatch%02d.png", 2}, {"themes.png", 5}, {"layout.png", 2},
};

// Theme numbers start at 0 in the code, but the file names count from 01: theme 0 with
// "bg%02d.png" gives "bg01.png".
std::string FileName(int id, int theme)
{
  char name[64];
  // The shared patterns have no conversion, so snprintf ignores the extra theme argument and
  // returns the name unchanged.
  std::snprintf(name, sizeof(name), kBitmapFiles[id].pattern, theme + 1);
  return name;
}
// The shared bitmaps carry no theme digits and are drawn for theme 0's width.
bool Shared(int id) { return id == kThemesBmp || id == kLayoutBmp; }
// A theme's frame width is 6 + theme points, so it tells the themes apart; for example, "bg04.png"
// (theme 3) is 9 points wide.
float FrameW(int id, int theme) { return static_cast<float>(6 + (Shared(id) ? 0 : theme)); }
// The height is 2 + the BitmapId, so it tells the files apart; for example, kPeakLed (6) frames
// are 8 points high, whatever the theme.
float FrameH(int id) { return static_cast<float>(2 + id); }

// Every role of a theme: attachment ordinal, class, bitmap, place (top-left of a bitmap
// control, else the rectangle), the shift of the Deluxe face and the bound parameter.
struct Role
{
  EThemeSlot slot;
  int ordinal;
  // This is compared with typeid of the built control, so only the exact class matches and a
  // subclass fails.
  const std::type_info& type;
  int bitmap;
  // Bitmap roles give only the top-left corner here, and ExpectedRect adds the frame size; the
  // other roles give their whole rectangle.
  IRECT place;
  // This shift is added only for theme 4, the Deluxe face.
  float deluxeDx, deluxeDy;
  // -1 means the control is not bound to any parameter.
  int param;
};
const std::type_info& kBitmapT = typeid(IBBitmapControlQx);
const std::type_info& kRotateT = typeid(IBBitmapControlRotateQx);
const std::type_info& kSwitchT = typeid(IBSwitchControlQx);
const std::type_info& kPushT = typeid(IBPushControlQx);
const std::type_info& kPushHiddenT = typeid(IBPushControlHiddenQx);
const std::type_info& kClickT = typeid(IVClickControlHiddenQx);
const std::type_info& kPopupT = typeid(IBPopupMenuQx);
const std::type_info& kKnobT = typeid(IBKnobMultiControlQx);
const std::type_info& kTextT = typeid(IVTextControlQx);
// A zero-size rectangle that holds only a corner; ExpectedRect widens it for bitmap roles.
IRECT At(float x, float y) { return IRECT(x, y, x, y); }

// Entries are in ordinal order, and each slot's ordinal is its offset within the theme's block of
// positions.
const Role kRoles[] = {
  {kSlotTopBarDual, 0, kBitmapT, kTaDouble, At(0, 0), 0, 0, -1},
  {kSlotTopBarSingle, 1, kBitmapT, kTaSingle, At(0, 0), 0, 0, -1},
  {kSlotBackgroundA, 2, kBitmapT, kBg, At(0, 36), 0, 0, -1},
  {kSlotBackgroundB, 3, kBitmapT, kBg, At(472, 36), 0, 0, -1},
  {kSlotPpmBackgroundA, 4, kBitmapT, kBgPpm, At(0, 36), 0, 0, -1},
  {kSlotPpmBackgroundB, 5, kBitmapT, kBgPpm, At(472, 36), 0, 0, -1},
  {kSlotEbuPpmBackgroundA, 6, kBitmapT, kBgPpmEbu, At(0, 36), 0, 0, -1},
  {kSlotEbuPpmBackgroundB, 7, kBitmapT, kBgPpmEbu, At(472, 36), 0, 0, -1},
  {kSlotVuScaleA, 8, kBitmapT, kBgVu, At(73, 112), 0, 0, -1},
  {kSlotVuScaleB, 9, kBitmapT, kBgVu, At(545, 112), 0, 0, -1},
  {kSlotOverloadLedA, 10, kBitmapT, kPeakLed, At(393, 142), 0, 0, -1},
  {kSlotOverloadLedB, 11, kBitmapT, kPeakLed, At(865, 142), 0, 0, -1},
  {kSlotCurrentCaptionA, 12, kBitmapT, kCurrent, At(27, 201), 0, 0, -1},
  {kSlotCurrentCaptionB, 13, kBitmapT, kCurrent, At(499, 201), 0, 0, -1},
  {kSlotMaxCaptionA, 14, kBitmapT, kMax, At(343, 201), 0, 0, -1},
  {kSlotMaxCaptionB, 15, kBitmapT, kMax, At(815, 201), 0, 0, -1},
  {kSlotCurrentReadoutA, 16, kTextT, kNoBitmap, IRECT(36, 226, 120, 256), 0, 0, -1},
  {kSlotCurrentReadoutB, 17, kTextT, kNoBitmap, IRECT(508, 226, 592, 256), 0, 0, -1},
  {kSlotMaxReadoutA, 18, kTextT, kNoBitmap, IRECT(352, 226, 436, 256), 0, 0, -1},
  {kSlotMaxReadoutB, 19, kTextT, kNoBitmap, IRECT(824, 226, 908, 256), 0, 0, -1},
  {kSlotMeterModeLabelA, 20, kSwitchT, kMeterModeBmp, At(179, 166), 0, 0, kMeterMode},
  {kSlotMeterModeLabelB, 21, kSwitchT, kMeterModeBmp, At(651, 166), 0, 0, kMeterMode},
  {kSlotRedNeedleA, 22, kRotateT, kNeedleGhost, At(0, 36), 0, 0, -1},
  {kSlotRedNeedleB, 23, kRotateT, kNeedleGhost, At(472, 36), 0, 0, -1},
  {kSlotNeedleA, 24, kRotateT, kNeedle, At(0, 36), 0, 0, -1},
  {kSlotNeedleB, 25, kRotateT, kNeedle, At(472, 36), 0, 0, -1},
  {kSlotFrameA, 26, kBitmapT, kFrame, At(0, 36), 0, 0, -1},
  {kSlotFrameB, 27, kBitmapT, kFrame, At(472, 36), 0, 0, -1},
  {kSlotFrameOverlay, 28, kBitmapT, kFrameAdd, At(0, 36), 0, 0, -1},
  {kSlotMeterResetA, 29, kPushHiddenT, kNoBitmap, IRECT(30, 64, 442, 262), 0, 0, kMeterReset},
  {kSlotMeterResetB, 30, kPushHiddenT, kNoBitmap, IRECT(502, 64, 914, 262), 0, 0, kMeterReset},
  {kSlotMeterModeMenuA, 31, kPopupT, kMeterModeBmp, At(179, 166), 0, 0, kMeterMode},
  {kSlotMeterModeMenuB, 32, kPopupT, kMeterModeBmp, At(651, 166), 0, 0, kMeterMode},
  {kSlotMaxResetA, 33, kPushHiddenT, kNoBitmap, IRECT(352, 226, 436, 256), 0, 0, kMeterReset},
  {kSlotMaxResetB, 34, kPushHiddenT, kNoBitmap, IRECT(824, 226, 908, 256), 0, 0, kMeterReset},
  {kSlotPreGainKnobA, 35, kKnobT, kPreGain, At(207, 249), 0, 0, kPreGainLeft},
  {kSlotPreGainKnobB, 36, kKnobT, kPreGain, At(679, 249), 0, 0, kPreGainRight},
  {kSlotProcessingModeMenu, 37, kPopupT, kProcMode, At(377, 66), 0, 0, kProcessingMode},
  {kSlotProcessingMode1Menu, 38, kPopupT, kProcMode1, At(377, 66), 0, 0, kProcessingMode1},
  {kSlotThemeMenu, 39, kPopupT, kThemesBmp, At(58, 36), 0, 0, kTheme},
  {kSlotButtonSwitch, 40, kSwitchT, kOnOff, At(452, 73), 1, 0, kButtonOffOn},
  {kSlotReadoutSwitch, 41, kSwitchT, kOnOff, At(452, 233), 1, 0, kReadoutOffOn},
  {kSlotRedNeedleSwitch, 42, kSwitchT, kRedNeedleModeBmp, At(452, 153), 1, 0, kRedNeedleMode},
  // The Deluxe layout switch sits where the others do, clear of the resize handle's corner.
  {kSlotLayoutSwitch, 43, kSwitchT, kLayoutBmp, At(442, 280), 0, 0, kGuiLayout},
  {kSlotGainLinkSwitch, 44, kSwitchT, kLinkGain, At(277, 275), 0, 13, kGainLink},
  {kSlotGainMatchButton, 45, kPushT, kGainMatchBmp, At(309, 275), 0, 13, kGainMatch},
  {kSlotCommandArea, 46, kClickT, kNoBitmap, IRECT(22, 276, 198, 300), 0, 0, -1},
};
// Every theme slot must have exactly one role, so a slot added to the editor fails the build until
// it is listed here.
static_assert(std::size(kRoles) == kNumThemeSlots);

IRECT ExpectedRect(const Role& role, int theme)
{
  IRECT r = role.place;
  // The right and bottom edges come from one frame of the test strip, not from the table. For
  // example, kSlotGainLinkSwitch in theme 4 is 6 + 4 = 10 wide and 2 + 19 = 21 high. After its
  // Deluxe shift of 13 that gives (277, 288, 287, 309).
  if (role.bitmap != kNoBitmap)
  {
    r.R = r.L + FrameW(role.bitmap, theme);
    r.B = r.T + FrameH(role.bitmap);
  }
  if (theme == 4)
  {
    r.L += role.deluxeDx;
    r.R += role.deluxeDx;
    r.T += role.deluxeDy;
    r.B += role.deluxeDy;
  }
  return r;
}

// The stand-in for the common controls attaches two parameter-bound controls.
constexpr int kCommonStandIns = 2;

// Writes the test images before each test and records how the common controls are built, so the
// tests can count those calls.
class EditorLayoutTest : public EditorTestFixture
{
protected:
  void SetUp() override
  {
    EditorTestFixture::SetUp();
    // The shared images are written only once, at theme 0's width, which matches the width FrameW
    // expects for them.
    for (int id = 0; id < static_cast<int>(std::size(kBitmapFiles)); ++id)
      for (int theme = 0; theme < (Shared(id) ? 1 : kNumThemes); ++theme)
      {
        const int fw = static_cast<int>(FrameW(id, theme));
        const int fh = static_cast<int>(FrameH(id));
        // Every frame is filled with the same opaque grey, so only the image's size carries
        // information.
        res.WriteStrip(FileName(id, theme), fw, fh,
                       std::vector<uint32_t>(static_cast<size_t>(kBitmapFiles[id].frames), 0xFF808080u), false);
      }
  }

  // Opens the editor with stand-ins for the common controls.
  void Open(bool withContext = true) { OpenWith(commonBuilder, withContext); }

  // Inside this class and its tests this member hides the free At that builds corner rectangles,
  // so At(n) here means the control at position n.
  IControl* At(int position) const { return graphics->GetControl(position); }

  std::vector<int> commonCalls;
  // Each call appends its variant and attaches two controls bound to kShowConfigPage and kDawSync.
  // That is why kCommonStandIns is 2 and why these two are counted as bound in the tooltip test.
  CommonControlsBuilder commonBuilder = [this](Quarvel2&, IGraphics* g, int variant) {
    commonCalls.push_back(variant);
    g->AttachControl(new ProbeControl(IRECT(0, 0, 1, 1), COLOR_BLACK, nullptr, "common", kShowConfigPage));
    g->AttachControl(new ProbeControl(IRECT(0, 0, 1, 1), COLOR_BLACK, nullptr, "common", kDawSync));
  };
};

// The point size depends only on the layout: 944 wide for dual and 472 for single, always 308
// high. The scale changes only the draw scale and the pixel width.
TEST_F(EditorLayoutTest, EditorSizeInPointsFollowsLayoutWhateverTheScale)
{
  struct Case
  {
    int layout;
    double scale;
    int width;
  };
  const Case cases[] = {{kLayoutDual, 1.0, 944}, {kLayoutSingle, 1.0, 472}, {kLayoutDual, 2.0, 944},
                        {kLayoutSingle, 2.0, 472}, {kLayoutDual, 0.5, 944}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE("layout " + std::to_string(c.layout) + " scale " + std::to_string(c.scale));
    // The window is closed before the next case, so each Open builds a fresh editor from the new
    // factor and scale.
    plug->CloseWindow();
    plug->mLayoutWidthFactor = c.layout == kLayoutSingle ? 0.5f : 1.0f;
    plug->mGuiScale = c.scale;
    Open();
    EXPECT_EQ(graphics->Width(), c.width);
    EXPECT_EQ(graphics->Height(), 308);
    EXPECT_FLOAT_EQ(graphics->GetDrawScale(), static_cast<float>(c.scale));
    EXPECT_EQ(graphics->FPS(), 60);
    // The pixel width is the point width times the scale, rounded; for example, dual at 0.5 gives
    // 472 pixels.
    EXPECT_EQ(graphics->WindowWidthPx(), static_cast<int>(c.width * c.scale + 0.5));
  }
}

TEST_F(EditorLayoutTest, ControlListHasPanelHiddenParametersThenFiveThemesThenCommonControls)
{
  Open();
  ASSERT_EQ(graphics->NControls(), kFirstCommonPosition + kCommonStandIns);

  const auto* panel = dynamic_cast<IPanelControl*>(At(0));
  ASSERT_NE(panel, nullptr);
  // The panel covers the full dual width even when the editor opens in its default state.
  EXPECT_EQ(Describe(panel->GetRECT()), Describe(IRECT(0, 0, 944, 308)));

  const int hiddenParams[] = {kGuiScale, kToggleTooltips, kOnlineUpdateCheck, kFPS};
  for (int i = 0; i < 4; ++i)
  {
    ASSERT_NE(dynamic_cast<IVParameterControlHiddenQx*>(At(1 + i)), nullptr) << "position " << 1 + i;
    EXPECT_EQ(At(1 + i)->GetParamIdx(), hiddenParams[i]) << "position " << 1 + i;
  }

  for (int theme = 0; theme < kNumThemes; ++theme)
    for (const Role& role : kRoles)
    {
      SCOPED_TRACE("theme " + std::to_string(theme) + " slot " + std::to_string(role.slot));
      // For example, the slot with ordinal 24 in theme 2 lands at 5 + 47 × 2 + 24 = 123, which the
      // check below states as a literal.
      const int expected = kFirstThemePosition + kControlsPerTheme * theme + role.ordinal;
      EXPECT_EQ(plug->mThemeControlIdx[theme].controlIdx[role.slot], expected);
      const IControl* control = At(expected);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(typeid(*control), role.type);
      EXPECT_EQ(control->GetParamIdx(), role.param);
      // No theme control carries a tag.
      EXPECT_EQ(control->GetTag(), kNoTag);
    }
  // The example of the theme layout: the Black face's channel-A needle.
  EXPECT_EQ(plug->mThemeControlIdx[2].controlIdx[kSlotNeedleA], 123);

  // The builder must have been called once, with variant 0.
  EXPECT_EQ(commonCalls, std::vector<int>{0});
  EXPECT_EQ(At(kFirstCommonPosition)->GetParamIdx(), kShowConfigPage);
  EXPECT_TRUE(plug->mControlsBuilt);

  // The corner resizer must be this class and offer the scaling commands; the popup menu and text
  // entry controls must also be in place.
  auto* resizer = dynamic_cast<IBCornerResizerControlQx*>(graphics->GetCornerResizer());
  ASSERT_NE(resizer, nullptr);
  EXPECT_EQ(resizer->GetCommandSet(), IBCornerResizerControlQx::kCommandsScale);
  EXPECT_NE(graphics->GetPopupMenuControl(), nullptr);
  EXPECT_NE(graphics->GetTextEntryControl(), nullptr);
}

TEST_F(EditorLayoutTest, EveryThemePlacesItsOwnBitmapsWithTheirFrameCounts)
{
  Open();
  for (int theme = 0; theme < kNumThemes; ++theme)
    for (const Role& role : kRoles)
    {
      SCOPED_TRACE("theme " + std::to_string(theme) + " slot " + std::to_string(role.slot));
      const IControl* control = At(plug->mThemeControlIdx[theme].controlIdx[role.slot]);
      ASSERT_NE(control, nullptr);
      // Rectangles are compared through Describe, so a mismatch prints both rectangles readably.
      EXPECT_EQ(Describe(control->GetRECT()), Describe(ExpectedRect(role, theme)));
    }
}

TEST_F(EditorLayoutTest, ReadoutsShowTheFloorInTheThemesColour)
{
  struct Case
  {
    int theme;
    IColor readout;
  };
  const IColor black(178, 0, 0, 0);
  const IColor white(178, 255, 255, 255);
  // Themes 2 and 3 draw readouts in translucent white, and the others in translucent black, both
  // at alpha 178.
  const Case cases[] = {{0, black}, {1, black}, {2, white}, {3, white}, {4, black}};
  Open();
  for (const Case& c : cases)
  {
    SCOPED_TRACE("theme " + std::to_string(c.theme));
    const ThemeControlRecord& record = plug->mThemeControlIdx[c.theme];
    const RecordColor over = record.readoutOverColor;
    // The colour for readouts over the limit is the same in every theme.
    EXPECT_EQ(std::vector<int>({over.A, over.R, over.G, over.B}), std::vector<int>({255, 186, 40, 37}));
    const RecordColor rc = record.readoutColor;
    EXPECT_EQ(std::vector<int>({rc.A, rc.R, rc.G, rc.B}),
              std::vector<int>({c.readout.A, c.readout.R, c.readout.G, c.readout.B}));
    for (const EThemeSlot slot : {kSlotCurrentReadoutA, kSlotCurrentReadoutB, kSlotMaxReadoutA, kSlotMaxReadoutB})
    {
      const auto* readout = dynamic_cast<IVTextControlQx*>(At(record.controlIdx[slot]));
      ASSERT_NE(readout, nullptr);
      // Before any meter value arrives, every readout shows the floor, right-aligned in 28-point
      // bold.
      EXPECT_STREQ(readout->GetStr(), "-144.0");
      const IText& style = readout->GetText();
      EXPECT_EQ(style.mFont, "Verdana Bold");
      EXPECT_FLOAT_EQ(style.mSize, 28.f);
      EXPECT_EQ(style.mAlign, EAlign::Far);
      EXPECT_EQ(std::vector<int>({style.mFGColor.A, style.mFGColor.R, style.mFGColor.G, style.mFGColor.B}),
                std::vector<int>({c.readout.A, c.readout.R, c.readout.G, c.readout.B}));
    }
  }
}

TEST_F(EditorLayoutTest, WithoutDrawingContextNothingIsBuiltAndTheEditorIsGivenUp)
{
  // Opening with no drawing context must leave no controls, never call the builder and drop the
  // editor entirely.
  Open(false);
  EXPECT_EQ(graphics->NControls(), 0);
  EXPECT_TRUE(commonCalls.empty());
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_FALSE(plug->HasUI());
  EXPECT_FALSE(plug->mControlsBuilt);
  // Changes that reach for the editor find none.
  plug->GetParam(kTheme)->Set(3);
  plug->OnParamChange(kTheme, kUI, -1);
  plug->GetParam(kMeterMode)->Set(kModePPMBBC);
  plug->OnParamChange(kMeterMode, kUI, -1);
  EXPECT_EQ(graphics->NControls(), 0);
}

TEST_F(EditorLayoutTest, ReopeningRecordsTheSamePositions)
{
  Open();
  const int count = graphics->NControls();
  std::vector<int> first;
  for (const ThemeControlRecord& record : plug->mThemeControlIdx)
    first.insert(first.end(), std::begin(record.controlIdx), std::end(record.controlIdx));

  plug->CloseWindow();
  // Closing the window does not clear mControlsBuilt.
  EXPECT_TRUE(plug->mControlsBuilt);
  // The recorded positions are wiped, so matching values after reopening prove the second Open
  // wrote them again.
  for (ThemeControlRecord& record : plug->mThemeControlIdx)
    std::fill(std::begin(record.controlIdx), std::end(record.controlIdx), -1);
  Open();

  std::vector<int> second;
  for (const ThemeControlRecord& record : plug->mThemeControlIdx)
    second.insert(second.end(), std::begin(record.controlIdx), std::end(record.controlIdx));
  EXPECT_EQ(graphics->NControls(), count);
  EXPECT_EQ(second, first);
  // The builder runs once for each open, each time with variant 0.
  EXPECT_EQ(commonCalls, std::vector<int>({0, 0}));
}

TEST_F(EditorLayoutTest, LayoutOfAnEditorThatHasControlsChangesNothing)
{
  Open();
  const int count = graphics->NControls();
  // Laying out an editor that already has controls again must add none and must not call the
  // common builder again.
  LayoutEditor(*plug, graphics, commonBuilder);
  EXPECT_EQ(graphics->NControls(), count);
  EXPECT_EQ(commonCalls.size(), 1u);
}

TEST_F(EditorLayoutTest, ParameterBoundControlsShowTheParameterNameAsTooltip)
{
  Open();
  int bound = 0;
  for (int position = 0; position < graphics->NControls(); ++position)
  {
    const IControl* control = At(position);
    const int param = control->GetParamIdx();
    SCOPED_TRACE("position " + std::to_string(position));
    // A bound control's tooltip is its parameter's name; an unbound one has an empty tooltip.
    if (param >= 0)
    {
      ++bound;
      EXPECT_STREQ(control->GetTooltip(), plug->GetParam(param)->GetName());
    }
    else
    {
      EXPECT_STREQ(control->GetTooltip(), "");
    }
  }
  int boundPerTheme = 0;
  for (const Role& role : kRoles) boundPerTheme += role.param >= 0 ? 1 : 0;
  // 19 roles are bound in each theme, so this is 4 + 19 × 5 + 2 = 101 bound controls.
  EXPECT_EQ(bound, 4 + boundPerTheme * kNumThemes + kCommonStandIns);
}
} // namespace
