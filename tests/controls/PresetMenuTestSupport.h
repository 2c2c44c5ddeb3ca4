#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "controls/PresetFileCommands.h"
#include "core/Quarvel2.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "presets/PresetFiles.h"
#include "support/RecordingHost.h"

namespace qxtest
{
// The plug-in behind an editor of the menu tests: a real plug-in, with the editor's calls
// passing through here so that the commands can be seen. Commands 33, 34 and 36 are answered
// as the plug-in's handler answers them, with this editor; everything else goes on to the
// plug-in. Log entries: "cmd <i>" for each index 30 and above, "ui <i>" for parameter edits.
class PlugProxy : public IEditorDelegate
{
public:
  explicit PlugProxy(Quarvel2& plug) : mPlug(plug) {}

  int NParams() const override { return mPlug.NParams(); }
  IParam* GetParam(int paramIdx) override { return mPlug.GetParam(paramIdx); }
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    if (paramIdx >= kCmdAbout) mLog.push_back("cmd " + std::to_string(paramIdx));
    if (mOnCommand) mOnCommand(paramIdx);
    switch (paramIdx)
    {
      case kCmdLoadPresetFile: LoadChosenPresetFile(mPlug, GetUI()); break;
      case kCmdSavePresetFile: SaveChosenPresetFile(mPlug, GetUI()); break;
      case kCmdPresetMenuOpened:
        RescanUserPresets(mPlug.GetXMLPreset(), mPlug, mPlug.mPresetBank, mPlug.GetProductFolder());
        break;
      default: mPlug.OnParamChange(paramIdx, source, sampleOffset);
    }
  }
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override
  {
    mLog.push_back("ui " + std::to_string(paramIdx));
    mPlug.SendParameterValueFromUI(paramIdx, normalizedValue);
  }
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { mPlug.BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { mPlug.EndInformHostOfParamChange(paramIdx); }

  Quarvel2& mPlug;
  std::vector<std::string> mLog;
  std::function<void(int paramIdx)> mOnCommand;
};

// A plug-in with its own data folder (XDG_DATA_HOME) and a headless editor of 700 x 700
// points laid out by the test; the folder goes with the object.
class MenuTestBase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/qv-menus-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mRoot = pattern;
    ::setenv("XDG_DATA_HOME", mRoot.c_str(), 1);
    plug = std::make_unique<Quarvel2>();
    plug->SetAPIHost(&host);
    plug->OnParamReset(kReset);
    proxy = std::make_unique<PlugProxy>(*plug);
  }
  void TearDown() override
  {
    if (proxy) proxy->CloseWindow();
    proxy.reset();
    plug.reset();
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(mRoot, ec);
  }

  void OpenEditor(const std::function<void(IGraphics&)>& layout)
  {
    const std::string path = res.Path();
    PlugProxy* dlg = proxy.get();
    proxy->mMakeGraphicsFunc = [dlg, path]() {
      auto* g = new IGraphicsHeadless(*dlg, 700, 700, 60, 1.f);
      g->SetResourcePath(path);
      return g;
    };
    proxy->mLayoutFunc = [layout](IGraphics* g) { layout(*g); };
    proxy->OpenWindow(nullptr);
    G().OnRedrawTimer();
    proxy->mLog.clear();
  }

  IGraphicsHeadless& G() const { return *static_cast<IGraphicsHeadless*>(proxy->GetUI()); }
  void Press(float x, float y)
  {
    mTimeMs += 1000.0;
    G().OnMouseDown(x, y, IMouseMod(true), mTimeMs);
  }
  void Click(float x, float y)
  {
    Press(x, y);
    G().OnMouseUp(x, y, IMouseMod(true));
  }
  void Click(const IRECT& r) { Click(r.MW(), r.MH()); }
  IPopupMenu* ShownMenu() const { return G().GetPopupMenuControl() ? G().GetPopupMenuControl()->GetMenu() : nullptr; }
  // Chooses in the menu shown: the item at path[0], then inside its submenu path[1]. -1
  // dismisses the menu with a press outside it.
  void Choose(const std::vector<int>& path)
  {
    IPopupMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    if (path.front() < 0)
    {
      Click(699.f, 699.f);
      return;
    }
    for (const int item : path)
    {
      ASSERT_NE(menu, nullptr);
      const IRECT r = G().GetPopupMenuControl()->GetItemRECT(*menu, item);
      ASSERT_FALSE(r.Empty()) << item;
      Click(r);
      menu = menu->GetItem(item)->GetSubmenu();
    }
  }
  double Value(int paramIdx) const { return plug->GetParam(paramIdx)->Value(); }
  std::string ProductFolder() const { return mRoot + "/Quarvel2"; }

  std::string mRoot;
  RecordingHost host;
  std::unique_ptr<Quarvel2> plug;
  std::unique_ptr<PlugProxy> proxy;
  TestBitmaps res;
  double mTimeMs = 0.0;
};

// The texts of a menu's items, separators as "-".
inline std::vector<std::string> ItemTexts(const IPopupMenu& menu)
{
  std::vector<std::string> out;
  for (int i = 0; i < menu.NItems(); ++i)
    out.push_back(menu.GetItem(i)->GetIsSeparator() ? std::string("-") : std::string(menu.GetItemText(i)));
  return out;
}
} // namespace qxtest
