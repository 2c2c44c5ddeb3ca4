// The version check against a local service that takes its time, with the plug-in hosted
// through the VST3 adapter and its editor open: the host's calls never wait for the request,
// the outcome arrives at a later tick, and nothing of the request outlives the instance.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/Quarvel2.h"
#include "editor/IdleHandler.h"
#include "framework/graphics/IPanelControl.h"
#include "framework/platform/IGraphicsHeadless.h"
#include "framework/vst3/IPlugVST3.h"
#include "info/LoopbackHttpServer.h"
#include "info/VersionCheckWorker.h"
#include "support/Watchdog.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Where the checks go instead of the maker's service; set before any check starts.
std::string gServiceBase;

int CheckLocalService(const VersionCheckJob& job, IMPlugPaths& holder, const std::atomic<bool>& cancel)
{
  VersionCheckJob local = job;
  local.baseAddress = gServiceBase;
  return CheckVersionOnline(local, holder, cancel);
}

// The product's idle steps, with the checks sent to the local service.
class LocalServiceActions final : public IQuarvel2EditorActions
{
public:
  void OnIdleWithEditor(Quarvel2& plug) override { RunEditorIdle(plug, mFlags, CheckLocalService); }
  void OnEditorClosed(Quarvel2& plug) override { DropVersionChecks(plug); }
  void ApplyGuiState(Quarvel2&) override {}
  void EnableTooltips(Quarvel2&, bool) override {}
  bool PreGainKnobHasControlModifier(Quarvel2&, int) override { return false; }
  bool TrackLabelText(Quarvel2&, std::string&) override { return false; }
  double DrawScale(Quarvel2&) override { return 1.0; }
  void LoadChosenPresetFile(Quarvel2&) override {}
  void SaveChosenPresetFile(Quarvel2&) override {}

private:
  UpdateCheckFlags mFlags;
};

// An instance in the adapter, "Online Update Check" on, with an open headless editor whose
// only control is the update icon.
class HostedPlug
{
public:
  HostedPlug() : mPlug(new Quarvel2()), mAdapter(new IPlugVST3(mPlug))
  {
    mPlug->mMakeGraphicsFunc = [this] { return new IGraphicsHeadless(*mPlug, 944, 308, 60, 1.f); };
    mPlug->mLayoutFunc = [](IGraphics* g) { g->AttachControl(new IPanelControl(IRECT(0, 0, 10, 10), COLOR_BLACK)); };
    mPlug->mCommonControlIdx.mUpdateIconControlIdx = 0;
    mPlug->mEditorActions = &mActions;
    mPlug->mOnlineUpdateCheck = 1;
    mPlug->OpenWindow(nullptr);
  }
  ~HostedPlug()
  {
    mPlug->CloseWindow();
    mAdapter->release();
  }
  HostedPlug(const HostedPlug&) = delete;
  HostedPlug& operator=(const HostedPlug&) = delete;

  Quarvel2& Plug() { return *mPlug; }
  IPlugVST3& Adapter() { return *mAdapter; }
  double Icon() { return mPlug->GetUI()->GetControl(0)->GetValue(); }
  size_t Messages() { return static_cast<IGraphicsHeadless*>(mPlug->GetUI())->GetMessageBoxes().size(); }

  // Idle ticks until the check's outcome has been taken (a bound catches a hang).
  void TickUntilTaken()
  {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (VersionCheckPending(*mPlug) && Clock::now() < deadline)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      mPlug->OnIdleTick_ui();
    }
    EXPECT_FALSE(VersionCheckPending(*mPlug));
  }

private:
  LocalServiceActions mActions;
  Quarvel2* mPlug;
  IPlugVST3* mAdapter;
};

struct AnswerCase
{
  const char* body;
  double icon;
};

TEST(VersionCheckThreads, HostCallsNeverWaitForTheServiceAndItsAnswerComesAtALaterTick)
{
  for (const AnswerCase& c : {AnswerCase{"2.8.0", 1.0}, AnswerCase{"", 0.0}})
  {
    SCOPED_TRACE(c.body);
    LoopbackHttpServer server(LoopbackHttpServer::Mode::kHeld, c.body);
    ASSERT_NE(server.Port(), 0);
    gServiceBase = server.Address();
    HostedPlug host;
    // A host call that waits for the service comes back only when this lets the service answer.
    Watchdog watchdog(std::chrono::seconds(10), [&] { server.Release(); });

    // The host's main thread until the service holds the request, and many calls more.
    for (int i = 0, held = 0; held < 300 && !watchdog.Fired(); ++i)
    {
      if (server.Asked()) ++held;
      host.Adapter().getParamNormalized(kPreGainLeft);
      host.Adapter().setParamNormalized(kPreGainLeft, (i % 10) / 10.0);
      host.Plug().OnIdleTick_ui();
    }
    EXPECT_FALSE(watchdog.Fired()) << "a host call waited for the service";
    watchdog.Disarm();
    EXPECT_EQ(server.BytesSent(), 0u) << "the service still holds the request";
    EXPECT_TRUE(server.Asked());
    EXPECT_TRUE(VersionCheckPending(host.Plug()));
    EXPECT_EQ(host.Icon(), 0.0);

    server.Release();
    host.TickUntilTaken();
    EXPECT_EQ(host.Icon(), c.icon);
    EXPECT_EQ(host.Plug().GetPlugPaths().mUpdateStatus, 0);
    EXPECT_EQ(host.Messages(), 0u) << "the automatic check shows nothing";
  }
}

// The request still hangs when the editor closes and the instance goes; the module's end
// (ModuleExit) then finds the thread ending at once.
TEST(VersionCheckThreads, NothingOfAHangingRequestOutlivesTheInstance)
{
  JoinVersionCheckThreads();
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kHeld, "2.8.0");
  ASSERT_NE(server.Port(), 0);
  gServiceBase = server.Address();
  {
    HostedPlug host;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!server.Asked() && Clock::now() < deadline) host.Plug().OnIdleTick_ui();
    ASSERT_TRUE(server.Asked());
  }
  EXPECT_EQ(VersionCheckThreadCount(), 1u);
  // A transfer left running ends only when this lets the service answer.
  Watchdog watchdog(std::chrono::seconds(10), [&] { server.Release(); });
  JoinVersionCheckThreads();
  EXPECT_FALSE(watchdog.Fired()) << "the transfer was not cancelled";
  EXPECT_EQ(server.BytesSent(), 0u);
  EXPECT_EQ(VersionCheckThreadCount(), 0u);
}
} // namespace
