/*
 * Checks that opening the editor with the product's layout and common controls appends 18 controls
 * after the first 240 in a fixed order, and that each has the expected class, parameter, tag,
 * rectangle and tooltip. It also checks that the positions and rectangle pairs the plugin records
 * in mCommonControlIdx and mThemeControlIdx[0] match what was built. Before each test the fixture
 * writes a gray strip for every bitmap, with a frame size unique to that file, so a control's size
 * shows which file and frame count it was built from. Rows() is the one table that the layout
 * test, the value-box test and the reopening test all walk. Several tests close the window, change
 * plugin state and call Open again to rebuild the controls. The rest drive the track label, value
 * boxes, update icon and information menu with simulated presses and keys.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "EditorPixels.h"
#include "EditorTestFixture.h"
#include "GraphicsTestSupport.h"
#include "controls/IBBitmapControlQx.h"
#include "controls/IBInfoMenuQx.h"
#include "controls/IBParameterControlQx.h"
#include "controls/IBPopupMenuQx.h"
#include "controls/IBPresetMenuNewQx.h"
#include "controls/IBSwitchControlQx.h"
#include "controls/IBUpdateControlQx.h"
#include "controls/IVEditableTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/PlugEditorActions.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "support/RecordingHost.h"

namespace
{
// The common controls start at this position in the control list; the first test asserts that the
// list ends exactly at 240 + 18.
constexpr int kFirstCommonPosition = 240;
// Must equal Rows().size(), which the first test asserts before opening so that a table out of
// step fails early.
constexpr int kNumCommonControls = 18;

// The bitmaps of the common controls, each frame a size of its own, so that a control's
// rectangle tells which file it was built from and with how many frames.
struct BitmapFile
{
  const char* name;
  int frames;
  // Width and height of one frame in points; FrameAt uses them as the expected size of a control
  // built from this file.
  int fw, fh;
};
// Indexes kBitmapFiles by position, so the enumerators and the array entries must stay in the same
// order; kNoBitmap marks rows whose rectangle is given whole.
enum BitmapId
{
  kMenuBmp, kPrevBmp, kNextBmp, kUpdateBmp, kSetupBmp, kPageBmp, kMeterModeBmp, kValueBmp, kLedModeBmp, kDawSyncBmp,
  kNoBitmap = -1
};
// The sizes differ from file to file, for example 20x11 for the menu and 9x13 for the previous
// arrow, so two controls can only get equal rectangles from the same file.
const BitmapFile kBitmapFiles[] = {
  {"menu01.png", 2, 20, 11},          {"prev01.png", 2, 9, 13},    {"next01.png", 2, 10, 14},
  {"iconupdateavailable.png", 2, 21, 15}, {"setup_button.png", 2, 22, 16}, {"cfgpage.png", 2, 472, 272},
  {"metermodeconfig.png", 8, 60, 17}, {"value.png", 1, 70, 18},   {"LEDpeakmodeconfig.png", 2, 61, 19},
  {"dawsyncmode.png", 2, 62, 20},
};

// Converts the recorded rectangle to an IRECT so recorded and expected rectangles compare as the
// same printed text.
std::string Describe(const RecordRect& r) { return Describe(ToIRECT(r)); }

// Expected rectangle of a control showing one frame at (x, y); for example, FrameAt(558, 6,
// kPrevBmp) is IRECT(558, 6, 567, 19).
IRECT FrameAt(float x, float y, int bitmap)
{
  const BitmapFile& b = kBitmapFiles[bitmap];
  return IRECT(x, y, x + static_cast<float>(b.fw), y + static_cast<float>(b.fh));
}

class CommonControlsTest : public EditorTestFixture
{
protected:
  void SetUp() override
  {
    EditorTestFixture::SetUp();
    // The strips are written before any test opens the editor, so the layout finds every file it
    // loads with the test's frame count.
    for (const BitmapFile& b : kBitmapFiles)
      res.WriteStrip(b.name, b.fw, b.fh, std::vector<uint32_t>(static_cast<size_t>(b.frames), 0xFF808080u), false);
  }

  // Opens the editor with the product's layout and common controls.
  void Open() { OpenWith(BuildCommonControls); }

  // Returns null for out-of-range positions, so a stale or -1 record fails an ASSERT_NE instead of
  // reading past the list.
  IControl* At(int position) const
  {
    return position >= 0 && position < graphics->NControls() ? graphics->GetControl(position) : nullptr;
  }
};

using Recorded = std::function<int(const Quarvel2&)>;

// Every common control in the order of the control list: where its position is recorded
// (none for the setup button), class, bound parameter, tag, bitmap and top-left corner (or
// the rectangle of a control without bitmap), and its tooltip (null: the control's own; the
// selector's drawing puts the preset name into it).
struct Row
{
  const char* name;
  // Null only for the setup button, for which the first test checks the control but no recorded
  // position.
  Recorded recorded;
  const std::type_info& type;
  int param;
  int tag;
  int bitmap;
  // For rows with a bitmap only L and T are used, and the size comes from the bitmap file.
  IRECT place;
  // An empty string is checked like any other text; only null skips the tooltip check.
  const char* tooltip;
};

// Turns a pointer to a CommonControlRecord member into a reader, so each row names its field once.
Recorded Common(std::int32_t CommonControlRecord::*field)
{
  return [field](const Quarvel2& p) { return p.mCommonControlIdx.*field; };
}
// Reads the i-th ref-level box from theme 0's record, with i from 0 to 5 for the six rows below.
Recorded RefLevelBox(int i)
{
  return [i](const Quarvel2& p) { return p.mThemeControlIdx[0].refLevelBoxIdx[i]; };
}
// A zero-size rectangle that only carries the top-left corner handed to FrameAt.
IRECT Corner(float x, float y) { return IRECT(x, y, x, y); }

const std::vector<Row>& Rows()
{
  // Built once and shared by every test; the six RefLevel boxes share one rectangle because they
  // sit at the same corner with the same bitmap.
  static const std::vector<Row> rows = {
    {"preset selector", Common(&CommonControlRecord::mPresetMenuControlIdx), typeid(IBPresetMenuNewQx<1>), -1, 3,
     kNoBitmap, IRECT(377, 9, 606, 25), nullptr},
    {"information menu", Common(&CommonControlRecord::mInfoMenuControlIdx), typeid(IBInfoMenuQx), -1, 2, kMenuBmp,
     Corner(16, 8), "Plugin info and options"},
    {"track label", Common(&CommonControlRecord::mTrackLabelControlIdx), typeid(IVEditableTextControlQx), -1,
     kNoTag, kNoBitmap, IRECT(337, 282, 437, 297), "Track label"},
    {"update icon", Common(&CommonControlRecord::mUpdateIconControlIdx), typeid(IBUpdateControlQx), -1, kNoTag,
     kUpdateBmp, Corner(2, 6), nullptr},
    {"setup button", nullptr, typeid(IBSwitchControlQx), kShowConfigPage, kNoTag, kSetupBmp, Corner(210, 10),
     "Show config page"},
    {"configuration page", Common(&CommonControlRecord::mConfigPageControlIdx), typeid(IBBitmapControlQx), -1,
     kNoTag, kPageBmp, Corner(0, 36), ""},
    {"meter-mode menu", Common(&CommonControlRecord::mMeterModeConfigControlIdx), typeid(IBPopupMenuQx), kMeterMode,
     kNoTag, kMeterModeBmp, Corner(245, 91), "Meter Mode"},
    {"RefLevel Peak", RefLevelBox(0), typeid(IBParameterControlQx), kRefLevelPeak, kNoTag, kValueBmp, Corner(243, 124),
     "RefLevel Peak"},
    {"RefLevel EBU", RefLevelBox(1), typeid(IBParameterControlQx), kRefLevelEBU, kNoTag, kValueBmp, Corner(243, 124),
     "RefLevel EBU"},
    {"RefLevel RMS", RefLevelBox(2), typeid(IBParameterControlQx), kRefLevelRMS, kNoTag, kValueBmp, Corner(243, 124),
     "RefLevel RMS"},
    {"RefLevel VU", RefLevelBox(3), typeid(IBParameterControlQx), kRefLevelVU, kNoTag, kValueBmp, Corner(243, 124),
     "RefLevel VU"},
    {"RefLevel PPM", RefLevelBox(4), typeid(IBParameterControlQx), kRefLevelPPM, kNoTag, kValueBmp, Corner(243, 124),
     "RefLevel PPM"},
    {"RefLevel EBU PPM", RefLevelBox(5), typeid(IBParameterControlQx), kRefLevelEBUPPM, kNoTag, kValueBmp,
     Corner(243, 124), "RefLevel EBU PPM"},
    {"delay box", [](const Quarvel2& p) { return p.mThemeControlIdx[0].delayBoxIdx; }, typeid(IBParameterControlQx),
     kDelay, kNoTag, kValueBmp, Corner(243, 156), "Delay"},
    {"overload-LED mode menu", Common(&CommonControlRecord::mLedModeConfigControlIdx), typeid(IBPopupMenuQx),
     kOLLedMode, kNoTag, kLedModeBmp, Corner(245, 187), "OL LED mode"},
    {"overload-LED level box", Common(&CommonControlRecord::mLedLevelControlIdx), typeid(IBParameterControlQx),
     kOLLedLevel, kNoTag, kValueBmp, Corner(243, 219), "OL LED level"},
    {"hold-time box", Common(&CommonControlRecord::mHoldTimeControlIdx), typeid(IBParameterControlQx),
     kNeedleHoldTime, kNoTag, kValueBmp, Corner(243, 251), "Needle hold time"},
    {"DAW-sync menu", Common(&CommonControlRecord::mDawSyncControlIdx), typeid(IBPopupMenuQx), kDawSync, kNoTag,
     kDawSyncBmp, Corner(245, 283), "DAW Sync"},
  };
  return rows;
}

TEST_F(CommonControlsTest, TopBarThenConfigurationPageFollowTheThemePanelsWhereRecorded)
{
  ASSERT_EQ(Rows().size(), static_cast<size_t>(kNumCommonControls));
  Open();
  ASSERT_EQ(graphics->NControls(), kFirstCommonPosition + kNumCommonControls);
  for (size_t i = 0; i < Rows().size(); ++i)
  {
    const Row& row = Rows()[i];
    SCOPED_TRACE(row.name);
    const int position = kFirstCommonPosition + static_cast<int>(i);
    // Only rows with a record can check that the record points at this position.
    if (row.recorded)
    {
      EXPECT_EQ(row.recorded(*plug), position);
    }
    const IControl* control = At(position);
    ASSERT_NE(control, nullptr);
    // Compares exact dynamic types, so a subclass of the expected class also fails.
    EXPECT_EQ(typeid(*control), row.type);
    EXPECT_EQ(control->GetParamIdx(), row.param);
    EXPECT_EQ(control->GetTag(), row.tag);
    // For example, the information menu expects FrameAt(16, 8, kMenuBmp), that is IRECT(16, 8, 36,
    // 19).
    const IRECT expected = row.bitmap == kNoBitmap ? row.place : FrameAt(row.place.L, row.place.T, row.bitmap);
    EXPECT_EQ(Describe(control->GetRECT()), Describe(expected));
    if (row.tooltip)
    {
      EXPECT_STREQ(control->GetTooltip(), row.tooltip);
    }
  }
}

TEST_F(CommonControlsTest, TaggedControlsAreTheInformationMenuAndThePresetSelector)
{
  Open();
  struct Case
  {
    int tag;
    int position;
  };
  const Case cases[] = {{2, plug->mCommonControlIdx.mInfoMenuControlIdx},
                        {3, plug->mCommonControlIdx.mPresetMenuControlIdx}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE("tag " + std::to_string(c.tag));
    ASSERT_NE(At(c.position), nullptr);
    // The tag lookup must resolve to the very control at the recorded position, not just any
    // control with that tag.
    EXPECT_EQ(graphics->GetControlWithTag(c.tag), At(c.position));
  }
}

TEST_F(CommonControlsTest, RectanglesOfBothLayoutsAreRecorded)
{
  Open();
  const CommonControlRecord& r = plug->mCommonControlIdx;
  struct Case
  {
    const char* name;
    // Points at a two-entry array, one entry per layout: the first entry is compared with `first`
    // and the second with `second`.
    const RecordRect* pair;
    IRECT first, second;
  };
  // The arrows are one frame of their two-frame bitmaps.
  const Case cases[] = {
    {"preset bounds", r.mPresetBoundsRects, IRECT(377, 9, 606, 25), IRECT(235, 9, 464, 25)},
    {"preset name", r.mPresetNameRects, IRECT(377, 9, 553, 25), IRECT(235, 9, 411, 25)},
    {"preset name text", r.mPresetNameTextRects, IRECT(377, 9, 553, 25), IRECT(235, 9, 411, 25)},
    {"previous arrow", r.mPresetPrevRects, FrameAt(558, 6, kPrevBmp), FrameAt(418, 6, kPrevBmp)},
    {"next arrow", r.mPresetNextRects, FrameAt(582, 6, kNextBmp), FrameAt(442, 6, kNextBmp)},
    {"track label", r.mTrackLabelRects, IRECT(337, 282, 437, 297), IRECT(337, 291, 437, 306)},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(c.pair[0]), Describe(c.first));
    EXPECT_EQ(Describe(c.pair[1]), Describe(c.second));
  }
}

// A new label also tells the host that the project changed: the label is kept only in the
// saved state, where no parameter edit shows it.
TEST_F(CommonControlsTest, TrackLabelShowsTheLabelAndTakesAtMostSixteenCharacters)
{
  RecordingHost host;
  plug->SetAPIHost(&host);
  // Installed after the host is set, so the label's edit reaches this host.
  InstallEditorActions(*plug);
  struct Case
  {
    const char* label;
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
    {"", "Kick", "Kick"},
    {"Bass DI", "Lead vocal double", "Lead vocal doubl"},
    {"Overheads", "Room mics 1 and 2 far", "Room mics 1 and "},
    {"Kick", "Kick", "Kick"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.label);
    // Closed before mTrackLabel changes so that Open builds a new label from it.
    plug->CloseWindow();
    plug->mTrackLabel = c.label;
    Open();
    auto* label = dynamic_cast<IVEditableTextControlQx*>(At(plug->mCommonControlIdx.mTrackLabelControlIdx));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetStr(), c.label);
    // Typed text is cut to 16 characters, so "Lead vocal double" (17 characters) becomes "Lead
    // vocal doubl".
    EXPECT_EQ(label->GetTextEntryLength(), 16);
    EXPECT_FALSE(label->GetIgnoreMouse());

    // (380, 290) lies inside the label's rectangle (337, 282, 437, 297).
    label->OnMouseDown(380.f, 290.f, IMouseMod(true));
    const ITextEntryControl& entry = *graphics->GetTextEntryControl();
    ASSERT_TRUE(entry.IsOpen());
    EXPECT_EQ(entry.GetEditedText(), c.label);
    // The whole old text is selected, so typing replaces it.
    for (const char* p = c.typed; *p; ++p)
    {
      const char s[2] = {*p, 0};
      // Only the space gets a virtual key code; other characters arrive as text with code 0.
      graphics->OnKeyDown(0.f, 0.f, IKeyPress(s, *p == ' ' ? kVK_SPACE : 0));
    }
    // Cleared just before Return, so only events caused by committing the entry are counted.
    host.events.clear();
    graphics->OnKeyDown(0.f, 0.f, IKeyPress("", kVK_RETURN));
    EXPECT_FALSE(entry.IsOpen());
    EXPECT_STREQ(label->GetStr(), c.result);
    EXPECT_EQ(plug->GetTrackLabel(), c.result);
    // Retyping the same label ("Kick" over "Kick") must report nothing.
    EXPECT_EQ(host.Count('s'), std::string(c.result) != c.label ? 1 : 0);
  }
  // Detached before the local host goes out of scope.
  plug->SetAPIHost(nullptr);
}

TEST_F(CommonControlsTest, ValueBoxesPrintInTheirStyleAndOpenTextEntryOnDoubleClick)
{
  Open();
  for (const Row& row : Rows())
  {
    // Only the value boxes; menus and bitmaps have no text entry.
    if (row.type != typeid(IBParameterControlQx)) continue;
    SCOPED_TRACE(row.name);
    IControl* box = At(row.recorded(*plug));
    ASSERT_NE(box, nullptr);
    const IText& style = box->GetText();
    EXPECT_EQ(style.mFont, "Verdana Bold");
    EXPECT_FLOAT_EQ(style.mSize, 16.f);
    EXPECT_EQ(style.mAlign, EAlign::Far);
    EXPECT_EQ(style.mVAlign, EVAlign::Middle);
    // Compared as vectors, so a failure prints all four channels at once.
    EXPECT_EQ(std::vector<int>({style.mFGColor.A, style.mFGColor.R, style.mFGColor.G, style.mFGColor.B}),
              std::vector<int>({255, 172, 172, 172}));

    ITextEntryControl& entry = *graphics->GetTextEntryControl();
    // A double-click at the box's centre is expected to open the entry exactly over the box.
    box->OnMouseDblClick(box->GetRECT().MW(), box->GetRECT().MH(), IMouseMod(true));
    EXPECT_TRUE(entry.IsOpen());
    EXPECT_EQ(Describe(entry.GetRECT()), Describe(box->GetRECT()));
    // Closed so that the next box opens a fresh entry.
    entry.Close();
  }
}

TEST_F(CommonControlsTest, UpdateIconAsksForTheVersionCheck)
{
  Open();
  IControl* icon = At(plug->mCommonControlIdx.mUpdateIconControlIdx);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(plug->mUpdateCheckRequested.load());
  // (5, 8) lies inside the update icon's rectangle, which runs from (2, 6) to (23, 21).
  graphics->OnMouseDown(5.f, 8.f, IMouseMod(true), 0.0);
  graphics->OnMouseUp(5.f, 8.f, IMouseMod(true));
  EXPECT_TRUE(plug->mUpdateCheckRequested.load());
}

TEST_F(CommonControlsTest, InformationMenuSendsItsCommandsAndOpensTheChangeLog)
{
  struct Case
  {
    const char* item;
    const std::atomic<bool> Quarvel2::*request; // null: none
    const char* url;                            // null: none
  };
  const std::string changelog = std::string(plug->GetConfig().vendorURL) + "/products/quarvel2#Changelog";
  const Case cases[] = {
    {"About ...", &Quarvel2::mAboutRequested, nullptr},
    {"Check for update ...", &Quarvel2::mUpdateCheckRequested, nullptr},
    {"Changelog ...", nullptr, changelog.c_str()},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.item);
    // Both flags are reset for each case, so only the chosen item can set one.
    plug->CloseWindow();
    plug->mAboutRequested = false;
    plug->mUpdateCheckRequested = false;
    Open();
    const IRECT button = At(plug->mCommonControlIdx.mInfoMenuControlIdx)->GetRECT();
    // The first click on the menu button opens the popup, and the second click picks the item.
    graphics->OnMouseDown(button.MW(), button.MH(), IMouseMod(true), 0.0);
    graphics->OnMouseUp(button.MW(), button.MH(), IMouseMod(true));
    IPopupMenuControl& popup = *graphics->GetPopupMenuControl();
    IPopupMenu* menu = popup.GetMenu();
    ASSERT_NE(menu, nullptr);
    int item = -1;
    for (int i = 0; i < menu->NItems(); ++i)
      if (std::string(menu->GetItemText(i)) == c.item) item = i;
    ASSERT_GE(item, 0);
    const IRECT r = popup.GetItemRECT(*menu, item);
    graphics->OnMouseDown(r.MW(), r.MH(), IMouseMod(true), 1000.0);
    graphics->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));

    EXPECT_EQ(plug->mAboutRequested.load(), c.request == &Quarvel2::mAboutRequested);
    EXPECT_EQ(plug->mUpdateCheckRequested.load(), c.request == &Quarvel2::mUpdateCheckRequested);
    // Only the Changelog item opens a URL, and it opens exactly one.
    EXPECT_EQ(graphics->GetOpenedURLs(), c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
}

TEST_F(CommonControlsTest, ReopeningRecordsTheSamePositionsAndRectangles)
{
  // Gathers every recorded position and both rectangles of each pair as text, so two openings
  // compare as one list.
  auto snapshot = [this] {
    std::vector<std::string> s;
    for (const Row& row : Rows())
      if (row.recorded) s.push_back(std::to_string(row.recorded(*plug)));
    const CommonControlRecord& r = plug->mCommonControlIdx;
    for (const RecordRect* pair : {r.mPresetBoundsRects, r.mPresetNameRects, r.mPresetNameTextRects,
                                   r.mPresetPrevRects, r.mPresetNextRects, r.mTrackLabelRects})
      for (int i = 0; i < 2; ++i) s.push_back(Describe(pair[i]));
    return s;
  };
  Open();
  const std::vector<std::string> first = snapshot();
  plug->CloseWindow();
  // The records are cleared before reopening, so equality shows the second opening writes them
  // again rather than leaving the old values in place.
  plug->mCommonControlIdx = CommonControlRecord{};
  plug->mThemeControlIdx[0] = ThemeControlRecord{};
  Open();
  EXPECT_EQ(snapshot(), first);
}
} // namespace
