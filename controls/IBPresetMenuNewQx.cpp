#include "controls/IBPresetMenuNewQx.h"

#include <algorithm>

#include "controls/ControlCommand.h"
#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/Utf8.h"
#include "framework/plug/IPlugBase.h"

namespace
{
// Longest dropped path taken. A longer one is refused rather than cut, since a cut path names
// some other file.
constexpr size_t kMaxDroppedPathLen = 2048;

// Clears the bank's recall flag however the restore ends, so that no later load or restore
// runs filtered by mistake.
class RecallScope
{
public:
  explicit RecallScope(PresetBank& bank) : mBank(bank) { mBank.mPresetMenuRecall = true; }
  ~RecallScope() { mBank.mPresetMenuRecall = false; }
  RecallScope(const RecallScope&) = delete;
  RecallScope& operator=(const RecallScope&) = delete;

private:
  PresetBank& mBank;
};

bool EndsWith(const std::string& text, const std::string& suffix)
{
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

std::string ShortenWithEllipsis(const std::string& text, int n)
{
  if (n < 7 || text.empty()) return text;
  const std::u32string cps = Utf8ToCodePoints(text);
  if (static_cast<int>(cps.size()) < n) return text;
  const size_t h = static_cast<size_t>(n / 2);
  const size_t tail = static_cast<size_t>(n) - h;
  std::u32string out = cps.substr(0, h) + cps.substr(cps.size() - tail);
  out.replace(h - 2, 5, U" ... ");
  return CodePointsToUtf8(out);
}

template <int N>
IBPresetMenuNewQx<N>::IBPresetMenuNewQx(IPlugBase& plug, const IRECT& bounds, const IRECT& nameRect, int prevX,
                                        int prevY, const IRECT& nameTextRect, const IText& text,
                                        const IBitmap& prevBitmap, int nextX, int nextY, const IBitmap& nextBitmap,
                                        const std::array<std::string, N>& categoryNames, int loadCmd, int saveCmd,
                                        int saveDefaultCmd, int menuOpenedCmd, int afterResetCmd, int afterRecallCmd,
                                        PresetBank& bank, const std::string& folder, const std::string& fileExt,
                                        int maxNameChars, bool arrowHoverFill, bool arrowsEnabled, bool userFromFiles)
  : IControl(bounds), mPlugin(plug), mBank(&bank), mFolder(folder), mUserFolder(folder), mFileExt(fileExt),
    mLoadCmd(loadCmd), mSaveCmd(saveCmd), mSaveDefaultCmd(saveDefaultCmd), mMenuOpenedCmd(menuOpenedCmd),
    mAfterResetCmd(afterResetCmd), mAfterRecallCmd(afterRecallCmd), mMaxNameChars(maxNameChars),
    mNameRect(nameRect), mNameTextRect(nameTextRect),
    mPrevRect(BitmapFrameRECT(static_cast<float>(prevX), static_cast<float>(prevY), prevBitmap)),
    mNextRect(BitmapFrameRECT(static_cast<float>(nextX), static_cast<float>(nextY), nextBitmap)),
    mPrevBitmap(prevBitmap), mNextBitmap(nextBitmap), mArrowsEnabled(arrowsEnabled), mArrowHoverFill(arrowHoverFill),
    mUserFromFiles(userFromFiles), mCategoryNames(categoryNames)
{
  mText = text;
  // Two quick clicks on an arrow step twice.
  mDblAsSingleClick = true;
}

template <int N>
void IBPresetMenuNewQx<N>::SetPartRECTs(const IRECT& nameRect, const IRECT& nameTextRect, const IRECT& prevRect,
                                        const IRECT& nextRect)
{
  mNameRect = nameRect;
  mNameTextRect = nameTextRect;
  mPrevRect = prevRect;
  mNextRect = nextRect;
}

template <int N>
void IBPresetMenuNewQx<N>::SendCommand(int cmd) const
{
  SendControlCommand(*this, cmd);
}

template <int N>
int IBPresetMenuNewQx<N>::NEntries() const
{
  return static_cast<int>(mBank->mFactoryPresets.size() + mBank->mUserPresets.size());
}

template <int N>
const PresetEntry* IBPresetMenuNewQx<N>::EntryAt(int position) const
{
  const int nFactory = static_cast<int>(mBank->mFactoryPresets.size());
  if (position < 0 || position >= NEntries()) return nullptr;
  if (position < nFactory) return mBank->mFactoryPresets[static_cast<size_t>(position)].get();
  return mBank->mUserPresets[static_cast<size_t>(position - nFactory)].get();
}

template <int N>
void IBPresetMenuNewQx<N>::RecallPresetEntry(const PresetEntry& entry)
{
  {
    RecallScope scope(*mBank);
    CopyPresetToSlot(mPlugin, entry, 0);
    mPlugin.RestorePreset(0);
    mPlugin.DirtyParametersFromUI();
  }
  SendCommand(mAfterRecallCmd);
}

template <int N>
void IBPresetMenuNewQx<N>::OnMouseDown(float x, float y, const IMouseMod&)
{
  mPrevPressed = mNextPressed = false;
  if (mNameRect.Contains(x, y))
  {
    // The plug-in rescans the user presets before the menu lists them.
    SendCommand(mMenuOpenedCmd);
    SetDirty(true);
    BuildPresetMenu();
    SetDirty(true);
    return;
  }
  if (!mArrowsEnabled) return;
  if (mPrevRect.Contains(x, y))
    StepArrow(true);
  else if (mNextRect.Contains(x, y))
    StepArrow(false);
  else
    return;
  SetDirty(true);
}

template <int N>
void IBPresetMenuNewQx<N>::StepArrow(bool previous)
{
  const int total = NEntries();
  const int current = total == 0 ? -1 : std::clamp(mCurrentEntry, 0, total - 1);
  int target = -1;
  if (previous)
  {
    if (current <= 0)
      mCurrentEntry = total == 0 ? -1 : 0;
    else
      target = mCurrentEntry = current - 1;
    mPrevPressed = true;
  }
  else
  {
    if (current + 1 >= total)
      mCurrentEntry = total - 1;
    else
      target = mCurrentEntry = current + 1;
    mNextPressed = true;
  }
  if (const PresetEntry* entry = EntryAt(target)) RecallPresetEntry(*entry);
}

template <int N>
void IBPresetMenuNewQx<N>::OnMouseUp(float, float, const IMouseMod&)
{
  mPrevPressed = mNextPressed = false;
  SetDirty(true);
}

template <int N>
void IBPresetMenuNewQx<N>::OnMouseOver(float x, float y, const IMouseMod&)
{
  mNameHover = mNameRect.Contains(x, y);
  mPrevHover = mArrowsEnabled && mPrevRect.Contains(x, y);
  mNextHover = mArrowsEnabled && mNextRect.Contains(x, y);
  SetDirty(false);
}

template <int N>
void IBPresetMenuNewQx<N>::OnMouseOut()
{
  mPrevPressed = mNextPressed = false;
  mNameHover = mPrevHover = mNextHover = false;
  SetDirty(false);
}

template <int N>
void IBPresetMenuNewQx<N>::OnDrop(const char* str)
{
  if (!str || !*str) return;
  const std::string path = str;
  if (path.size() > kMaxDroppedPathLen || !EndsWith(path, "." + mFileExt)) return;
  mChosenFile = path;
  SendCommand(mLoadCmd);
  SendCommand(mAfterRecallCmd);
}

template <int N>
void IBPresetMenuNewQx<N>::BuildPresetMenu()
{
  mTopFactoryItems.clear();
  mSubmenuFactoryItems.clear();
  mTopFactoryFirstPos = -1;
  mFactorySubmenu = mUserSubmenu = nullptr;
  mMenu.Clear();

  const auto add = [this](const char* text) {
    mMenu.AddItem(text);
    return mMenu.NItems() - 1;
  };
  const auto separator = [this]() { mMenu.AddItem("", -1, IPopupMenu::Item::kSeparator); };

  add(">> Preset menu <<");
  separator();
  mLoadPos = add("Load preset ...");
  mResetPos = add("Reset to default");
  separator();
  mSavePos = add("Save preset ...");
  mSaveDefaultPos = add("Save as default");

  const auto& factory = mBank->mFactoryPresets;
  const auto hasCategory = [&factory](int category) {
    return std::any_of(factory.begin(), factory.end(), [category](const auto& e) { return e->mCategory == category; });
  };
  if (hasCategory(0))
  {
    separator();
    mTopFactoryFirstPos = mMenu.NItems();
    for (size_t i = 0; i < factory.size(); ++i)
    {
      if (factory[i]->mCategory != 0) continue;
      add(factory[i]->mName.c_str());
      mTopFactoryItems.push_back(static_cast<int>(i));
    }
  }
  if (hasCategory(-1))
  {
    separator();
    auto* submenu = new IPopupMenu();
    for (size_t i = 0; i < factory.size(); ++i)
    {
      if (factory[i]->mCategory != -1) continue;
      submenu->AddItem(factory[i]->mName.c_str());
      mSubmenuFactoryItems.push_back(static_cast<int>(i));
    }
    mMenu.AddItem("Factory", submenu);
    mFactorySubmenu = submenu;
  }
  if (!mBank->mUserPresets.empty())
  {
    separator();
    auto* submenu = new IPopupMenu();
    for (const auto& entry : mBank->mUserPresets) submenu->AddItem(entry->mName.c_str());
    mMenu.AddItem("User", submenu);
    mUserSubmenu = submenu;
  }

  if (IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, mMenu, mRECT, 0);
}

template <int N>
void IBPresetMenuNewQx<N>::PromptForPresetFile(EFileAction action, int cmd)
{
  IGraphics* ui = GetUI();
  mChosenFile.clear();
  if (!ui) return;
  // The dialog may finish later (an in-editor path entry): the command goes out only once
  // the path is known, also after a cancel, which leaves the path empty.
  ui->PromptForFile(
    mChosenFile, mFolder, action, mFileExt.c_str(),
    [this, action, cmd](const std::string& file, const std::string& folder) {
      mChosenFile = file;
      if (!folder.empty()) mFolder = folder;
      SendCommand(cmd);
      if (action == EFileAction::Open) SendCommand(mAfterRecallCmd);
    },
    action == EFileAction::Save ? "Save preset as" : "Load preset");
}

template <int N>
void IBPresetMenuNewQx<N>::ChooseInMainMenu(int pos)
{
  if (pos == mLoadPos)
    PromptForPresetFile(EFileAction::Open, mLoadCmd);
  else if (pos == mResetPos)
  {
    // Without the recall flag: every parameter takes the default entry's value.
    CopyPresetToSlot(mPlugin, mBank->mDefaultPreset, 0);
    mPlugin.RestorePreset(0);
    mPlugin.DirtyParametersFromUI();
    SendCommand(mAfterResetCmd);
    SendCommand(mAfterRecallCmd);
  }
  else if (pos == mSavePos)
    PromptForPresetFile(EFileAction::Save, mSaveCmd);
  else if (pos == mSaveDefaultPos)
    SendCommand(mSaveDefaultCmd);
  else if (mTopFactoryFirstPos >= 0 && pos >= mTopFactoryFirstPos)
  {
    const size_t k = static_cast<size_t>(pos - mTopFactoryFirstPos);
    if (k >= mTopFactoryItems.size()) return;
    const int factoryPos = mTopFactoryItems[k];
    if (const PresetEntry* entry = EntryAt(factoryPos))
    {
      RecallPresetEntry(*entry);
      mCurrentEntry = factoryPos;
    }
  }
}

template <int N>
void IBPresetMenuNewQx<N>::ChooseUserEntry(int j)
{
  const auto& user = mBank->mUserPresets;
  if (j < 0 || static_cast<size_t>(j) >= user.size()) return;
  const PresetEntry& entry = *user[static_cast<size_t>(j)];
  mCurrentEntry = static_cast<int>(mBank->mFactoryPresets.size()) + j;
  if (!mUserFromFiles)
  {
    RecallPresetEntry(entry);
    return;
  }
  // The name comes from inside the file: one that could lead out of the folder is not used.
  if (entry.mName.find('/') != std::string::npos) return;
  mChosenFile = mUserFolder + "/" + entry.mName + "." + mFileExt;
  {
    RecallScope scope(*mBank);
    SendCommand(mLoadCmd);
  }
  SendCommand(mAfterRecallCmd);
}

template <int N>
void IBPresetMenuNewQx<N>::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int)
{
  if (!pSelectedMenu) return;
  const int chosen = pSelectedMenu->GetChosenItemIdx();
  if (pSelectedMenu == &mMenu)
  {
    if (chosen == 0) return;
    ChooseInMainMenu(chosen);
  }
  else if (mFactorySubmenu && pSelectedMenu == mFactorySubmenu)
  {
    if (chosen >= 0 && static_cast<size_t>(chosen) < mSubmenuFactoryItems.size())
    {
      const int factoryPos = mSubmenuFactoryItems[static_cast<size_t>(chosen)];
      if (const PresetEntry* entry = EntryAt(factoryPos))
      {
        RecallPresetEntry(*entry);
        mCurrentEntry = factoryPos;
      }
    }
  }
  else if (mUserSubmenu && pSelectedMenu == mUserSubmenu)
    ChooseUserEntry(chosen);
  SetDirty(false);
}

template <int N>
void IBPresetMenuNewQx<N>::DrawArrow(IGraphics& g, const IRECT& r, const IBitmap& bitmap, bool hover, bool pressed)
{
  if (hover && mArrowHoverFill) g.FillRoundRect(mHoverFillColor, r, 2.f, &mBlend);
  g.DrawBitmap(bitmap, r, pressed ? 2 : 1, &mBlend);
}

template <int N>
void IBPresetMenuNewQx<N>::Draw(IGraphics& g)
{
  if (mArrowsEnabled)
  {
    DrawArrow(g, mPrevRect, mPrevBitmap, mPrevHover, mPrevPressed);
    DrawArrow(g, mNextRect, mNextBitmap, mNextHover, mNextPressed);
  }
  const std::string name =
    std::string(mPlugin.GetPresetName(mPlugin.GetCurrentPresetIdx())).substr(0, IPreset::kMaxPresetNameLen);
  if (!name.empty())
  {
    IText style = mText;
    if (mNameHover) style.mFGColor = IColor(style.mFGColor.A, 255, 255, 255);
    // A name of wide letters is still too wide when shortened to mMaxNameChars.
    const FittedText& fitted = mNameFit.Fit(g, style, ShortenWithEllipsis(name, mMaxNameChars), mNameTextRect);
    g.DrawText(fitted.style, fitted.str.c_str(), fitted.area, &mBlend);
  }
  SetTooltip(("Preset menu: " + name).c_str());
}

template class IBPresetMenuNewQx<1>;
