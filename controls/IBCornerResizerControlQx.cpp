#include "controls/IBCornerResizerControlQx.h"

#include "controls/ControlCommand.h"
#include "framework/graphics/IGraphics.h"

namespace
{
int CommandSetOf(int sizeCommand, int resetSizeCommand, int scaleCommand, int resetScaleCommand)
{
  const bool size = sizeCommand != -1 && resetSizeCommand != -1;
  const bool noSize = sizeCommand == -1 && resetSizeCommand == -1;
  const bool scale = scaleCommand != -1 && resetScaleCommand != -1;
  const bool noScale = scaleCommand == -1 && resetScaleCommand == -1;
  if (size && scale) return IBCornerResizerControlQx::kCommandsAll;
  if (size && noScale) return IBCornerResizerControlQx::kCommandsSize;
  if (noSize && scale) return IBCornerResizerControlQx::kCommandsScale;
  return IBCornerResizerControlQx::kCommandsNone;
}
} // namespace

IBCornerResizerControlQx::IBCornerResizerControlQx(const IBitmap& bitmap, int sizeCommand, int resetSizeCommand,
                                                   int scaleCommand, int resetScaleCommand,
                                                   const IRECT& editorBounds, float drawOffsetX, float drawOffsetY)
  : ICornerResizerControl(editorBounds, static_cast<float>(bitmap.W())), IBitmapBase(bitmap),
    mSizeCommand(sizeCommand), mResetSizeCommand(resetSizeCommand), mScaleCommand(scaleCommand),
    mResetScaleCommand(resetScaleCommand),
    mCommandSet(CommandSetOf(sizeCommand, resetSizeCommand, scaleCommand, resetScaleCommand)),
    mDrawOffsetX(drawOffsetX), mDrawOffsetY(drawOffsetY)
{
  AttachIControl(this);
}

bool IBCornerResizerControlQx::ModeForPress(const IMouseMod& mod, EUIResizerMode& mode) const
{
  switch (mCommandSet)
  {
    case kCommandsAll: mode = mod.C ? EUIResizerMode::Scale : EUIResizerMode::Size; return true;
    case kCommandsSize: mode = EUIResizerMode::Size; return true;
    case kCommandsScale: mode = EUIResizerMode::Scale; return true;
    default: return false;
  }
}

void IBCornerResizerControlQx::OnMouseDown(float, float, const IMouseMod& mod)
{
  IGraphics* g = GetUI();
  if (!g) return;
  EUIResizerMode mode;
  if (ModeForPress(mod, mode)) g->SetResizerMode(mode);
  g->SetResizingInProcess(true);
  // The dragging frame shows from the press on, also when no hover came first.
  SetDirty(false);
}

void IBCornerResizerControlQx::OnMouseDblClick(float, float, const IMouseMod& mod)
{
  IGraphics* g = GetUI();
  EUIResizerMode mode;
  if (!g || !ModeForPress(mod, mode)) return;
  g->SetResizerMode(mode);
  SendControlCommand(*this, mode == EUIResizerMode::Scale ? mResetScaleCommand : mResetSizeCommand);
}

void IBCornerResizerControlQx::OnRescale()
{
  IGraphics* g = GetUI();
  if (!g || mCommandSet == kCommandsNone) return;
  SendControlCommand(*this, g->GetResizerMode() == EUIResizerMode::Size ? mSizeCommand : mScaleCommand);
}

void IBCornerResizerControlQx::OnResize()
{
  IGraphics* g = GetUI();
  if (!g) return;
  const float s = static_cast<float>(mBitmap.W());
  const float w = static_cast<float>(g->Width());
  const float h = static_cast<float>(g->Height());
  // Set directly: SetTargetAndDrawRECTs would call OnResize again.
  SetRECT(IRECT(w - s, h - s, w, h));
  SetTargetRECT(GetRECT());
  SetDirty(false);
}

void IBCornerResizerControlQx::Draw(IGraphics& g)
{
  const bool active = mMouseIsOver || g.IsResizingInProcess();
  g.DrawBitmap(mBitmap, mRECT.GetTranslated(mDrawOffsetX, mDrawOffsetY), active ? 2 : 1, &mBlend);
}
