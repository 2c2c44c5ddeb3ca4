/*
 * Keeps a control's value slots, each optionally bound to a parameter through the attached
 * graphics object's delegate, and turns input into value changes. A menu choice, typed text or
 * double click goes through SetValueFromUserInput or SetValueToDefault to SetDirty(true). SetDirty
 * clamps the values, queues the control once for the next frame, sends each bound slot to the
 * delegate, updates its peers and runs the action function. Values from the delegate are only
 * stored and marked dirty. No parameter is reached before SetAttachment gives the control a
 * graphics object.
 */
#include "framework/graphics/IControl.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
  : mRECT(bounds), mTargetRECT(bounds), mActionFunc(std::move(actionFunc))
{
  // Every control starts with slot 0, bound to paramIdx.
  mVals.push_back({paramIdx, 0.0});
}

void IControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mod.R) PromptUserInput(GetValIdxForPos(x, y));
}

void IControl::OnMouseDblClick(float x, float y, const IMouseMod& /*mod*/)
{
  SetValueToDefault(GetValIdxForPos(x, y));
}

void IControl::OnMouseOver(float /*x*/, float /*y*/, const IMouseMod& /*mod*/)
{
  // Redraws only when the hover state changes, so moving within the control queues nothing.
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

void IControl::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx)
{
  const IParam* param = GetParam(valIdx);
  if (!pSelectedMenu || !param) return;
  const int chosen = pSelectedMenu->GetChosenItemIdx();
  // A negative index or one past the display texts changes nothing.
  if (chosen < 0 || chosen >= param->NDisplayTexts()) return;
  double value = 0.0;
  param->GetDisplayTextAtIdx(chosen, &value);
  SetValueFromUserInput(std::clamp(param->ToNormalized(value), 0.0, 1.0), valIdx);
}

void IControl::OnTextEntryCompletion(const char* str, int valIdx)
{
  const IParam* param = GetParam(valIdx);
  if (!param || !str) return;
  double value = 0.0;
  // Text that is no number and no display text changes nothing.
  if (!param->TryStringToValue(str, &value)) return;
  // The value is constrained to the parameter's range, then normalised; the clamp keeps it within
  // the slot range.
  SetValueFromUserInput(std::clamp(param->ToNormalized(param->Constrain(value)), 0.0, 1.0), valIdx);
}

int IControl::GetParamIdx(int valIdx) const
{
  if (valIdx < 0 || valIdx >= NVals()) return kNoParameter;
  return mVals[static_cast<size_t>(valIdx)].paramIdx;
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
  if (valIdx < 0) return;
  // Binding past the end adds unbound slots: slot 3 on a one-slot control makes slots 1 and 2
  // unbound with value 0.
  if (valIdx >= NVals()) mVals.resize(static_cast<size_t>(valIdx) + 1, {kNoParameter, 0.0});
  mVals[static_cast<size_t>(valIdx)].paramIdx = paramIdx;
}

const IParam* IControl::GetParam(int valIdx) const
{
  const int paramIdx = GetParamIdx(valIdx);
  IEditorDelegate* dlg = GetDelegate();
  if (paramIdx < 0 || !dlg) return nullptr;
  return dlg->GetParam(paramIdx);
}

double IControl::GetValue(int valIdx) const
{
  if (valIdx < 0 || valIdx >= NVals()) return 0.0;
  return mVals[static_cast<size_t>(valIdx)].value;
}

void IControl::SetValue(double value, int valIdx)
{
  if (valIdx < 0 || valIdx >= NVals()) return;
  mVals[static_cast<size_t>(valIdx)].value = value;
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  // An unchanged value queues no redraw.
  if (GetValue(valIdx) == value) return;
  SetValue(value, valIdx);
  SetDirty(false);
}

void IControl::SetValueFromUserInput(double value, int valIdx)
{
  if (GetValue(valIdx) == value) return;
  SetValue(value, valIdx);
  IEditorDelegate* dlg = GetDelegate();
  const int paramIdx = GetParamIdx(valIdx);
  // Begin and End bracket SetDirty(true), so the send it makes falls inside one host gesture.
  if (dlg && paramIdx >= 0) dlg->BeginInformHostOfParamChangeFromUI(paramIdx);
  SetDirty(true, valIdx);
  if (dlg && paramIdx >= 0) dlg->EndInformHostOfParamChangeFromUI(paramIdx);
}

void IControl::SetValueToDefault(int valIdx)
{
  for (int v = 0; v < NVals(); ++v)
  {
    if (valIdx != kNoValIdx && v != valIdx) continue;
    if (const IParam* param = GetParam(v)) SetValue(param->GetDefault(true), v);
  }
  // Runs even when no slot is bound, so the redraw and the action function still happen.
  SetDirty(true, valIdx);
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  // SetValue may store values outside 0..1 until this clamp.
  for (auto& slot : mVals) slot.value = std::clamp(slot.value, 0.0, 1.0);
  // The graphics object's next frame measures it without looking at every control.
  if (!mDirty && mGraphics) mGraphics->mDirtyControls.push_back(this);
  // Set after the check above, so repeated calls before the next frame queue the control once.
  mDirty = true;
  if (!triggerAction) return;

  IEditorDelegate* dlg = GetDelegate();
  for (int v = 0; v < NVals(); ++v)
  {
    if (valIdx != kNoValIdx && v != valIdx) continue;
    const int paramIdx = GetParamIdx(v);
    if (paramIdx < 0 || !dlg) continue;
    dlg->SendParameterValueFromUI(paramIdx, GetValue(v));
    if (mGraphics) mGraphics->UpdatePeers(this, v);
  }
  // Runs once per call, after every slot is sent.
  if (mActionFunc) mActionFunc(this);
}

void IControl::PromptUserInput(int valIdx) { PromptUserInput(mRECT, valIdx); }

void IControl::PromptUserInput(const IRECT& bounds, int valIdx)
{
  // mDisablePrompt starts true, so a right click prompts nothing unless a control clears it.
  if (mDisablePrompt || !mGraphics || !GetParam(valIdx)) return;
  mGraphics->PromptUserInput(*this, bounds, valIdx);
}

void IControl::Hide(bool hide)
{
  if (mHide == hide) return;
  mHide = hide;
  // Hover is cleared on hiding so it does not carry over to the next show.
  if (hide) mMouseIsOver = false;
  SetDirty(false);
}

void IControl::SetDisabled(bool disable)
{
  if (mDisabled == disable) return;
  mDisabled = disable;
  SetDirty(false);
}

void IControl::SetTargetAndDrawRECTs(const IRECT& bounds)
{
  mRECT = bounds;
  mTargetRECT = bounds;
  // The old hover may lie outside the new rectangle, so it is dropped.
  mMouseIsOver = false;
  OnResize();
  SetDirty(false);
}

IControl* IControl::SetActionFunction(IActionFunction actionFunc)
{
  mActionFunc = std::move(actionFunc);
  return this;
}

IEditorDelegate* IControl::GetDelegate() const { return mGraphics ? &mGraphics->GetDelegate() : nullptr; }

void IControl::SetAttachment(IGraphics* graphics, int tag, const char* group)
{
  mGraphics = graphics;
  // Tells the graphics object that its set of controls changed.
  if (graphics) graphics->mControlsChanged = true;
  mTag = tag;
  // A null group is stored as empty.
  mGroup = group ? group : "";
}
