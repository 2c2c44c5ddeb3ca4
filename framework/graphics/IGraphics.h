#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/types/IGraphicsStructs.h"

class ICornerResizerControl;
class IMessageBoxControl;
class IPopupMenuControl;
class ITextEntryControl;
struct DrawingContext;

// The editor's graphics object: its size and scales, the list of controls, the routing of
// mouse and keyboard input, the drawing operations the controls use (cairo underneath),
// bitmaps and fonts of the bundle, and the in-editor popup menu, text entry and message box.
// A back end derives from it for the platform window (X11), an off-screen surface
// (headless) or a drawing context that cannot be made.
//
// Lifecycle: made by the delegate's graphics-maker function each time the host opens the
// editor; OpenWindow creates the window and the drawing context and lays out the controls;
// CloseWindow cancels any open text entry or menu and tears the window down; the delegate
// then destroys the object with its controls. Main thread only.
//
// Sizes are in points: the window has Width() x Height() points, drawn at GetDrawScale()
// (the editor's own zoom) times GetScreenScale() (the host's content scale) pixels per point.
class IGraphics : public IEditorGraphics
{
public:
  IGraphics(IEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- window, called by the editor delegate ----
  // Creates the platform view (in pParent when given), the drawing context, lays out the
  // controls through the delegate and runs its OnUIOpen. Returns the view (null when the
  // platform could not make one).
  void* OpenWindow(void* pParent) override;
  // Cancels an open text entry, menu or message box (nothing is committed) and closes the view.
  void CloseWindow() override;
  bool IsWindowOpen() const override { return mWindowOpen; }
  IGraphics* AsGraphics() override { return this; }
  // Whether the drawing context could be created at the last OpenWindow or resize.
  virtual bool IsGPUContextAvailable() const { return mGPUContextAvailable; }
  virtual void SetGPUContextAvailable(bool available) { mGPUContextAvailable = available; }

  // ---- the host's run loop, through the host view ----
  // File descriptor whose readability means platform events wait; -1 when there is none.
  int GetEventFD() const override { return -1; }
  void ProcessPlatformEvents() override {}
  // The events the platform layer has already taken in (the timer's share: what waits on the
  // descriptor is the host's to report).
  virtual void ProcessQueuedPlatformEvents() { ProcessPlatformEvents(); }
  // One tick of the host view's timer: events, tooltips, an open menu's scrolling, then the
  // dirty controls are drawn and shown. True when something was drawn, a tooltip waits to
  // appear or a menu is open.
  bool OnRedrawTimer() override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  bool OnKeyUp(float x, float y, const IKeyPress& key) override;
  // The host's content scale (HiDPI factor), kept within the editor's scale limits; every control
  // gets OnRescale when it changes.
  void SetScreenScale(float scale) override;

  // ---- size ----
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  int FPS() const override { return mFPS; }
  int WindowWidthPx() const override { return static_cast<int>(static_cast<float>(mWidth) * GetTotalScale() + 0.5f); }
  int WindowHeightPx() const override { return static_cast<int>(static_cast<float>(mHeight) * GetTotalScale() + 0.5f); }
  IRECT GetBounds() const { return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)); }
  void SetScaleConstraints(float lo, float hi)
  {
    mMinScale = std::min(lo, hi);
    mMaxScale = std::max(lo, hi);
  }
  // Limits of Width() and Height() in points; 0 leaves a side unlimited.
  void SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi) override
  {
    mMinWidth = widthLo;
    mMaxWidth = widthHi;
    mMinHeight = heightLo;
    mMaxHeight = heightHi;
  }
  // New size in points and draw scale, kept within the constraints. Nothing happens when
  // nothing changes. Otherwise the drawing surface is remade, the installed corner
  // resizer gets OnRescale, every control OnResize, the layout function runs again when the
  // resizer was attached with layout on resize, and with needsPlatformResize the window and
  // the host's window follow.
  void Resize(int w, int h, float scale, bool needsPlatformResize = true);

  // ---- the corner resizer's gesture ----
  EUIResizerMode GetResizerMode() const { return mGUISizeMode; }
  void SetResizerMode(EUIResizerMode mode) { mGUISizeMode = mode; }
  // While set, drags of the pressed control resize the editor (size or scale by the mode);
  // the release ends it.
  bool IsResizingInProcess() const { return mResizingInProcess; }
  void SetResizingInProcess(bool resizing) { mResizingInProcess = resizing; }

  // ---- controls ----
  IControl* AttachControl(IControl* pControl, int tag = kNoTag, const char* group = "");
  // An opaque panel of that colour the size of the editor, inserted at position 0.
  void AttachPanelBackground(const IColor& color);
  // Held apart from the control list, drawn and hit above it. Gets OnResize then OnRescale.
  void AttachCornerResizer(ICornerResizerControl* pControl, EUIResizerMode mode = EUIResizerMode::Scale,
                           bool layoutOnResize = false);
  void AttachTextEntryControl();
  // Every popup menu is drawn in this style; bounds limit where menus go (empty: the editor).
  void AttachPopupMenuControl(const IText& text = IText(), const IRECT& bounds = IRECT());
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  IControl* GetControlWithTag(int tag) const;
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IPopupMenuControl* GetPopupMenuControl() const { return mPopupMenuControl.get(); }
  ITextEntryControl* GetTextEntryControl() const { return mTextEntryControl.get(); }
  IMessageBoxControl* GetMessageBoxControl() const { return mMessageBoxControl.get(); }
  void ForAllControls(const std::function<void(IControl&)>& func) const;
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func) const;
  // Cancels any open entry or menu first.
  void RemoveAllControls();
  // A value from the plug-in side for every control bound to the parameter.
  void SetControlValuesFromDelegate(int paramIdx, double normalizedValue) override;
  // The other controls bound to the caller's parameter of that slot take its value.
  void UpdatePeers(IControl* pCaller, int valIdx);
  void SetAllControlsDirty();

  // ---- mouse, cursor and tooltips ----
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool) {}
  bool PlatformSupportsMultiTouch() const { return false; }
  void EnableTooltips(bool enable);
  bool TooltipsEnabled() const { return mEnableTooltips; }
  // Every control bound to a parameter gets the parameter's name as its tooltip.
  void AssignParamNameToolTips();
  // Forgets the tooltip shown or waiting; it shows again after the pointer rests.
  void UpdateTooltips();
  // The tooltip drawn now; empty when none.
  const std::string& GetShownTooltip() const { return mShownTooltip; }
  // Hides or shows the pointer; with lock, the pointer stays where it was hidden while drags
  // keep arriving, and reappears there.
  virtual void HideMouseCursor(bool hide = true, bool lock = true);
  bool IsCursorHidden() const { return mCursorHidden; }
  virtual void SetMouseCursor(ECursor cursor) { mCursor = cursor; }
  ECursor GetMouseCursor() const { return mCursor; }

  // ---- input from the back end, in points; timeMs orders presses for double clicks ----
  void OnMouseDown(float x, float y, const IMouseMod& mod, double timeMs);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  void OnDrop(const char* str, float x, float y);
  // Where the pointer was last seen, in points.
  float GetMouseX() const override { return mPointerX; }
  float GetMouseY() const override { return mPointerY; }
  // The control that would take a press at that point (last visible one that takes the mouse).
  IControl* GetMouseControl(float x, float y) const;

  // ---- drawing, for the controls' Draw (points; blend null: opaque over) ----
  // Frame (from 1, kept within 1..N) of the bitmap with its top-left corner at bounds' top-left,
  // limited to bounds.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame = 1, const IBlend* pBlend = nullptr);
  // The whole bitmap centred on (destCentreX, destCentreY), turned clockwise by angle degrees.
  void DrawRotatedBitmap(const IBitmap& bitmap, float destCentreX, float destCentreY, double angle,
                         const IBlend* pBlend = nullptr);
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f, const IBlend* pBlend = nullptr);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* pBlend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.f);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                float thickness = 1.f);
  // The text in bounds by the style's alignments, turned by its angle about that place.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // Width of the text; bounds becomes the text's rectangle placed in bounds by the alignments
  // (height: the font's ascent plus descent).
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;
  // The box of the glyphs' outlines that DrawText(text, str, bounds) puts on the editor, in
  // points; empty when it draws nothing.
  IRECT MeasureTextInk(const IText& text, const char* str, const IRECT& bounds) const;

  // ---- redraw ----
  // Draws every dirty control's old and new areas, clipped to them, with every visible
  // control that covers them, in control-list order from the topmost control that hides
  // an area fully; the areas (device pixels, merged into a few rectangles) go to the
  // platform in one present. True when something was drawn; a frame in which nothing
  // changed draws and presents nothing.
  bool Draw();
  // Repaints an area (points) at the next Draw although no control changed there.
  void InvalidateArea(const IRECT& bounds);

  // ---- resources ----
  // name.png from the resource folder; at a target scale above 1 (0: the editor's current
  // scale) its 2x variant name@2x.png when that exists. A missing file gives an empty bitmap.
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false, int targetScale = 0);
  // The same resource loaded for the current scale.
  IBitmap GetScaledBitmap(const IBitmap& src);
  // Registers the font file of the resource folder under fontID; false when it cannot be read.
  // Text in a font id that was not loaded uses DEFAULT_FONT, else any loaded font; with no
  // font loaded no text is drawn.
  bool LoadFont(const char* fontID, const char* fileName);
  void SetResourcePath(const std::string& path) { mResourcePath = path; }
  const std::string& GetResourcePath() const { return mResourcePath; }

  // ---- prompts, menus, message boxes, files, addresses ----
  // For the slot's parameter: a menu of its display texts (checked at the current one,
  // titled with its name), else a text entry over bounds with its value text.
  void PromptUserInput(IControl& control, const IRECT& bounds, int valIdx = 0);
  // An in-editor text entry over bounds in the style's font and text-entry colours, holding
  // str, accepting at most the control's mTextEntryLength characters. Enter commits through
  // the control's OnTextEntryCompletion; Escape or a click outside cancels.
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str = "", int valIdx = 0);
  IControl* GetControlInTextEntry() const { return mInTextEntry; }
  // Shows the menu at bounds; the control's OnPopupMenuSelection follows with the menu in
  // which an item was chosen, or with null when the menu was dismissed.
  void CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  bool IsPopupMenuOpen() const;
  // An in-editor box, modal to the editor: returns kNoResult at once; completion gets the
  // answer when a button closes it. Boxes shown while one is open wait their turn. A box that
  // opens outside the user's input to the editor takes the keyboard only while the focus is
  // inside the host's window; else a press on it takes it.
  virtual EMsgBoxResult ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                       IMsgBoxCompletionHandlerFunc completion = nullptr);
  bool IsMessageBoxOpen() const;
  // Empties fileName and asks for a file (ext without the dot, may be empty). A dialog that
  // finishes at once fills fileName (empty after a cancel) and folder, calls completion and
  // returns true. Otherwise an in-editor path entry opens, the function returns false and
  // completion (when given) receives the result later.
  // caption says what the file is for ("Save preset as"); the in-editor path entry shows it
  // beside the path.
  virtual bool PromptForFile(std::string& fileName, std::string& folder, EFileAction action, const char* ext,
                             IFileDialogCompletionHandlerFunc completion = nullptr, const char* caption = nullptr);
  // Opens a web address, file or folder with the system; false when nothing was started.
  virtual bool OpenURL(const char* url);

  IEditorDelegate& GetDelegate() const { return mDelegate; }

protected:
  // ---- back end ----
  // Makes the platform view (hidden until PlatformShowView); null when it cannot.
  virtual void* PlatformOpenView(void* pParent) = 0;
  virtual void PlatformShowView() {}
  virtual void PlatformCloseView() = 0;
  // The host's scale of the screen the view appears on.
  virtual float PlatformScreenScale() const { return mScreenScale; }
  // Makes the drawing surfaces for the window's pixel size; false when it cannot.
  virtual bool CreateDrawingSurface(int widthPx, int heightPx);
  virtual void DestroyDrawingSurface();
  // The window and the host's window take the new pixel size.
  virtual void PlatformResize(int /*widthPx*/, int /*heightPx*/) {}
  // Areas of the back buffer (device pixels) that changed and must reach the screen.
  virtual void PresentAreas(const std::vector<IRECT>& /*areas*/) {}
  // The editor takes the keyboard (held) while its text entry, popup menu or message box is
  // open, for the keys steer them, and gives it back once none is. After KeyboardTakenAway it
  // lets go (not held) while a message box stays open.
  virtual void PlatformKeyboardFocus(bool /*held*/) {}
  // What was last asked of PlatformKeyboardFocus.
  bool KeyboardHeld() const { return mKeyboardHeld; }
  // Whether the keyboard focus is inside the host's window that holds the editor (the editor
  // included), where a message box opening on its own may take it without taking it from
  // another program.
  virtual bool PlatformFocusInsideHost() const { return true; }

  // The platform took the keyboard away: an open text entry closes without committing it and an
  // open popup menu is dismissed, as by a click outside. A message box stays for its answer, but
  // without the keyboard until the user turns back to the editor: a press while the box is open,
  // or a text entry, menu or next message box opening.
  void KeyboardTakenAway();
  // Closes an open text entry without committing it.
  void CancelTextEntry();
  // A name chosen in a file dialog or the path entry: a file to save gets the extension (ext
  // without the dot) when it lacks it, so that the product lists and loads it later.
  static std::string ChosenFilePath(const std::string& chosen, EFileAction action, const std::string& ext);
  // The in-editor path entry that stands in for a file dialog.
  void OpenPathEntry(const std::string& folder, EFileAction action, const std::string& ext,
                     IFileDialogCompletionHandlerFunc completion, const std::string& caption);
  // The cairo state; its back buffer (device-pixel ARGB, premultiplied) is null without a
  // drawing context.
  DrawingContext* GetDrawingContext() const { return mCtx.get(); }

private:
  friend class IControl;
  friend class ITextEntryControl;
  friend class IPopupMenuControl;
  friend class IMessageBoxControl;

  class KeyboardChange;

  void BeginGesture(IControl* pControl);
  void EndGesture();
  void ResizeFromDrag(float x, float y);
  void CloseOverlays();
  void EnsurePopupMenuControl();
  void EnsureTextEntryControl();
  // Closes an open popup menu, reporting that nothing was chosen.
  void DismissPopupMenu();
  void OnTextEntryFinished(bool committed, const std::string& text);
  void OnPopupMenuFinished(IPopupMenu* pChosenIn);
  void OnMessageBoxFinished(EMsgBoxResult result);
  void ShowNextMessageBox();
  // A press while a message box is open goes to the box alone.
  void PressMessageBox(float x, float y, const IMouseMod& mod);
  bool OverlayTakesKeys() const;
  void TickTooltip();
  void DrawTooltip();
  static IText TooltipStyle() { return IText(12.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Near, EVAlign::Middle); }
  std::vector<IControl*> DrawOrder() const;
  // Calls f with every control in drawing order: the list, then the corner resizer and the
  // overlays (text entry, popup menu, message box).
  template <typename F>
  void ForEachInDrawOrder(F&& f) const;
  // Runs the control's Draw to find what it covers: into its painted areas and opaque area.
  void MeasurePaintedAreas(IControl& control);
  // A dirty control's old and new areas join the frame's, and it is clean again.
  void MeasureDirty(IControl& control);
  // Into mFrameOrder: the controls that have painted something, in drawing order.
  void CollectPaintedControls();
  // Paints the frame's areas (mFrameAreas) and hands them to the platform.
  void PaintFrame();
  // After a change of size or scale: the control's recorded areas no longer hold.
  static void ForgetPaintedAreas(IControl& control);
  // While measuring, adds the area a drawing would cover and answers false; otherwise sets
  // the blend's operator and answers whether there is a drawing context.
  bool ShouldPaint(const IRECT& deviceArea, const IBlend* pBlend) const;
  // Before drawing through cairo within a frame: gives cairo the frame's clip, once a frame.
  // Most frames are composited without cairo, and a clip of many areas costs cairo more than
  // the rest of such a frame's bookkeeping.
  void ClipCairoToFrame();
  // Fills or strokes cairo's current path within the frame. cairo blends the partly covered
  // pixels along a path's edges differently through a clip of several boxes than through one,
  // even where the path lies within one of them: in a frame of several areas a path is painted
  // through each area it reaches alone, so that a partial redraw leaves the pixels a full
  // repaint (one area) does.
  // The caller has asked for the frame's clip before making the path.
  void PaintPathInFrame(const IRECT& deviceBox, bool stroke);
  // While measuring: the drawing covers the points of area with opaque pixels.
  void NoteOpaque(const IRECT& area, const IBlend* pBlend) const;
  IBitmap LoadBitmapAtScale(const std::string& name, int nStates, bool framesAreHorizontal, int scale);

  IEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mScreenScale = 1.f;
  float mMinScale = 0.5f;
  float mMaxScale = 4.f;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
  bool mWindowOpen = false;
  bool mGPUContextAvailable = false;
  std::unique_ptr<DrawingContext> mCtx;
  std::string mResourcePath;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IPopupMenuControl> mPopupMenuControl;
  std::unique_ptr<ITextEntryControl> mTextEntryControl;
  std::unique_ptr<IMessageBoxControl> mMessageBoxControl;
  bool mLayoutOnResize = false;
  EUIResizerMode mGUISizeMode = EUIResizerMode::Scale;
  bool mResizingInProcess = false;

  // Mouse state.
  IControl* mMouseCapture = nullptr;
  std::vector<int> mGestureParams;
  IControl* mMouseOver = nullptr;
  bool mEnableMouseOver = false;
  double mLastPressTime = -1.0e9;
  float mLastPressX = 0.f;
  float mLastPressY = 0.f;
  bool mLastPressRight = false;
  float mResizeStartX = 0.f; // pixels at the draw scale of the press
  float mResizeStartY = 0.f;
  float mResizeStartScale = 1.f;
  int mResizeStartW = 0;
  int mResizeStartH = 0;
  bool mCursorHidden = false;
  ECursor mCursor = ECursor::ARROW;

  // Tooltips.
  bool mEnableTooltips = false;
  int mTooltipTicks = 0;
  std::string mShownTooltip;
  std::vector<std::string> mTooltipLines; // the shown text as drawn, in lines that fit the editor
  float mTooltipLineHeight = 0.f;
  IRECT mTooltipArea;
  float mPointerX = 0.f;
  float mPointerY = 0.f;

  // Prompts.
  IPopupMenu mPromptMenu;
  IControl* mInTextEntry = nullptr;
  IControl* mInPopupMenu = nullptr;
  int mPromptValIdx = 0;
  int mPopupValIdx = 0;
  std::function<void(bool, const std::string&)> mTextEntryDone;
  struct PendingMessageBox
  {
    std::string text;
    std::string caption;
    EMsgBoxType type;
    IMsgBoxCompletionHandlerFunc completion;
  };
  std::vector<PendingMessageBox> mMessageBoxQueue;
  // The keyboard as last asked of the platform, and how many overlay changes are under way.
  bool mKeyboardHeld = false;
  // The host took the keyboard while a message box stayed open, or the box opened on its own
  // while the user was at another window; no overlay wants it since.
  bool mKeyboardYielded = false;
  int mKeyboardChanges = 0;
  // How many input events from the user are being handed to the controls: what opens meanwhile
  // is the user's doing.
  int mUserInputs = 0;

  // Device-pixel areas to repaint besides the dirty controls.
  std::vector<IRECT> mInvalidAreas;
  mutable bool mMeasuring = false;
  mutable std::vector<IRECT> mMeasuredAreas;
  mutable IRECT mMeasuredOpaque;
  // The device-pixel parts of the turned bitmaps drawn lately, by bitmap and place: a needle
  // is measured and then drawn at the same angle, and its parts are worked out once.
  struct TurnedAreas
  {
    const APIBitmap* api = nullptr; // held by the graphics object until it is destroyed
    float centreX = 0.f;
    float centreY = 0.f;
    double angle = 0.0;
    float scale = 0.f;
    std::vector<IRECT> areas;
    IRECT box; // their common box
  };
  // The entry of the turned bitmap at a place, worked out for angle at the current scale.
  const TurnedAreas& GetTurnedAreas(const APIBitmap& api, float centreX, float centreY, double angle);
  std::vector<TurnedAreas> mTurnedAreas;
  size_t mNextTurnedAreas = 0;
  // Kept by the controls: those that became dirty since the last frame (SetDirty), and whether
  // controls were attached or removed (SetAttachment, RemoveAllControls), after which Draw
  // looks at every control once instead.
  std::vector<IControl*> mDirtyControls;
  bool mControlsChanged = true;
  // Working space of Draw, kept between frames so that a frame allocates nothing.
  std::vector<IControl*> mMeasureQueue;
  // The controls that have painted something, in drawing order: kept from frame to frame, and
  // collected again when a measure or a change of the controls changes which they are.
  std::vector<IControl*> mFrameOrder;
  std::vector<IRECT> mFrameAreas;
  // Whether cairo has yet to be clipped to mFrameAreas in the frame being painted.
  bool mCairoClipPending = false;
  // Per frame area: the position in mFrameOrder of the topmost control hiding it, or -1.
  std::vector<int> mFrameStart;
  // Positions in mFrameOrder of the controls that hide something of the frame.
  std::vector<int> mFrameCovers;
};

// The platform's graphics back end for an editor inside a host (X11 on Linux).
IGraphics* MakeGraphics(IEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
