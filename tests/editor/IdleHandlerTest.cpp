// The idle handler's editor steps on a plug-in with a headless editor: the deferred resize,
// the once-per-process automatic check, the about box before the manual check, the update
// icon, a pending message and the meter display refresh. The version check is replaced by a
// counting stand-in, so no test touches the network; it still runs on the worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <memory>
#include <string>

#include "controls/IVTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/IdleHandler.h"
#include "editor/PlugEditorActions.h"
#include "editor/RecordConversions.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPanelControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/platform/IGraphicsHeadless.h"
#include "info/AboutText.h"
#include "info/VersionCheck.h"

namespace
{

std::atomic<int> gCheckCalls{0};
std::atomic<int> gCheckResult{kUpdateUpToDate};

int FakeCheck(const VersionCheckJob&, IMPlugPaths&, const std::atomic<bool>&)
{
  ++gCheckCalls;
  return gCheckResult;
}

// Positions of the small control list the test editor holds.
enum TestPosition
{
  kPosUpdateIcon = 0,
  kPosNeedleA,
  kPosRedNeedleA,
  kPosLedA,
  kPosCurrentA,
  kPosMaxA,
  kPosNeedleB,
  kPosRedNeedleB,
  kPosLedB,
  kPosCurrentB,
  kPosMaxB,
  kNumTestControls
};

const RecordColor kNormal{255, 10, 20, 30};
const RecordColor kOver{255, 200, 0, 0};

// A plug-in with an open headless editor whose theme 0 record points at the test controls;
// every other role lies outside the control list.
struct EditorPlug
{
  Quarvel2 plug;
  IGraphicsHeadless* g = nullptr;

  EditorPlug()
  {
    plug.mMakeGraphicsFunc = [this] { return new IGraphicsHeadless(plug, 944, 308, 60, 1.f); };
    plug.mLayoutFunc = [](IGraphics* pGraphics) {
      const IRECT r(0, 0, 10, 10);
      pGraphics->AttachPopupMenuControl();
      for (int i = 0; i < kNumTestControls; ++i)
      {
        const bool readout = i == kPosCurrentA || i == kPosMaxA || i == kPosCurrentB || i == kPosMaxB;
        if (readout)
          pGraphics->AttachControl(new IVTextControlQx(r, "", IText(10.f, COLOR_BLACK), COLOR_WHITE, false));
        else
          pGraphics->AttachControl(new IPanelControl(r, COLOR_BLACK));
      }
    };
    ThemeControlRecord& record = plug.mThemeControlIdx[0];
    for (int32_t& position : record.controlIdx)
      position = 1000;
    record.controlIdx[kSlotNeedleA] = kPosNeedleA;
    record.controlIdx[kSlotRedNeedleA] = kPosRedNeedleA;
    record.controlIdx[kSlotOverloadLedA] = kPosLedA;
    record.controlIdx[kSlotCurrentReadoutA] = kPosCurrentA;
    record.controlIdx[kSlotMaxReadoutA] = kPosMaxA;
    record.controlIdx[kSlotNeedleB] = kPosNeedleB;
    record.controlIdx[kSlotRedNeedleB] = kPosRedNeedleB;
    record.controlIdx[kSlotOverloadLedB] = kPosLedB;
    record.controlIdx[kSlotCurrentReadoutB] = kPosCurrentB;
    record.controlIdx[kSlotMaxReadoutB] = kPosMaxB;
    record.readoutColor = kNormal;
    record.readoutOverColor = kOver;
    plug.mCommonControlIdx.mUpdateIconControlIdx = kPosUpdateIcon;
    plug.mTheme = 0;
    plug.mOnlineUpdateCheck = 0;
    plug.OpenWindow(nullptr);
    g = static_cast<IGraphicsHeadless*>(plug.GetUI());
    EXPECT_EQ(g ? g->NControls() : 0, static_cast<int>(kNumTestControls));
  }
  ~EditorPlug() { plug.CloseWindow(); }

  IControl& At(int position) const { return *g->GetControl(position); }
  std::string Text(int position) const { return static_cast<IVTextControlQx&>(At(position)).GetStr(); }
  void Tick(UpdateCheckFlags& flags) { RunEditorIdle(plug, flags, FakeCheck); }
  // Ticks until the instance's version checks have been taken (a bound catches a hang).
  void Settle(UpdateCheckFlags& flags)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (VersionCheckPending(plug) && std::chrono::steady_clock::now() < deadline)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Tick(flags);
    }
    EXPECT_FALSE(VersionCheckPending(plug));
  }
};

class IdleHandlerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    gCheckCalls = 0;
    gCheckResult = kUpdateUpToDate;
  }
  UpdateCheckFlags flags;
};

// The cases that start version checks on worker threads.
using IdleHandlerThreads = IdleHandlerTest;

TEST_F(IdleHandlerTest, ResizeWaitsUntilTheMenuHasClosed)
{
  EditorPlug e;
  e.plug.mLayoutWidthFactor = 0.5f;
  e.plug.mGuiScale = 2.0;
  e.plug.mResizePending = true;
  IPopupMenu menu;
  menu.AddItem("One");
  e.g->CreatePopupMenu(e.At(kPosNeedleA), menu, IRECT(0, 0, 10, 10));
  ASSERT_GT(e.g->GetPopupMenuControl()->GetState(), 0);

  e.Tick(flags);
  EXPECT_TRUE(e.plug.mResizePending);
  EXPECT_EQ(e.g->Width(), 944);

  e.g->GetPopupMenuControl()->Collapse();
  e.Tick(flags);
  EXPECT_FALSE(e.plug.mResizePending);
  EXPECT_EQ(e.g->Width(), 472);
  EXPECT_EQ(e.g->Height(), 308);
  EXPECT_EQ(e.g->GetDrawScale(), 2.0f);
}

TEST_F(IdleHandlerThreads, AutomaticCheckRunsOncePerProcessAndLightsEveryIcon)
{
  gCheckResult = kUpdateAvailable;
  EditorPlug first;
  EditorPlug second;
  first.Tick(flags);
  EXPECT_EQ(gCheckCalls, 0) << "the check is off";

  first.plug.mOnlineUpdateCheck = 1;
  second.plug.mOnlineUpdateCheck = 1;
  first.Tick(flags);
  first.Settle(flags);
  second.Tick(flags);
  EXPECT_FALSE(VersionCheckPending(second.plug));
  EXPECT_EQ(gCheckCalls, 1);
  EXPECT_TRUE(flags.updateAvailable);
  EXPECT_EQ(first.At(kPosUpdateIcon).GetValue(), 1.0);
  EXPECT_EQ(second.At(kPosUpdateIcon).GetValue(), 1.0);
  EXPECT_TRUE(first.g->GetMessageBoxes().empty()) << "the automatic check shows no message";
}

TEST_F(IdleHandlerThreads, AboutBoxThenManualCheckWhoseAnswerTurnsTheIconOff)
{
  EditorPlug e;
  flags.updateAvailable = true;
  e.Tick(flags);
  ASSERT_EQ(e.At(kPosUpdateIcon).GetValue(), 1.0);

  gCheckResult = kUpdateUpToDate;
  e.plug.mAboutRequested = true;
  e.plug.mUpdateCheckRequested = true;
  e.Tick(flags);
  EXPECT_FALSE(e.plug.mAboutRequested);
  EXPECT_FALSE(e.plug.mUpdateCheckRequested);
  EXPECT_EQ(e.g->GetMessageBoxes().size(), 1u) << "the check's answer comes at a later tick";
  e.Settle(flags);
  EXPECT_EQ(gCheckCalls, 1);
  const auto& boxes = e.g->GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, kAboutTitle);
  EXPECT_EQ(boxes[0].text, ComposeAboutText(AboutInputsFromPlug(e.plug)));
  EXPECT_EQ(boxes[1].caption, kUpdateCheckTitle);
  EXPECT_EQ(boxes[1].text, UpdateCheckMessage(kUpdateUpToDate));
  EXPECT_FALSE(flags.updateAvailable);
  EXPECT_EQ(e.At(kPosUpdateIcon).GetValue(), 0.0);
}

TEST_F(IdleHandlerTest, PendingMessageIsShownOnce)
{
  EditorPlug e;
  ICMessageBox& message = e.plug.GetMessageBox();
  message.mMessageText = "Text";
  message.mMessageTitle = "Title";
  message.mMessagePending = true;
  e.Tick(flags);
  e.Tick(flags);
  const auto& boxes = e.g->GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Text");
  EXPECT_EQ(boxes[0].caption, "Title");
  EXPECT_EQ(boxes[0].type, kMB_OK);
}

double Gain(double dbfs)
{
  return std::pow(10.0, dbfs / 20.0);
}

// VU mode at the default reference of -18 dB: channel A's needle at the reference, its maximum
// 1 dB over it, its held level 6 dB under it; channel B silent.
void FeedChannelA(Quarvel2& plug)
{
  plug.mMeterMode = kMeterVU;
  plug.mRefLevelVU = -18.0;
  MeterState& m = plug.mMeter;
  m.mChannelMeters[0].needleOut = Gain(-18.0);
  m.mChannelMeters[0].maxOut = Gain(-17.0);
  m.mRedNeedles[0].value = Gain(-24.0);
  m.mOverloadLeds[0].value = 0.5;
  m.mDisplayRefreshPending = true;
}

TEST_F(IdleHandlerTest, DisplayRefreshSetsNeedlesLedsAndReadoutsOfBothChannels)
{
  EditorPlug e;
  e.plug.mLayout = kMeterLayoutDual;
  e.plug.mRedNeedleMode = 2;
  FeedChannelA(e.plug);
  e.Tick(flags);

  EXPECT_FALSE(e.plug.mMeter.mDisplayRefreshPending);
  EXPECT_NEAR(e.At(kPosNeedleA).GetValue(), 0.725, 1e-12);
  EXPECT_NEAR(e.At(kPosRedNeedleA).GetValue(), 0.37, 1e-12);
  EXPECT_EQ(e.At(kPosLedA).GetValue(), 0.5);
  EXPECT_EQ(e.Text(kPosCurrentA), "-6.0");
  EXPECT_EQ(e.Text(kPosMaxA), "1.0");
  EXPECT_EQ(e.At(kPosCurrentA).GetText().mFGColor, ToIColor(kNormal));
  EXPECT_EQ(e.At(kPosMaxA).GetText().mFGColor, ToIColor(kOver));
  EXPECT_EQ(e.Text(kPosCurrentB), "-126.0");
  EXPECT_EQ(e.Text(kPosMaxB), "-INF");
  EXPECT_EQ(e.plug.GetMaxReadout(0), 1.0);
  EXPECT_EQ(e.plug.GetMaxReadout(1), -std::numeric_limits<double>::infinity());
}

TEST_F(IdleHandlerTest, SingleLayoutLeavesChannelBAloneButStoresBothMaxima)
{
  EditorPlug e;
  e.plug.mLayout = kMeterLayoutSingle;
  e.plug.mRedNeedleMode = 1;
  FeedChannelA(e.plug);
  e.plug.mMeter.mChannelMeters[1].maxOut = Gain(-20.0);
  e.plug.mMeter.mChannelMeters[1].needleOut = Gain(-20.0);
  e.Tick(flags);

  EXPECT_NEAR(e.At(kPosRedNeedleA).GetValue(), 0.8, 1e-12) << "Max: the maximum's position";
  EXPECT_EQ(e.At(kPosNeedleB).GetValue(), 0.0);
  EXPECT_EQ(e.Text(kPosMaxB), "");
  EXPECT_EQ(e.plug.GetMaxReadout(1), -2.0);
}

TEST_F(IdleHandlerTest, RedNeedleOffLeavesTheRedNeedleWhereItWas)
{
  EditorPlug e;
  e.plug.mRedNeedleMode = 0;
  e.At(kPosRedNeedleA).SetValue(0.3);
  FeedChannelA(e.plug);
  e.Tick(flags);
  EXPECT_EQ(e.At(kPosRedNeedleA).GetValue(), 0.3);
  EXPECT_NEAR(e.At(kPosNeedleA).GetValue(), 0.725, 1e-12);
}

// The plug-in's own idle tick reaches the editor steps only through the installed actions.
TEST_F(IdleHandlerTest, PlugInIdleTickRunsTheInstalledEditorSteps)
{
  EditorPlug without;
  FeedChannelA(without.plug);
  without.plug.OnIdle();
  EXPECT_EQ(without.At(kPosNeedleA).GetValue(), 0.0);

  EditorPlug with;
  InstallEditorActions(with.plug);
  FeedChannelA(with.plug);
  with.plug.OnIdle();
  EXPECT_NEAR(with.At(kPosNeedleA).GetValue(), 0.725, 1e-12);
  EXPECT_FALSE(with.plug.mMeter.mDisplayRefreshPending);
}

} // namespace
