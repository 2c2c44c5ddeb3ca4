#include "controls/IBInfoMenuQx.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

#include "controls/ControlCommand.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"
#include "presets/PlugPaths.h"

namespace
{
// Paths handed to the system are built in a buffer of this size; one that would not fit is
// not opened at all, since a cut path names some other file or folder.
constexpr size_t kMaxPathLen = 4096;
constexpr const char* kProductName = "Quarvel2";
constexpr const char* kManualSuffix = " manual.pdf";
} // namespace

IBInfoMenuQx::IBInfoMenuQx(IEditorDelegate& plug, int x, int y, const IBitmap& bitmap, int aboutCmd,
                           int updateCheckCmd, const std::string& dataFolder, const std::string& changelogURL,
                           int tooltipsParam, int autoUpdateParam, int enumParam, int resetGuiSizeCmd,
                           int resetGuiScaleCmd, int minGuiScaleCmd, const std::vector<int>& enumParams,
                           const std::vector<int>& commandIdxs, const std::vector<std::string>& commandTexts,
                           const std::vector<IParam*>& extraParams, int extraCmdBase)
  : IControl(BitmapFrameRECT(static_cast<float>(x), static_cast<float>(y), bitmap)), IBitmapBase(bitmap),
    mPlugin(plug), mDataFolder(dataFolder), mChangelogURL(changelogURL), mAboutCmd(aboutCmd),
    mUpdateCheckCmd(updateCheckCmd), mTooltipsParam(tooltipsParam), mAutoUpdateParam(autoUpdateParam),
    mEnumParam(enumParam), mResetGuiSizeCmd(resetGuiSizeCmd), mResetGuiScaleCmd(resetGuiScaleCmd),
    mMinGuiScaleCmd(minGuiScaleCmd), mEnumParams(enumParams), mCommandIdxs(commandIdxs),
    mCommandTexts(commandTexts), mExtraParamList(extraParams), mExtraCmdBase(extraCmdBase)
{
  AttachIControl(this);
}

std::string IBInfoMenuQx::ManualPath(const std::string& bundleResources)
{
  const std::string base = AppSupportPath();
  char path[kMaxPathLen];
  if (!base.empty())
  {
    const int n =
      std::snprintf(path, sizeof path, "%s/%s/%s%s", base.c_str(), kProductName, kProductName, kManualSuffix);
    struct stat st = {};
    if (n > 0 && static_cast<size_t>(n) < sizeof path && stat(path, &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  if (bundleResources.empty()) return std::string();
  const int n = std::snprintf(path, sizeof path, "%s/%s%s", bundleResources.c_str(), kProductName, kManualSuffix);
  if (n < 0 || static_cast<size_t>(n) >= sizeof path) return std::string();
  return path;
}

void IBInfoMenuQx::OnMouseDown(float, float, const IMouseMod&)
{
  SetDirty(false);
  BuildPluginMenu();
}

void IBInfoMenuQx::OnMouseUp(float, float, const IMouseMod&) { SetDirty(false); }

void IBInfoMenuQx::OnMouseOver(float, float, const IMouseMod&)
{
  mHover = true;
  SetDirty(false);
}

void IBInfoMenuQx::OnMouseOut()
{
  mHover = false;
  SetDirty(false);
}

void IBInfoMenuQx::Draw(IGraphics& g) { g.DrawBitmap(mBitmap, GetFrameRECT(), mHover ? 2 : 1, &mBlend); }

bool IBInfoMenuQx::IsOn(int paramIdx)
{
  const IParam* param = mPlugin.GetParam(paramIdx);
  return param && param->Int() == 1;
}

int IBInfoMenuQx::AddToggle(const char* text, int paramIdx)
{
  mMenu.AddItem(text, -1, IsOn(paramIdx) ? IPopupMenu::Item::kChecked : IPopupMenu::Item::kNoFlags);
  return mMenu.NItems() - 1;
}

void IBInfoMenuQx::AddParamSubmenu(const IParam& param, bool checkCurrent)
{
  auto* submenu = new IPopupMenu();
  for (int i = 0; i < param.NDisplayTexts(); ++i)
  {
    const bool checked = checkCurrent && i == param.Int();
    submenu->AddItem(param.GetDisplayTextAtIdx(i), -1,
                     checked ? IPopupMenu::Item::kChecked : IPopupMenu::Item::kNoFlags);
  }
  mMenu.AddItem(param.GetName(), submenu);
}

void IBInfoMenuQx::BuildPluginMenu()
{
  mAboutPos = mManualPos = mChangelogPos = mUpdateCheckPos = mAutoUpdatePos = -1;
  mDataFolderPos = mTooltipsPos = mResetGuiSizePos = mResetGuiScalePos = mMinGuiScalePos = -1;
  mEnumSubmenu = nullptr;
  mEnumSubmenus.clear();
  mExtraSubmenus.clear();
  mCommandItems.clear();
  mMenu.Clear();

  const auto add = [this](const char* text) {
    mMenu.AddItem(text);
    return mMenu.NItems() - 1;
  };

  add(">> Plugin menu <<");
  AddSeparator();
  mAboutPos = add("About ...");
  AddSeparator();
  mManualPos = add("Open manual ...");
  mChangelogPos = add("Changelog ...");
  if (mUpdateCheckCmd != -1) mUpdateCheckPos = add("Check for update ...");
  if (mAutoUpdateParam != -1) mAutoUpdatePos = AddToggle("Check for updates automatically", mAutoUpdateParam);
  AddSeparator();
  mDataFolderPos = add("Open data folder ...");
  if (mTooltipsParam != -1)
  {
    AddSeparator();
    mTooltipsPos = AddToggle("Tooltips", mTooltipsParam);
  }
  if (mEnumParam != -1)
  {
    if (const IParam* param = mPlugin.GetParam(mEnumParam))
    {
      AddSeparator();
      AddParamSubmenu(*param, true);
      mEnumSubmenu = mMenu.GetItem(mMenu.NItems() - 1)->GetSubmenu();
    }
  }
  if (mResetGuiSizeCmd != -1)
  {
    AddSeparator();
    mResetGuiSizePos = add("Reset GUI size");
  }
  if (mResetGuiScaleCmd != -1)
  {
    AddSeparator();
    mResetGuiScalePos = add("Reset GUI scale");
  }
  if (mMinGuiScaleCmd != -1) mMinGuiScalePos = add("Set min GUI scale");
  if (!mEnumParams.empty())
  {
    AddSeparator();
    for (const int paramIdx : mEnumParams)
    {
      const IParam* param = mPlugin.GetParam(paramIdx);
      if (!param) continue;
      AddParamSubmenu(*param, true);
      mEnumSubmenus.emplace_back(mMenu.GetItem(mMenu.NItems() - 1)->GetSubmenu(), paramIdx);
    }
  }
  if (!mExtraParamList.empty())
  {
    AddSeparator();
    for (size_t i = 0; i < mExtraParamList.size(); ++i)
    {
      if (!mExtraParamList[i]) continue;
      AddParamSubmenu(*mExtraParamList[i], false);
      mExtraSubmenus.emplace_back(mMenu.GetItem(mMenu.NItems() - 1)->GetSubmenu(), static_cast<int>(i));
    }
  }
  // A text without a command (or the reverse) would read past the shorter list.
  const size_t nCommands = std::min(mCommandIdxs.size(), mCommandTexts.size());
  if (nCommands > 0)
  {
    AddSeparator();
    for (size_t k = 0; k < nCommands; ++k) mCommandItems.emplace_back(add(mCommandTexts[k].c_str()), mCommandIdxs[k]);
  }

  if (IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, mMenu, mRECT, 0);
}

void IBInfoMenuQx::ChooseInMainMenu(int pos)
{
  IGraphics* ui = GetUI();
  if (pos < 0) return;
  if (pos == mAboutPos)
    SendControlCommand(*this, mAboutCmd);
  else if (pos == mUpdateCheckPos)
    SendControlCommand(*this, mUpdateCheckCmd);
  else if (pos == mManualPos)
  {
    if (mDataFolder.empty() || !ui) return;
    const std::string path = ManualPath(ui->GetResourcePath());
    if (!path.empty()) ui->OpenURL(path.c_str());
  }
  else if (pos == mChangelogPos)
  {
    if (ui) ui->OpenURL(mChangelogURL.c_str());
  }
  else if (pos == mDataFolderPos)
  {
    if (!mDataFolder.empty() && mDataFolder.size() < kMaxPathLen && ui) ui->OpenURL(mDataFolder.c_str());
  }
  else if (pos == mTooltipsPos)
    SetToggleParamFromMenu(mTooltipsParam, IsOn(mTooltipsParam) ? 0.0 : 1.0);
  else if (pos == mAutoUpdatePos)
    SetToggleParamFromMenu(mAutoUpdateParam, IsOn(mAutoUpdateParam) ? 0.0 : 1.0);
  else if (pos == mResetGuiSizePos)
    SendControlCommand(*this, mResetGuiSizeCmd);
  else if (pos == mResetGuiScalePos)
    SendControlCommand(*this, mResetGuiScaleCmd);
  else if (pos == mMinGuiScalePos)
    SendControlCommand(*this, mMinGuiScaleCmd);
  else
  {
    for (const auto& [itemPos, cmd] : mCommandItems)
      if (itemPos == pos) SendControlCommand(*this, cmd);
  }
}

void IBInfoMenuQx::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int)
{
  SetValue(0.0, 0);
  SetDirty(true);
  if (!pSelectedMenu) return;
  const int chosen = pSelectedMenu->GetChosenItemIdx();

  if (pSelectedMenu == &mMenu)
  {
    ChooseInMainMenu(chosen);
    return;
  }
  if (mEnumSubmenu && pSelectedMenu == mEnumSubmenu)
  {
    SetEnumParamFromMenu(mEnumParam, chosen);
    return;
  }
  for (const auto& [submenu, paramIdx] : mEnumSubmenus)
  {
    if (submenu != pSelectedMenu) continue;
    SetEnumParamFromMenu(paramIdx, chosen);
    return;
  }
  for (const auto& [submenu, entry] : mExtraSubmenus)
  {
    if (submenu != pSelectedMenu) continue;
    // Not a host parameter: the value is kept here and the command makes the plug-in act on it.
    mExtraParamList[static_cast<size_t>(entry)]->Set(static_cast<double>(chosen));
    SendControlCommand(*this, mExtraCmdBase + entry);
    return;
  }
}

void IBInfoMenuQx::SetToggleParamFromMenu(int paramIdx, double value)
{
  IParam* param = mPlugin.GetParam(paramIdx);
  if (!param || param->Value() == value) return;
  param->Set(value);
  mPlugin.SendParameterValueFromDelegate(paramIdx, value, false);
  mPlugin.SendParameterValueFromUI(paramIdx, std::clamp(param->ToNormalized(param->Value()), 0.0, 1.0));
}

void IBInfoMenuQx::SetEnumParamFromMenu(int paramIdx, int choice)
{
  const IParam* param = mPlugin.GetParam(paramIdx);
  if (!param || choice < 0 || param->Int() == choice) return;
  SetToggleParamFromMenu(paramIdx, static_cast<double>(choice));
}
