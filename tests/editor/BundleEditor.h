#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/IVTextControlQx.h"
#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/PlugEditorActions.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/platform/IGraphicsHeadless.h"

// The product's editor on the headless back end with the bundle's own bitmaps and fonts, in a
// throw-away product folder, driven as a user would: clicks, the wheel and keys.
class BundleEditor
{
public:
  BundleEditor(int theme, int layout, double scale)
  {
    char templ[] = "/tmp/qv-bundle-editor-XXXXXX";
    mDataHome = mkdtemp(templ);
    setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
    plug = std::make_unique<Quarvel2>();
    plug->OnParamReset(kReset);
    SetParam(kTheme, theme);
    SetParam(kGuiLayout, layout);
    SetParam(kGuiScale, scale);
    plug->mMakeGraphicsFunc = [this] {
      return CreateEditorGraphics(*plug, [this](IEditorDelegate& dlg, int w, int h, int fps, float s) {
        g = new IGraphicsHeadless(dlg, w, h, fps, s);
        g->SetResourcePath(QV_BUNDLE_PATH "/Contents/Resources");
        return static_cast<IGraphics*>(g);
      });
    };
    plug->mLayoutFunc = [this](IGraphics* pGraphics) { LayoutEditor(*plug, pGraphics, BuildCommonControls); };
    InstallEditorActions(*plug);
    plug->OpenWindow(nullptr);
    plug->OnIdle();
  }

  ~BundleEditor()
  {
    plug->CloseWindow();
    plug.reset();
    std::filesystem::remove_all(mDataHome);
  }

  BundleEditor(const BundleEditor&) = delete;
  BundleEditor& operator=(const BundleEditor&) = delete;

  // A change as the host makes it, with the idle tick that carries out what it asks of the
  // editor; the controls follow.
  void SetParam(int idx, double value)
  {
    plug->GetParam(idx)->Set(value);
    plug->OnParamChange(idx, kUI, -1);
    plug->SendParameterValueFromDelegate(idx, value, false);
    plug->OnIdle();
  }

  void MoveTo(float x, float y)
  {
    mX = x;
    mY = y;
    g->OnMouseOver(x, y, IMouseMod());
  }
  void MoveTo(const IRECT& r) { MoveTo(r.MW(), r.MH()); }
  void Click(float x, float y)
  {
    MoveTo(x, y);
    g->OnMouseDown(x, y, IMouseMod(true), mTime += 1000.0);
    g->OnMouseUp(x, y, IMouseMod(true));
  }
  void Click(const IRECT& r) { Click(r.MW(), r.MH()); }
  void Wheel(const IRECT& over, float delta) { g->OnMouseWheel(over.MW(), over.MH(), IMouseMod(), delta); }
  void Key(int vk, const char* utf8 = "") { g->OnKeyDown(mX, mY, IKeyPress(utf8, vk)); }

  // Every device pixel of the editor after a redraw, row by row.
  std::vector<uint32_t> Snapshot()
  {
    g->Draw();
    return g->GetPixels();
  }

  std::unique_ptr<Quarvel2> plug;
  IGraphicsHeadless* g = nullptr;

private:
  std::string mDataHome;
  double mTime = 0.0;
  float mX = 0.f;
  float mY = 0.f;
};

// The readouts the theme shows, and the highest position among all four in the control list.
inline std::vector<IVTextControlQx*> VisibleReadouts(BundleEditor& e, int theme, int& lastPosition)
{
  std::vector<IVTextControlQx*> readouts;
  lastPosition = 0;
  for (int slot : {kSlotCurrentReadoutA, kSlotCurrentReadoutB, kSlotMaxReadoutA, kSlotMaxReadoutB})
  {
    const int pos = e.plug->mThemeControlIdx[theme].controlIdx[slot];
    lastPosition = std::max(lastPosition, pos);
    auto* readout = dynamic_cast<IVTextControlQx*>(e.g->GetControl(pos));
    if (readout && !readout->IsHidden()) readouts.push_back(readout);
  }
  return readouts;
}

// The position of the menu's item with the text; -1 when none has it.
inline int ItemIndex(const IPopupMenu& menu, const char* text)
{
  for (int i = 0; i < menu.NItems(); ++i)
    if (std::strcmp(menu.GetItemText(i), text) == 0) return i;
  return -1;
}

// Every parameter's value, in parameter order.
inline std::vector<double> ParamValues(const Quarvel2& plug)
{
  std::vector<double> out;
  for (int i = 0; i < plug.NParams(); ++i) out.push_back(plug.GetParam(i)->Value());
  return out;
}
