#include "framework/graphics/IGraphics.h"

#include <algorithm>

#include "framework/graphics/DrawingContext.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPanelControl.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/TextFit.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"
#include "framework/plug/ResourcePath.h"

namespace
{
// Characters of a path typed into the in-editor stand-in for a file dialog.
constexpr int kPathEntryLength = 4096;
// Room left and right of the path entry's caption, in points.
constexpr float kCaptionPad = 6.f;
} // namespace

// Every opening and closing of an overlay runs inside one of these, and when the outermost
// ends the keyboard is taken or given back by what is open then: a menu item that opens a text
// entry or a message box, a menu that replaces another and a message box that follows another
// keep the keyboard throughout, and it is given back once, when the last of them closes. A
// message box that outlives the host taking the keyboard, or opens on its own while the focus is
// outside the host's window, waits without it (mKeyboardYielded).
class IGraphics::KeyboardChange
{
public:
  explicit KeyboardChange(IGraphics& g) : mGraphics(g) { ++mGraphics.mKeyboardChanges; }
  ~KeyboardChange()
  {
    if (--mGraphics.mKeyboardChanges > 0) return;
    const bool wanted = mGraphics.OverlayTakesKeys() && !mGraphics.mKeyboardYielded;
    if (wanted == mGraphics.mKeyboardHeld) return;
    mGraphics.mKeyboardHeld = wanted;
    mGraphics.PlatformKeyboardFocus(wanted);
  }
  KeyboardChange(const KeyboardChange&) = delete;
  KeyboardChange& operator=(const KeyboardChange&) = delete;

private:
  IGraphics& mGraphics;
};

IGraphics::IGraphics(IEditorDelegate& dlg, int w, int h, int fps, float scale)
  : mDelegate(dlg), mWidth(w), mHeight(h), mFPS(fps > 0 ? fps : 60), mDrawScale(scale > 0.f ? scale : 1.f),
    mCtx(std::make_unique<DrawingContext>()), mResourcePath(BundleResourcePath())
{
}

IGraphics::~IGraphics() = default;

void* IGraphics::OpenWindow(void* pParent)
{
  if (mWindowOpen) CloseWindow();
  void* view = PlatformOpenView(pParent);
  mWindowOpen = view != nullptr;
  mScreenScale = std::max(PlatformScreenScale(), 0.25f);
  const bool surface = mWindowOpen && CreateDrawingSurface(WindowWidthPx(), WindowHeightPx());
  SetGPUContextAvailable(false);
  if (surface) SetGPUContextAvailable(true);
  mDelegate.SetGraphicsContextAvailable(IsGPUContextAvailable());
  mDelegate.LayoutUI(this);
  UpdateTooltips();
  mDelegate.OnUIOpen();
  if (view) PlatformShowView();
  SetAllControlsDirty();
  InvalidateArea(GetBounds());
  Draw();
  return view;
}

void IGraphics::CloseWindow()
{
  CloseOverlays();
  EndGesture();
  mMouseCapture = nullptr;
  mMouseOver = nullptr;
  mResizingInProcess = false;
  if (mCursorHidden) HideMouseCursor(false, false);
  if (mWindowOpen) PlatformCloseView();
  DestroyDrawingSurface();
  mWindowOpen = false;
}

bool IGraphics::CreateDrawingSurface(int widthPx, int heightPx) { return mCtx->CreateBackBuffer(widthPx, heightPx); }

void IGraphics::DestroyDrawingSurface() { mCtx->DestroyBackBuffer(); }

bool IGraphics::OnRedrawTimer()
{
  ProcessQueuedPlatformEvents();
  TickTooltip();
  // An open menu scrolls while the pointer rests at its edge: such a tick is busy.
  const bool menuOpen = IsPopupMenuOpen();
  if (menuOpen) mPopupMenuControl->OnTimerTick();
  const bool tooltipWaits = mTooltipTicks > 0 && mShownTooltip.empty();
  return Draw() || tooltipWaits || menuOpen;
}

void IGraphics::Resize(int w, int h, float scale, bool needsPlatformResize)
{
  scale = std::clamp(scale, mMinScale, mMaxScale);
  if (mMinWidth > 0) w = std::max(w, mMinWidth);
  if (mMaxWidth > 0) w = std::min(w, mMaxWidth);
  if (mMinHeight > 0) h = std::max(h, mMinHeight);
  if (mMaxHeight > 0) h = std::min(h, mMaxHeight);
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w == mWidth && h == mHeight && scale == mDrawScale) return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  if (mWindowOpen)
  {
    SetGPUContextAvailable(CreateDrawingSurface(WindowWidthPx(), WindowHeightPx()));
    if (needsPlatformResize)
    {
      PlatformResize(WindowWidthPx(), WindowHeightPx());
      mDelegate.EditorResizeFromDelegate(WindowWidthPx(), WindowHeightPx());
    }
  }
  if (mCornerResizer) mCornerResizer->OnRescale();
  for (IControl* c : DrawOrder()) c->OnResize();
  if (mLayoutOnResize) mDelegate.LayoutUI(this);
  for (IControl* c : DrawOrder()) ForgetPaintedAreas(*c);
  SetAllControlsDirty();
  InvalidateArea(GetBounds());
}

void IGraphics::SetScreenScale(float scale)
{
  if (!(scale > 0.f)) return;
  // Beyond the editor's own scale limits the drawing surface could not be made.
  scale = std::clamp(scale, mMinScale, mMaxScale);
  if (scale == mScreenScale) return;
  mScreenScale = scale;
  if (mWindowOpen)
  {
    SetGPUContextAvailable(CreateDrawingSurface(WindowWidthPx(), WindowHeightPx()));
    PlatformResize(WindowWidthPx(), WindowHeightPx());
    mDelegate.EditorResizeFromDelegate(WindowWidthPx(), WindowHeightPx());
  }
  for (IControl* c : DrawOrder())
  {
    c->OnRescale();
    ForgetPaintedAreas(*c);
  }
  SetAllControlsDirty();
  InvalidateArea(GetBounds());
}

// ---- controls ----

IControl* IGraphics::AttachControl(IControl* pControl, int tag, const char* group)
{
  pControl->SetAttachment(this, tag, group);
  mControls.emplace_back(pControl);
  return pControl;
}

void IGraphics::AttachPanelBackground(const IColor& color)
{
  auto panel = std::make_unique<IPanelControl>(GetBounds(), color);
  panel->SetAttachment(this, kNoTag, "");
  mControls.insert(mControls.begin(), std::move(panel));
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* pControl, EUIResizerMode mode, bool layoutOnResize)
{
  mCornerResizer.reset(pControl);
  pControl->SetAttachment(this, kNoTag, "");
  pControl->SetInitialSize(mWidth, mHeight, mDrawScale);
  mGUISizeMode = mode;
  mLayoutOnResize = layoutOnResize;
  pControl->OnResize();
  pControl->OnRescale();
}

void IGraphics::AttachTextEntryControl()
{
  if (mInTextEntry || mTextEntryDone) CloseOverlays();
  mTextEntryControl = std::make_unique<ITextEntryControl>();
  mTextEntryControl->SetAttachment(this, kNoTag, "");
}

void IGraphics::AttachPopupMenuControl(const IText& text, const IRECT& bounds)
{
  if (IsPopupMenuOpen()) CloseOverlays();
  mPopupMenuControl = std::make_unique<IPopupMenuControl>(text, bounds);
  mPopupMenuControl->SetAttachment(this, kNoTag, "");
}

void IGraphics::EnsureTextEntryControl()
{
  if (!mTextEntryControl) AttachTextEntryControl();
}

void IGraphics::EnsurePopupMenuControl()
{
  if (!mPopupMenuControl) AttachPopupMenuControl();
}

IControl* IGraphics::GetControl(int idx) const
{
  if (idx < 0 || idx >= NControls()) return nullptr;
  return mControls[static_cast<size_t>(idx)].get();
}

IControl* IGraphics::GetControlWithTag(int tag) const
{
  if (tag == kNoTag) return nullptr;
  for (const auto& c : mControls)
    if (c->GetTag() == tag) return c.get();
  return nullptr;
}

void IGraphics::ForAllControls(const std::function<void(IControl&)>& func) const
{
  for (const auto& c : mControls) func(*c);
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func) const
{
  if (paramIdx < 0) return;
  for (const auto& c : mControls)
  {
    for (int v = 0; v < c->NVals(); ++v)
    {
      if (c->GetParamIdx(v) == paramIdx)
      {
        func(*c);
        break;
      }
    }
  }
}

void IGraphics::RemoveAllControls()
{
  CloseOverlays();
  EndGesture();
  mMouseCapture = nullptr;
  mMouseOver = nullptr;
  mResizingInProcess = false;
  mControls.clear();
  mCornerResizer.reset();
  mControlsChanged = true;
  InvalidateArea(GetBounds());
}

void IGraphics::SetControlValuesFromDelegate(int paramIdx, double normalizedValue)
{
  if (paramIdx < 0) return;
  for (const auto& c : mControls)
    for (int v = 0; v < c->NVals(); ++v)
      if (c->GetParamIdx(v) == paramIdx) c->SetValueFromDelegate(normalizedValue, v);
}

void IGraphics::UpdatePeers(IControl* pCaller, int valIdx)
{
  const int paramIdx = pCaller->GetParamIdx(valIdx);
  if (paramIdx < 0) return;
  const double value = pCaller->GetValue(valIdx);
  for (const auto& c : mControls)
  {
    if (c.get() == pCaller) continue;
    for (int v = 0; v < c->NVals(); ++v)
      if (c->GetParamIdx(v) == paramIdx) c->SetValueFromDelegate(value, v);
  }
}

void IGraphics::SetAllControlsDirty()
{
  for (IControl* c : DrawOrder()) c->mDirty = true;
  // Measured on a walk over them all, which they are now.
  mControlsChanged = true;
}

// ---- tooltips ----

void IGraphics::EnableTooltips(bool enable)
{
  mEnableTooltips = enable;
  UpdateTooltips();
}

void IGraphics::AssignParamNameToolTips()
{
  for (const auto& c : mControls)
    if (const IParam* param = c->GetParam(0)) c->SetTooltip(param->GetName());
}

void IGraphics::UpdateTooltips()
{
  if (!mShownTooltip.empty()) InvalidateArea(mTooltipArea);
  mShownTooltip.clear();
  mTooltipTicks = 0;
}

void IGraphics::TickTooltip()
{
  const bool blocked = !mEnableTooltips || !mMouseOver || mMouseCapture || IsPopupMenuOpen() || IsMessageBoxOpen() ||
                       mMouseOver->IsHidden();
  const std::string text = blocked ? std::string() : std::string(mMouseOver->GetTooltip());
  if (text.empty())
  {
    UpdateTooltips();
    return;
  }
  if (!mShownTooltip.empty())
  {
    if (mShownTooltip == text) return;
    UpdateTooltips();
  }
  // The pointer rests for half a second before the tooltip appears.
  if (++mTooltipTicks < std::max(mFPS / 2, 1)) return;
  const IText style = TooltipStyle();
  // Clear of the control it names, so that it covers nothing the control shows (a knob's
  // value, say): below the control, or above it where the editor ends first; and whole, its
  // frame clear of the editor's edges. A text wider than the editor (a long preset name) is
  // shown in lines.
  constexpr float kGap = 4.f;
  mTooltipLines = WrapToWidth(*this, style, text, static_cast<float>(mWidth) - 2.f * kGap - 8.f);
  float w = 0.f;
  IRECT r;
  for (const std::string& line : mTooltipLines) w = std::max(w, MeasureText(style, line.c_str(), r));
  w += 8.f;
  mTooltipLineHeight = r.H();
  const float h = mTooltipLineHeight * static_cast<float>(mTooltipLines.size()) + 6.f;
  const IRECT& owner = mMouseOver->GetRECT();
  float x = std::min(mPointerX + 12.f, static_cast<float>(mWidth) - w - kGap);
  float y = owner.B + kGap;
  if (y + h > static_cast<float>(mHeight) - kGap) y = owner.T - kGap - h;
  x = std::max(x, kGap);
  y = std::max(y, kGap);
  mTooltipArea = IRECT(x, y, x + w, y + h);
  mShownTooltip = text;
  InvalidateArea(mTooltipArea);
}

void IGraphics::HideMouseCursor(bool hide, bool /*lock*/) { mCursorHidden = hide; }

// ---- prompts, menus, message boxes ----

void IGraphics::PromptUserInput(IControl& control, const IRECT& bounds, int valIdx)
{
  const IParam* param = control.GetParam(valIdx);
  if (!param) return;
  if (param->NDisplayTexts() > 0)
  {
    mPromptMenu.Clear();
    mPromptMenu.SetRootTitle(param->GetName());
    for (int i = 0; i < param->NDisplayTexts(); ++i)
    {
      double value = 0.0;
      const char* text = param->GetDisplayTextAtIdx(i, &value);
      mPromptMenu.AddItem(text, -1, value == param->Value() ? IPopupMenu::Item::kChecked : IPopupMenu::Item::kNoFlags);
    }
    CreatePopupMenu(control, mPromptMenu, bounds, valIdx);
    return;
  }
  std::string current;
  param->GetDisplay(current);
  CreateTextEntry(control, control.GetText(), bounds, current.c_str(), valIdx);
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str, int valIdx)
{
  const KeyboardChange keyboard(*this);
  mKeyboardYielded = false;
  EnsureTextEntryControl();
  CancelTextEntry();
  mInTextEntry = &control;
  mPromptValIdx = valIdx;
  mTextEntryControl->Open(bounds, text, str, control.GetTextEntryLength(), true);
  control.SetDirty(false);
}

std::string IGraphics::ChosenFilePath(const std::string& chosen, EFileAction action, const std::string& ext)
{
  const std::string suffix = "." + ext;
  const bool hasSuffix =
    chosen.size() >= suffix.size() && chosen.compare(chosen.size() - suffix.size(), suffix.size(), suffix) == 0;
  return action == EFileAction::Save && !ext.empty() && !hasSuffix ? chosen + suffix : chosen;
}

void IGraphics::OpenPathEntry(const std::string& folder, EFileAction action, const std::string& ext,
                              IFileDialogCompletionHandlerFunc completion, const std::string& caption)
{
  const KeyboardChange keyboard(*this);
  mKeyboardYielded = false;
  EnsureTextEntryControl();
  CancelTextEntry();
  mInTextEntry = nullptr;
  mTextEntryDone = [folder, action, ext, completion](bool committed, const std::string& typed) {
    if (!completion) return;
    if (!committed || typed.empty())
    {
      completion(std::string(), folder);
      return;
    }
    const std::string path = ChosenFilePath(typed, action, ext);
    const size_t slash = path.find_last_of('/');
    completion(path, slash == std::string::npos ? folder : path.substr(0, slash));
  };
  const IText style(14.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Near, EVAlign::Middle);
  IRECT bounds(8.f, 8.f, static_cast<float>(mWidth) - 8.f, 32.f);
  // The caption takes the left of the strip, at most half of it; the path the rest.
  IRECT captionArea;
  if (!caption.empty())
  {
    IRECT r;
    const float w = std::min(MeasureText(style, caption.c_str(), r) + 2.f * kCaptionPad, 0.5f * bounds.W());
    captionArea = IRECT(bounds.L, bounds.T, bounds.L + w, bounds.B);
    bounds.L = captionArea.R;
  }
  const std::string start = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  mTextEntryControl->Open(bounds, style, start.c_str(), kPathEntryLength, false);
  if (!caption.empty()) mTextEntryControl->SetCaption(caption, captionArea);
}

void IGraphics::OnTextEntryFinished(bool committed, const std::string& text)
{
  const KeyboardChange keyboard(*this);
  IControl* control = mInTextEntry;
  const int valIdx = mPromptValIdx;
  auto done = std::move(mTextEntryDone);
  mInTextEntry = nullptr;
  mTextEntryDone = nullptr;
  if (control)
  {
    control->SetDirty(false);
    if (committed) control->OnTextEntryCompletion(text.c_str(), valIdx);
  }
  else if (done)
  {
    done(committed, text);
  }
}

void IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx)
{
  const KeyboardChange keyboard(*this);
  mKeyboardYielded = false;
  EnsurePopupMenuControl();
  DismissPopupMenu();
  if (mMouseOver)
  {
    mMouseOver->OnMouseOut();
    mMouseOver = nullptr;
  }
  mInPopupMenu = &control;
  mPopupValIdx = valIdx;
  mPopupMenuControl->Open(menu, bounds);
}

bool IGraphics::IsPopupMenuOpen() const
{
  return mPopupMenuControl && mPopupMenuControl->GetState() != IPopupMenuControl::kCollapsed;
}

void IGraphics::OnPopupMenuFinished(IPopupMenu* pChosenIn)
{
  const KeyboardChange keyboard(*this);
  IControl* control = mInPopupMenu;
  mInPopupMenu = nullptr;
  if (control) control->OnPopupMenuSelection(pChosenIn, mPopupValIdx);
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                        IMsgBoxCompletionHandlerFunc completion)
{
  const KeyboardChange keyboard(*this);
  mMessageBoxQueue.push_back({text ? text : "", caption ? caption : "", type, std::move(completion)});
  if (!IsMessageBoxOpen()) ShowNextMessageBox();
  return kNoResult;
}

bool IGraphics::IsMessageBoxOpen() const { return mMessageBoxControl && mMessageBoxControl->IsOpen(); }

void IGraphics::ShowNextMessageBox()
{
  if (mMessageBoxQueue.empty()) return;
  if (!mMessageBoxControl)
  {
    mMessageBoxControl = std::make_unique<IMessageBoxControl>();
    mMessageBoxControl->SetAttachment(this, kNoTag, "");
  }
  if (mMouseOver)
  {
    mMouseOver->OnMouseOut();
    mMouseOver = nullptr;
  }
  const PendingMessageBox& box = mMessageBoxQueue.front();
  // A box the user's press or key opened takes the keyboard. One that opens on its own (an
  // answer arriving from the idle tick) takes it only while the user is at the host's window:
  // typed into another program, Return or Escape would answer it unread. It then waits as
  // after the host took the keyboard, until a press on it.
  mKeyboardYielded = mUserInputs == 0 && !PlatformFocusInsideHost();
  mMessageBoxControl->Open(box.text, box.caption, box.type);
}

void IGraphics::PressMessageBox(float x, float y, const IMouseMod& mod)
{
  // The user turns back to the box: Return and Escape answer it again.
  const KeyboardChange keyboard(*this);
  mKeyboardYielded = false;
  mMessageBoxControl->OnMouseDown(x, y, mod);
}

void IGraphics::OnMessageBoxFinished(EMsgBoxResult result)
{
  const KeyboardChange keyboard(*this);
  if (mMessageBoxQueue.empty()) return;
  auto done = std::move(mMessageBoxQueue.front().completion);
  mMessageBoxQueue.erase(mMessageBoxQueue.begin());
  if (done) done(result);
  if (!IsMessageBoxOpen()) ShowNextMessageBox();
}

bool IGraphics::OverlayTakesKeys() const
{
  return IsMessageBoxOpen() || IsPopupMenuOpen() || (mTextEntryControl && mTextEntryControl->IsOpen());
}

void IGraphics::CloseOverlays()
{
  const KeyboardChange keyboard(*this);
  // A cancel: the control is told nothing, a file dialog's caller gets no path.
  CancelTextEntry();
  if (IsPopupMenuOpen()) mPopupMenuControl->Collapse();
  mInPopupMenu = nullptr;
  if (mMessageBoxControl) mMessageBoxControl->Close();
  mMessageBoxQueue.clear();
}

bool IGraphics::PromptForFile(std::string& fileName, std::string& folder, EFileAction action, const char* ext,
                              IFileDialogCompletionHandlerFunc completion, const char* caption)
{
  fileName.clear();
  OpenPathEntry(folder, action, ext ? ext : "", std::move(completion), caption ? caption : "");
  return false;
}

bool IGraphics::OpenURL(const char* /*url*/) { return false; }

void IGraphics::KeyboardTakenAway()
{
  const KeyboardChange keyboard(*this);
  DismissPopupMenu();
  CancelTextEntry();
  // The host's shortcuts stay the host's while a message box waits, until the user turns back
  // to the editor.
  mKeyboardYielded = true;
}

void IGraphics::CancelTextEntry()
{
  if (!mTextEntryControl || !mTextEntryControl->IsOpen()) return;
  mTextEntryControl->Close();
  OnTextEntryFinished(false, std::string());
}

void IGraphics::DismissPopupMenu()
{
  if (!IsPopupMenuOpen()) return;
  mPopupMenuControl->Collapse();
  OnPopupMenuFinished(nullptr);
}
