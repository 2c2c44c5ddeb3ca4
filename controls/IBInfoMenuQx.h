#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IPopupMenu.h"

class IEditorDelegate;
class IParam;

// The plug-in menu button: every press builds the menu anew from the parameters' current
// values (so check marks never go stale) and shows it inside the editor. A choice becomes a
// command sent to the plug-in, a new parameter value, or an address, file or folder opened
// by the system. It never reads or writes files itself.
//
// Indexes of -1 leave the matching item out (parameters, GUI commands) or send nothing
// (about, update check). Unbound to any parameter.
// Lifecycle: made by the layout code, owned by the graphics object until the editor closes;
// the plug-in and the extra parameter objects must outlive it. Main thread only.
class IBInfoMenuQx : public IControl, public IBitmapBase
{
public:
  // Rectangle: one frame of the bitmap (frame 1 normal, 2 hovered) with its top-left corner at
  // (x, y). extraParams stay the plug-in's; the submenu of entry i sends extraCmdBase + i.
  IBInfoMenuQx(IEditorDelegate& plug, int x, int y, const IBitmap& bitmap, int aboutCmd, int updateCheckCmd,
               const std::string& dataFolder, const std::string& changelogURL, int tooltipsParam, int autoUpdateParam,
               int enumParam, int resetGuiSizeCmd, int resetGuiScaleCmd, int minGuiScaleCmd,
               const std::vector<int>& enumParams, const std::vector<int>& commandIdxs,
               const std::vector<std::string>& commandTexts, const std::vector<IParam*>& extraParams,
               int extraCmdBase);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx) override;
  void OnRescale() override { ReloadBitmapForScale(); }
  void Draw(IGraphics& g) override;

  // Rebuilds the menu from the current values and shows it.
  void BuildPluginMenu();

  // The manual "Open manual ..." opens: "Quarvel2 manual.pdf" in the product folder
  // ("<user data folder>/Quarvel2") when the user keeps one there, else the copy in the
  // bundle's resource folder. Empty when neither path is known or a path would not fit.
  static std::string ManualPath(const std::string& bundleResources);

protected:
  // Sets a toggle parameter to value unless it already holds it, and tells the editor and
  // the host (which runs the plug-in's handler).
  void SetToggleParamFromMenu(int paramIdx, double value);
  // The same for the entry of an enumerated parameter; nothing when it already shows it.
  void SetEnumParamFromMenu(int paramIdx, int choice);

private:
  void AddParamSubmenu(const IParam& param, bool checkCurrent);
  void AddSeparator() { mMenu.AddItem("", -1, IPopupMenu::Item::kSeparator); }
  int AddToggle(const char* text, int paramIdx);
  bool IsOn(int paramIdx);
  void ChooseInMainMenu(int pos);

  IEditorDelegate& mPlugin;
  std::string mDataFolder;
  std::string mChangelogURL;
  IPopupMenu mMenu;
  IPopupMenu* mEnumSubmenu = nullptr;
  int mAboutCmd;
  int mUpdateCheckCmd;
  int mTooltipsParam;
  int mAutoUpdateParam;
  int mEnumParam;
  int mResetGuiSizeCmd;
  int mResetGuiScaleCmd;
  int mMinGuiScaleCmd;
  std::vector<int> mEnumParams;
  std::vector<int> mCommandIdxs;
  std::vector<std::string> mCommandTexts;
  std::vector<IParam*> mExtraParamList;
  int mExtraCmdBase;

  // Positions in mMenu of the last build; -1 for an item that was not added.
  int mAboutPos = -1;
  int mManualPos = -1;
  int mChangelogPos = -1;
  int mUpdateCheckPos = -1;
  int mAutoUpdatePos = -1;
  int mDataFolderPos = -1;
  int mTooltipsPos = -1;
  int mResetGuiSizePos = -1;
  int mResetGuiScalePos = -1;
  int mMinGuiScalePos = -1;
  // Submenus of the last build with the parameter index, or extra-list entry, they stand for.
  std::vector<std::pair<IPopupMenu*, int>> mEnumSubmenus;
  std::vector<std::pair<IPopupMenu*, int>> mExtraSubmenus;
  // Positions of the extra command items with their command index.
  std::vector<std::pair<int, int>> mCommandItems;

  bool mHover = false;
};
