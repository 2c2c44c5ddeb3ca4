// Routing of mouse, wheel, keyboard and drop input to the controls of IGraphics.

#include <algorithm>
#include <cmath>

#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/plug/IEditorDelegate.h"

namespace
{
// X11 reports no double clicks: two presses of the same button this close in time and
// place make one, as on the usual desktops.
constexpr double kDoubleClickMs = 400.0;
// Measured in the same units as the x and y passed to OnMouseDown, separately on each axis.
constexpr float kDoubleClickSlop = 4.f;

// Hidden, mouse-ignoring and disabled controls are passed over by hit tests, so a press reaches
// whatever lies under them.
bool TakesMouse(const IControl& c) { return !c.IsHidden() && !c.GetIgnoreMouse() && !c.IsDisabled(); }

// Counts an input event from the user while the controls handle it.
class UserInput
{
public:
  // Increments on entry and decrements when the handler returns by any path, so the count stays
  // above zero while any handler, including one called from another, is running.
  explicit UserInput(int& count) : mCount(count) { ++mCount; }
  ~UserInput() { --mCount; }
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

private:
  int& mCount;
};
} // namespace

// The corner resizer is tried before the other controls; the rest are searched from the last in
// mControls to the first, the reverse of their draw order, so the topmost hit control wins.
// Message box, popup menu and text entry are not searched here; the handlers route to them first.
IControl* IGraphics::GetMouseControl(float x, float y) const
{
  if (mCornerResizer && TakesMouse(*mCornerResizer) && mCornerResizer->IsHit(x, y)) return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    IControl& c = **it;
    if (TakesMouse(c) && c.IsHit(x, y)) return &c;
  }
  return nullptr;
}

// Ends any open gesture first, so each begin sent to the host is matched by one end. A parameter
// shared by several of the control's values is announced once, and values with a negative index
// are skipped.
void IGraphics::BeginGesture(IControl* pControl)
{
  EndGesture();
  for (int v = 0; v < pControl->NVals(); ++v)
  {
    const int paramIdx = pControl->GetParamIdx(v);
    if (paramIdx < 0 || std::find(mGestureParams.begin(), mGestureParams.end(), paramIdx) != mGestureParams.end())
      continue;
    mGestureParams.push_back(paramIdx);
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
  }
}

void IGraphics::EndGesture()
{
  for (int paramIdx : mGestureParams) mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
  mGestureParams.clear();
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod, double timeMs)
{
  const UserInput input(mUserInputs);
  mPointerX = x;
  mPointerY = y;
  UpdateTooltips();
  // Example: a press at 1000 ms at (10, 10) followed by one at 1300 ms at (12, 13) with the same
  // button counts as double; a right press after a non-right one never does.
  const bool dbl = timeMs - mLastPressTime <= kDoubleClickMs && std::fabs(x - mLastPressX) <= kDoubleClickSlop &&
                   std::fabs(y - mLastPressY) <= kDoubleClickSlop && mod.R == mLastPressRight;
  // A third press starts a new pair.
  mLastPressTime = dbl ? -1.0e9 : timeMs;
  mLastPressX = x;
  mLastPressY = y;
  mLastPressRight = mod.R;

  // A second button while one is held belongs to the gesture in progress.
  if (mMouseCapture) return;

  // Open overlays take presses in order: message box, popup menu, text entry, and only then the
  // controls under the pointer.
  if (IsMessageBoxOpen())
  {
    PressMessageBox(x, y, mod);
    return;
  }
  if (IsPopupMenuOpen())
  {
    mPopupMenuControl->OnMouseDown(x, y, mod);
    return;
  }
  if (mTextEntryControl && mTextEntryControl->IsOpen())
  {
    if (mTextEntryControl->GetRECT().Contains(x, y))
    {
      // Capturing the entry sends the following drags and the release to it.
      mMouseCapture = mTextEntryControl.get();
      if (dbl)
        mTextEntryControl->OnMouseDblClick(x, y, mod);
      else
        mTextEntryControl->OnMouseDown(x, y, mod);
      return;
    }
    // A press outside the entry cancels it and goes no further.
    mTextEntryControl->Close();
    OnTextEntryFinished(false, std::string());
    return;
  }

  IControl* c = GetMouseControl(x, y);
  if (!c) return;
  mMouseCapture = c;
  // The window's size and the press position in pixels at the current scale are kept for
  // ResizeFromDrag, which reads them while mResizingInProcess is set.
  mResizeStartX = x * mDrawScale;
  mResizeStartY = y * mDrawScale;
  mResizeStartScale = mDrawScale;
  mResizeStartW = mWidth;
  mResizeStartH = mHeight;
  // The gesture opens before the control's press handler so that a value it sets on the press is
  // reported inside the gesture.
  BeginGesture(c);
  if (dbl && !c->GetMouseDblAsSingleClick())
    c->OnMouseDblClick(x, y, mod);
  else
    c->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  const UserInput input(mUserInputs);
  mPointerX = x;
  mPointerY = y;
  IControl* c = mMouseCapture;
  mMouseCapture = nullptr;
  if (mResizingInProcess)
  {
    mResizingInProcess = false;
    if (mCornerResizer) mCornerResizer->SetDirty(false);
  }
  if (c) c->OnMouseUp(x, y, mod);
  // The gesture closes after the release handler, so a value it sets on release still belongs to
  // the gesture.
  EndGesture();
  // With the buttons reported up and the modifiers kept, hover is recomputed for the control now
  // under the pointer, which may differ from the one released.
  if (c) OnMouseOver(x, y, IMouseMod(false, false, mod.S, mod.C, mod.A));
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  const UserInput input(mUserInputs);
  mPointerX = x;
  mPointerY = y;
  if (mResizingInProcess)
  {
    ResizeFromDrag(x, y);
    return;
  }
  // Drags go only to the control that took the press, even after the pointer leaves its bounds;
  // with no capture they are dropped.
  if (mMouseCapture) mMouseCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::ResizeFromDrag(float x, float y)
{
  // Pixels at the draw scale, where the pointer is now and was at the press.
  const float px = x * mDrawScale;
  const float py = y * mDrawScale;
  // Scale mode keeps the size in points and changes the scale. Example: started at width 400 and
  // scale 1 with the press at pixel 390, the corner sits 10 pixels right of the pointer, so a
  // pointer at 590 gives 600 / 400 = 1.5; the smaller of the two axes' ratios is used.
  if (mGUISizeMode == EUIResizerMode::Scale)
  {
    // The corner keeps its distance from the pointer.
    const float cornerX = px + (static_cast<float>(mResizeStartW) * mResizeStartScale - mResizeStartX);
    const float cornerY = py + (static_cast<float>(mResizeStartH) * mResizeStartScale - mResizeStartY);
    const float scale = std::min(cornerX / static_cast<float>(mWidth), cornerY / static_cast<float>(mHeight));
    Resize(mWidth, mHeight, scale, true);
  }
  else
  {
    // Other modes keep the scale and change the size in points: at start scale 2, a 100 pixel move
    // adds 50 points to the width.
    const float w = static_cast<float>(mResizeStartW) + (px - mResizeStartX) / mResizeStartScale;
    const float h = static_cast<float>(mResizeStartH) + (py - mResizeStartY) / mResizeStartScale;
    Resize(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), mDrawScale, true);
  }
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  mPointerX = x;
  mPointerY = y;
  UpdateTooltips();
  if (IsMessageBoxOpen()) return;
  if (IsPopupMenuOpen())
  {
    mPopupMenuControl->OnMouseOver(x, y, mod);
    return;
  }
  if (!mEnableMouseOver) return;
  IControl* c = GetMouseControl(x, y);
  // The leave goes to the old control before the new one sees any hover.
  if (c != mMouseOver)
  {
    if (mMouseOver) mMouseOver->OnMouseOut();
    mMouseOver = c;
  }
  if (c) c->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut()
{
  if (IsPopupMenuOpen()) mPopupMenuControl->OnMouseOut();
  if (mMouseOver) mMouseOver->OnMouseOut();
  mMouseOver = nullptr;
  UpdateTooltips();
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  const UserInput input(mUserInputs);
  // The wheel is ignored while a button holds a control or a message box is open.
  if (mMouseCapture || IsMessageBoxOpen()) return;
  if (IsPopupMenuOpen())
  {
    mPopupMenuControl->OnMouseWheel(x, y, mod, delta);
    return;
  }
  IControl* c = GetMouseControl(x, y);
  if (!c) return;
  // One notch is one edit for the host.
  BeginGesture(c);
  c->OnMouseWheel(x, y, mod, delta);
  EndGesture();
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key)
{
  const UserInput input(mUserInputs);
  // Keys go to the open overlay first, otherwise to the control under the pointer; the result
  // tells the caller whether the key was handled.
  if (IsMessageBoxOpen()) return mMessageBoxControl->OnKeyDown(x, y, key);
  if (IsPopupMenuOpen()) return mPopupMenuControl->OnKeyDown(x, y, key);
  if (mTextEntryControl && mTextEntryControl->IsOpen()) return mTextEntryControl->OnKeyDown(x, y, key);
  IControl* c = GetMouseControl(x, y);
  return c ? c->OnKeyDown(x, y, key) : false;
}

bool IGraphics::OnKeyUp(float x, float y, const IKeyPress& key)
{
  const UserInput input(mUserInputs);
  // Releases belong to whatever took the presses.
  if (IsMessageBoxOpen() || IsPopupMenuOpen() || (mTextEntryControl && mTextEntryControl->IsOpen())) return true;
  IControl* c = GetMouseControl(x, y);
  return c ? c->OnKeyUp(x, y, key) : false;
}

void IGraphics::OnDrop(const char* str, float x, float y)
{
  const UserInput input(mUserInputs);
  // A null string or an open message box or popup menu drops the drop; an open text entry does not
  // block it.
  if (!str || IsMessageBoxOpen() || IsPopupMenuOpen()) return;
  if (IControl* c = GetMouseControl(x, y)) c->OnDrop(str);
}
