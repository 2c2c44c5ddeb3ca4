#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/TextFit.h"
#include "presets/PresetBank.h"

class IPlugBase;

// The text itself when it has fewer than n characters (or n < 7); otherwise n characters:
// the first n / 2 and the last n - n / 2, with the five in the middle replaced by " ... ".
// Characters are code points of UTF-8 text.
std::string ShortenWithEllipsis(const std::string& text, int n);

// The preset selector: the current preset's name, then a previous and a next arrow.
// - The arrows step through the bank's factory entries followed by its user entries, with no
//   wrap-around, recalling each at once. A recall changes only the parameters the bank's
//   selected-parameter filter admits.
// - A press on the name sends the menu-opened command (the plug-in rescans the user presets)
//   and shows the preset menu: load, reset to default (every parameter), save, save as
//   default, the factory and the user entries.
// - The file dialogs leave their path in GetChosenFile() and then send the load or save
//   command, which the plug-in answers by reading that path. A dropped preset file (a path
//   ending in "." + the extension) is loaded the same way; anything else dropped is ignored.
// Commands of -1 are not sent. N is the number of preset category names kept.
// Lifecycle: made by the layout code, owned by the graphics object until the editor closes;
// the plug-in and the bank must outlive it. Main thread only.
template <int N>
class IBPresetMenuNewQx : public IControl
{
public:
  // prevX/prevY and nextX/nextY: top-left corners of the arrows, each one frame of its
  // two-frame bitmap (1 released, 2 pressed). folder: starting folder of the dialogs and base
  // of user preset paths. fileExt without the dot.
  IBPresetMenuNewQx(IPlugBase& plug, const IRECT& bounds, const IRECT& nameRect, int prevX, int prevY,
                    const IRECT& nameTextRect, const IText& text, const IBitmap& prevBitmap, int nextX, int nextY,
                    const IBitmap& nextBitmap, const std::array<std::string, N>& categoryNames, int loadCmd,
                    int saveCmd, int saveDefaultCmd, int menuOpenedCmd, int afterResetCmd, int afterRecallCmd,
                    PresetBank& bank, const std::string& folder, const std::string& fileExt, int maxNameChars,
                    bool arrowHoverFill, bool arrowsEnabled, bool userFromFiles);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnDrop(const char* str) override;
  void OnResize() override { SetDirty(false); }
  void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx) override;
  void Draw(IGraphics& g) override;

  // Rebuilds the preset menu from the bank and shows it.
  void BuildPresetMenu();
  // Recalls the entry: only the filter's parameters change, and the host is told.
  void RecallPresetEntry(const PresetEntry& entry);

  // The path the last dialog chose or the last drop gave; empty after a cancelled dialog.
  const std::string& GetChosenFile() const { return mChosenFile; }
  int GetCurrentEntry() const { return mCurrentEntry; }
  // The name, name-text and arrow areas for another layout; the caller runs OnResize after.
  void SetPartRECTs(const IRECT& nameRect, const IRECT& nameTextRect, const IRECT& prevRect, const IRECT& nextRect);

private:
  int NEntries() const;
  const PresetEntry* EntryAt(int position) const;
  void StepArrow(bool previous);
  void ChooseInMainMenu(int pos);
  void ChooseUserEntry(int j);
  void PromptForPresetFile(EFileAction action, int cmd);
  void DrawArrow(IGraphics& g, const IRECT& r, const IBitmap& bitmap, bool hover, bool pressed);
  void SendCommand(int cmd) const;

  IPlugBase& mPlugin;
  PresetBank* mBank;
  std::string mFolder;
  std::string mUserFolder;
  std::string mChosenFile;
  std::string mFileExt;
  IPopupMenu mMenu;
  IPopupMenu* mFactorySubmenu = nullptr;
  IPopupMenu* mUserSubmenu = nullptr;
  int mLoadCmd;
  int mSaveCmd;
  int mSaveDefaultCmd;
  int mMenuOpenedCmd;
  int mAfterResetCmd;
  int mAfterRecallCmd;
  int mCurrentEntry = 0;
  int mMaxNameChars;
  IRECT mNameRect;
  IRECT mNameTextRect;
  TextFitMemo mNameFit{kSmallestLegibleSize, Latin1Sample()};
  IRECT mPrevRect;
  IRECT mNextRect;
  IBitmap mPrevBitmap;
  IBitmap mNextBitmap;
  bool mArrowsEnabled;
  bool mArrowHoverFill;
  IColor mHoverFillColor{16, 255, 255, 255};
  bool mUserFromFiles;
  bool mNameHover = false;
  bool mPrevHover = false;
  bool mNextHover = false;
  bool mPrevPressed = false;
  bool mNextPressed = false;
  std::array<std::string, N> mCategoryNames;

  // Positions in mMenu of the action items of the last build (-1: none yet).
  int mLoadPos = -1;
  int mResetPos = -1;
  int mSavePos = -1;
  int mSaveDefaultPos = -1;
  // Factory items of the last build: mMenu position of the first top-level one, and for the
  // top level and the "Factory" submenu the factory position of each item in order.
  int mTopFactoryFirstPos = -1;
  std::vector<int> mTopFactoryItems;
  std::vector<int> mSubmenuFactoryItems;
};

extern template class IBPresetMenuNewQx<1>;
