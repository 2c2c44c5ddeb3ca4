#include "editor/IdleHandler.h"

#include <cstring>
#include <map>

#include "core/Quarvel2.h"
#include "editor/ControlVisibility.h"
#include "editor/MeterDisplay.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "info/AboutText.h"
#include "info/VersionCheck.h"

namespace
{

constexpr float kDualEditorWidth = 944.0f;
constexpr int kEditorHeight = 308;

// A resize waits while the in-editor menu is open: it would move the menu's anchor.
void ResizeIfPending(Quarvel2& plug, IGraphics* ui)
{
  if (!plug.mResizePending.load(std::memory_order_acquire))
    return;
  const IPopupMenuControl* menu = ui ? ui->GetPopupMenuControl() : nullptr;
  if (menu && menu->GetState() > 0)
    return;
  plug.mResizePending.store(false, std::memory_order_relaxed);
  if (ui)
    ui->Resize(static_cast<int>(plug.mLayoutWidthFactor * kDualEditorWidth), kEditorHeight,
               static_cast<float>(plug.mGuiScale), true);
}

void UpdateIcon(Quarvel2& plug, IGraphics* ui, const UpdateCheckFlags& flags)
{
  IControl* icon = ui ? ControlAt(*ui, plug.mCommonControlIdx.mUpdateIconControlIdx) : nullptr;
  if (!icon)
    return;
  const double v = icon->GetValue(0);
  const bool available = flags.updateAvailable.load(std::memory_order_relaxed);
  if (v == 0.0 && available)
    icon->SetValue(1.0, 0);
  else if (v == 1.0 && !available)
    icon->SetValue(0.0, 0);
  else
    return;
  icon->SetDirty(true, kNoValIdx);
}

// The checks of each instance that has one running or finished, by instance.
struct InstanceChecks
{
  VersionCheckWorker automatic;
  VersionCheckWorker manual;
};

std::map<const Quarvel2*, InstanceChecks>& PendingChecks()
{
  static std::map<const Quarvel2*, InstanceChecks> checks;
  return checks;
}

void StoreOutcome(Quarvel2& plug, const VersionCheckOutcome& outcome)
{
  IMPlugPaths& holder = plug.GetPlugPaths();
  std::memcpy(holder.mUpdateReply, outcome.holder.mUpdateReply, sizeof holder.mUpdateReply);
  holder.mUpdateStatus = outcome.holder.mUpdateStatus;
}

// Starts a check of the plug-in; the outcome of a check that could not start, at once.
std::optional<VersionCheckOutcome> StartCheck(Quarvel2& plug, VersionCheckWorker& worker, VersionCheckFunc check)
{
  IMPlugPaths& holder = plug.GetPlugPaths();
  holder.mUpdateStatus = -1;
  holder.mUpdateReply[0] = '\0';
  if (worker.Start(check, PlugVersionCheckJob(plug))) return std::nullopt;
  VersionCheckOutcome failed;
  failed.code = kUpdateNoHandle;
  return failed;
}

void ShowAboutIfRequested(Quarvel2& plug, IGraphics* ui)
{
  if (plug.mAboutRequested.exchange(false, std::memory_order_acquire) && ui)
    ui->ShowMessageBox(ComposeAboutText(AboutInputsFromPlug(plug)).c_str(), kAboutTitle, kMB_OK);
}

// The automatic check, the about box and the manual check, in this order. An instance with
// no check running and none to start makes no entry: such a tick allocates nothing.
void RunVersionChecks(Quarvel2& plug, IGraphics* ui, UpdateCheckFlags& flags, VersionCheckFunc check)
{
  auto& pending = PendingChecks();
  auto found = pending.find(&plug);
  // Set before the check, so that no later tick of any instance repeats it, whatever the
  // result.
  const bool startAutomatic = plug.mOnlineUpdateCheck.load(std::memory_order_relaxed) > 0 &&
                              !flags.checkDone.exchange(true, std::memory_order_acq_rel);
  if (found == pending.end() && !startAutomatic && !plug.mUpdateCheckRequested.load(std::memory_order_acquire))
  {
    ShowAboutIfRequested(plug, ui);
    return;
  }
  InstanceChecks& checks = found != pending.end() ? found->second : pending[&plug];

  std::optional<VersionCheckOutcome> automatic = checks.automatic.TakeOutcome();
  if (startAutomatic)
    automatic = StartCheck(plug, checks.automatic, check);
  if (automatic)
  {
    StoreOutcome(plug, *automatic);
    flags.updateAvailable.store(automatic->code == kUpdateAvailable, std::memory_order_relaxed);
  }

  ShowAboutIfRequested(plug, ui);

  std::optional<VersionCheckOutcome> manual = checks.manual.TakeOutcome();
  if (!manual && !checks.manual.Running() && plug.mUpdateCheckRequested.exchange(false, std::memory_order_acquire))
    manual = StartCheck(plug, checks.manual, check);
  if (manual)
  {
    StoreOutcome(plug, *manual);
    flags.updateAvailable.store(manual->code == kUpdateAvailable, std::memory_order_relaxed);
    if (ui)
      ui->ShowMessageBox(UpdateCheckMessage(manual->code), kUpdateCheckTitle, kMB_OK);
  }
  if (!checks.automatic.Running() && !checks.manual.Running())
    pending.erase(&plug);
}

} // namespace

UpdateCheckFlags& ProcessUpdateCheckFlags()
{
  static UpdateCheckFlags flags;
  return flags;
}

bool VersionCheckPending(const Quarvel2& plug) { return PendingChecks().count(&plug) != 0; }

void DropVersionChecks(const Quarvel2& plug) { PendingChecks().erase(&plug); }

void RunEditorIdle(Quarvel2& plug, UpdateCheckFlags& flags, VersionCheckFunc check)
{
  IGraphics* ui = plug.GetUI();
  ResizeIfPending(plug, ui);

  RunVersionChecks(plug, ui, flags, check);

  UpdateIcon(plug, ui, flags);

  ICMessageBox& message = plug.GetMessageBox();
  if (message.mMessagePending)
  {
    message.mMessagePending = false;
    if (ui)
      ui->ShowMessageBox(message.mMessageText.c_str(), message.mMessageTitle.c_str(), kMB_OK);
  }

  if (!plug.mMeter.mDisplayRefreshPending.exchange(false, std::memory_order_acquire))
    return;
  if (ui)
    UpdateMeterDisplay(plug, *ui);
  UpdateIcon(plug, ui, flags);
}
