#include "editor/EditorLayout.h"

#include "controls/IBCornerResizerControlQx.h"
#include "controls/IVParameterControlHiddenQx.h"
#include "core/Quarvel2.h"
#include "editor/ThemeControls.h"
#include "framework/graphics/IGraphics.h"

namespace
{
constexpr int kDualWidth = 944;
constexpr int kEditorHeight = 308;

// Parameters without a visible control, bound to the editor through invisible controls.
constexpr int kHiddenParams[] = {kGuiScale, kToggleTooltips, kOnlineUpdateCheck, kFPS};
} // namespace

IGraphics* CreateEditorGraphics(Quarvel2& plug, const GraphicsMaker& make)
{
  const int width = static_cast<int>(plug.mLayoutWidthFactor * static_cast<float>(kDualWidth));
  return make(plug, width, kEditorHeight, static_cast<int>(plug.mFps), static_cast<float>(plug.mGuiScale));
}

void LayoutEditor(Quarvel2& plug, IGraphics* pGraphics, const CommonControlsBuilder& buildCommonControls)
{
  IGraphics& g = *pGraphics;
  if (!g.IsGPUContextAvailable())
  {
    // Nothing could be drawn: the host is refused every later attach of the view.
    plug.SetHasUI(false);
    return;
  }
  if (g.NControls() > 0) return;

  g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  g.LoadFont("Verdana Normal", "verdana.ttf");
  g.LoadFont("Verdana Bold", "verdanab.ttf");

  g.AttachTextEntryControl();
  g.AttachPopupMenuControl(IText(19.f, COLOR_BLACK, "Roboto-Regular", EAlign::Center, EVAlign::Top, 0.f, COLOR_WHITE,
                                 COLOR_BLACK),
                           IRECT());
  g.EnableMultiTouch(false);
  g.EnableMouseOver(true);

  // The corner changes the draw scale only; the plug-in keeps the scale (commands 38, 39).
  const IBitmap resizer = g.LoadBitmap("button_resize.png", 2);
  g.AttachCornerResizer(new IBCornerResizerControlQx(resizer, -1, -1, kCmdTakeDrawScale, kCmdScaleReset,
                                                     IRECT(0.f, 0.f, static_cast<float>(g.Width()),
                                                           static_cast<float>(g.Height())),
                                                     0.f, 0.f),
                        EUIResizerMode::Scale, false);
  const IParam* scale = plug.GetParam(kGuiScale);
  g.SetScaleConstraints(static_cast<float>(scale->GetMin()), static_cast<float>(scale->GetMax()));

  for (const int paramIdx : kHiddenParams) g.AttachControl(new IVParameterControlHiddenQx(paramIdx), kNoTag, "");
  g.AttachPanelBackground(COLOR_BLACK);

  for (int theme = 0; theme < kNumThemes; ++theme) BuildThemeControls(plug, pGraphics, theme);
  buildCommonControls(plug, pGraphics, 0);

  g.AssignParamNameToolTips();
  plug.mControlsBuilt = true;
  plug.ApplyGuiState();
}
