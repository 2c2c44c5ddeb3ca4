#include "editor/IdleHandler.h"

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

} // namespace

UpdateCheckFlags& ProcessUpdateCheckFlags()
{
  static UpdateCheckFlags flags;
  return flags;
}

int CheckVersionOnline(Quarvel2& plug)
{
  return CheckPlugVersion(plug, plug.GetPlugPaths());
}

void RunEditorIdle(Quarvel2& plug, UpdateCheckFlags& flags, VersionCheckFunc check)
{
  IGraphics* ui = plug.GetUI();
  ResizeIfPending(plug, ui);

  // Set before the check, so that no later tick of any instance repeats it, whatever the
  // result.
  if (plug.mOnlineUpdateCheck.load(std::memory_order_relaxed) > 0 &&
      !flags.checkDone.exchange(true, std::memory_order_acq_rel))
    flags.updateAvailable.store(check(plug) == kUpdateAvailable, std::memory_order_relaxed);

  if (plug.mAboutRequested.exchange(false, std::memory_order_acquire) && ui)
    ui->ShowMessageBox(ComposeAboutText(AboutInputsFromPlug(plug)).c_str(), kAboutTitle, kMB_OK);

  if (plug.mUpdateCheckRequested.exchange(false, std::memory_order_acquire))
  {
    const int code = check(plug);
    flags.updateAvailable.store(code == kUpdateAvailable, std::memory_order_relaxed);
    if (ui)
      ui->ShowMessageBox(UpdateCheckMessage(code), kUpdateCheckTitle, kMB_OK);
  }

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
