#include <cmath>

#include "PlugFixture.h"

namespace
{
struct AutomationCase
{
  int paramIdx;
  double value;
  bool reachesMirror;
};

double MirrorOf(Quarvel2& p, int paramIdx)
{
  switch (paramIdx)
  {
    case kGuiScale: return p.mGuiScale;
    case kToggleTooltips: return p.mTooltips;
    case kGuiLayout: return p.mLayout;
    case kMeterMode: return p.mMeterMode;
    case kTheme: return p.mTheme;
    case kPreGainLeft: return p.mPreGainLeft;
    case kRefLevelVU: return p.mRefLevelVU;
    case kDelay: return p.mDelayMs;
    case kFPS: return p.mFps;
    case kOnlineUpdateCheck: return p.mOnlineUpdateCheck;
    case kShowConfigPage: return p.mShowConfigPage;
    case kOLLedMode: return p.mOLLedMode;
    case kOLLedLevel: return p.mOLLedLevel;
    case kNeedleHoldTime: return p.mNeedleHoldMs;
    case kDawSync: return p.mDawSync;
    default: ADD_FAILURE() << "no mirror for " << paramIdx; return 0.0;
  }
}
} // namespace

// Host automation reaches only the parameters the host may automate.
TEST_F(PlugTest, HostAutomationSkipsParametersThatCannotBeAutomated)
{
  const AutomationCase cases[] = {
    {kGuiScale, 2.0, false},       {kToggleTooltips, 0, false}, {kGuiLayout, 0, false},
    {kFPS, 30.0, false},           {kOnlineUpdateCheck, 0, false}, {kShowConfigPage, 1, false},
    {kOLLedMode, 1, false},        {kMeterMode, 1, true},       {kTheme, 3, true},
    {kPreGainLeft, -6.5, true},    {kRefLevelVU, -20, true},    {kDelay, 250, true},
    {kOLLedLevel, -3.5, true},     {kNeedleHoldTime, 500, true}, {kDawSync, 1, true},
  };
  for (const AutomationCase& c : cases)
  {
    SCOPED_TRACE(plug->GetParam(c.paramIdx)->GetName());
    const double before = MirrorOf(*plug, c.paramIdx);
    Automate(c.paramIdx, c.value);
    EXPECT_EQ(Value(c.paramIdx), c.value) << "the framework's value follows in every case";
    EXPECT_EQ(MirrorOf(*plug, c.paramIdx), c.reachesMirror ? c.value : before);
  }
}

TEST_F(PlugTest, ResetSourceCopiesEveryValueIntoTheMirrors)
{
  plug->GetParam(kMeterMode)->Set(kModePPMEBU);
  plug->GetParam(kGuiLayout)->Set(kLayoutSingle);
  plug->GetParam(kPreGainRight)->Set(4.2);
  plug->GetParam(kFPS)->Set(20.0);
  plug->OnParamReset(kReset);
  EXPECT_EQ(plug->mMeterMode, kModePPMEBU);
  EXPECT_EQ(plug->mLayout, kLayoutSingle);
  EXPECT_FLOAT_EQ(plug->mLayoutWidthFactor, 0.5f);
  EXPECT_DOUBLE_EQ(plug->mPreGainRight, 4.2);
  EXPECT_EQ(plug->mFps, 60.0) << "the frame rate stays fixed";
}

TEST_F(PlugTest, UnknownIndexesAndSourcesAreIgnored)
{
  const double scale = plug->mGuiScale;
  plug->OnParamChange(-1, kUI, -1);
  plug->OnParamChange(29, kUI, -1);
  plug->OnParamChange(42, kUI, -1);
  plug->OnParamChange(kCmdScaleReset, kHost, 0);
  plug->GetParam(kGuiScale)->Set(3.0);
  plug->OnParamChange(kGuiScale, static_cast<EParamSource>(7), -1);
  EXPECT_EQ(plug->mGuiScale, scale);
  EXPECT_TRUE(host.events.empty());
}

struct GainLinkCase
{
  const char* what;
  int layout;
  int link;
  EParamSource source;
  double left, right;  // before
  double newLeft;      // the left knob moves here
  double expectRight;  // where the right ends
};

// Dual layout with "Gain Link" on keeps the distance of an edited pre-gain to the other.
TEST_F(PlugTest, GainLinkKeepsTheDistanceOnlyForEditorChangesInDualLayout)
{
  const GainLinkCase cases[] = {
    {"dual, linked: right follows", kLayoutDual, 1, kUI, -3.0, -5.0, 0.0, -2.0},
    {"target outside range: right stays", kLayoutDual, 1, kUI, 0.0, 35.0, 2.0, 35.0},
    {"single layout: no link", kLayoutSingle, 1, kUI, -3.0, -5.0, 0.0, -5.0},
    {"link off", kLayoutDual, 0, kUI, -3.0, -5.0, 0.0, -5.0},
    {"host automation never links", kLayoutDual, 1, kHost, -3.0, -5.0, 0.0, -5.0},
    {"preset recall never links", kLayoutDual, 1, kPresetRecall, -3.0, -5.0, 0.0, -5.0},
  };
  for (const GainLinkCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    SetUp();
    plug->GetParam(kGuiLayout)->Set(c.layout);
    plug->GetParam(kGainLink)->Set(c.link);
    plug->GetParam(kPreGainLeft)->Set(c.left);
    plug->GetParam(kPreGainRight)->Set(c.right);
    plug->OnParamReset(kReset);
    host.events.clear();

    plug->GetParam(kPreGainLeft)->Set(c.newLeft);
    plug->OnParamChange(kPreGainLeft, c.source, -1);

    EXPECT_DOUBLE_EQ(plug->mPreGainLeft, c.newLeft);
    EXPECT_NEAR(Value(kPreGainRight), c.expectRight, 1e-9);
    EXPECT_NEAR(plug->mPreGainRight, c.expectRight, 1e-9);
    const bool moved = c.expectRight != c.right;
    // A linked move is recorded by the host as one complete edit of the other pre-gain.
    EXPECT_EQ(host.KindsFor(kPreGainRight), moved ? "bpe" : "");
  }
}

TEST_F(PlugTest, GainLinkLeavesTheHostGestureOfAnOpenEditAlone)
{
  plug->GetParam(kPreGainLeft)->Set(-3.0);
  plug->GetParam(kPreGainRight)->Set(-5.0);
  plug->OnParamReset(kReset);
  host.events.clear();

  plug->BeginInformHostOfParamChange(kPreGainRight); // a drag of the right knob is running
  EditFromUI(kPreGainLeft, 0.0);
  EXPECT_EQ(host.KindsFor(kPreGainRight), "bp") << "no nested begin/end inside the open gesture";
}

struct ScaleCommandCase
{
  int command;
  int listEntry; // -1: list untouched
  double expectScale;
};

TEST_F(PlugTest, ScaleCommandsSetTheGuiScaleAndRequestAResize)
{
  const ScaleCommandCase cases[] = {
    {kCmdScaleReset, -1, 1.0},  {kCmdScaleMinimum, -1, 0.5}, {kCmdFixedGuiScale, 14, 4.0},
    {kCmdFixedGuiScale, 0, 0.5}, {kCmdFixedGuiScale, 5, 1.75}, {kCmdFixedGuiScale, 2, 1.0},
  };
  for (const ScaleCommandCase& c : cases)
  {
    SCOPED_TRACE(c.command * 100 + c.listEntry);
    SetUp();
    plug->GetParam(kGuiScale)->Set(2.5);
    plug->OnParamChange(kGuiScale, kUI, -1);
    plug->mResizePending = false;
    host.events.clear();
    if (c.listEntry >= 0) plug->GetExtraParam(kCmdFixedGuiScale)->Set(c.listEntry);

    plug->OnParamChange(c.command, kUI, -1);

    EXPECT_DOUBLE_EQ(plug->mGuiScale, c.expectScale);
    EXPECT_DOUBLE_EQ(Value(kGuiScale), c.expectScale);
    EXPECT_TRUE(plug->mResizePending.load());
    EXPECT_EQ(host.KindsFor(kGuiScale), "bpe");
  }
}

TEST_F(PlugTest, EditorCommandsDoNothingWithoutAnEditor)
{
  for (int command = kCmdAbout; command <= kCmdTakeDrawScale; ++command)
    plug->OnParamChange(command, kUI, -1);
  EXPECT_FALSE(plug->mAboutRequested.load());
  EXPECT_FALSE(plug->mUpdateCheckRequested.load());
  EXPECT_EQ(plug->GetTrackLabel(), "----------");
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PlugTest, TriggersActOnlyOnTheirChangeToOne)
{
  Automate(kMeterReset, 1);
  EXPECT_EQ(plug->mReset, 1);
  Automate(kMeterReset, 0);
  EXPECT_EQ(plug->mReset, 0);
  Automate(kGainMatch, 1);
  EXPECT_EQ(plug->mGainMatch, 1);
  Automate(kGainMatch, 1);
  EXPECT_EQ(plug->mGainMatch, 1);
}

TEST_F(PlugTest, SetParameterAndNotifyIgnoresAnUnchangedValueAndClampsTheRest)
{
  plug->SetParameterAndNotify(kPreGainLeft, false, 0.0);
  EXPECT_TRUE(host.events.empty());

  plug->SetParameterAndNotify(kPreGainLeft, false, 50.0);
  EXPECT_DOUBLE_EQ(Value(kPreGainLeft), 36.0);
  ASSERT_EQ(host.KindsFor(kPreGainLeft), "bpe");
  EXPECT_DOUBLE_EQ(host.events[1].value, 1.0);
  EXPECT_DOUBLE_EQ(plug->mPreGainLeft, 0.0) << "the handler does not run";
}
