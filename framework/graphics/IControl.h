#pragma once

#include <string>
#include <vector>

#include "framework/types/IGraphicsStructs.h"

class IEditorDelegate;
class IGraphics;
class IParam;
class IPopupMenu;

// Characters an in-editor text entry accepts unless the control says otherwise.
constexpr int kDefaultTextEntryLength = 7;

// Base of every control of the editor: a drawing rectangle and a hit rectangle in points,
// one or more value slots (normalised 0..1, each optionally bound to a parameter), flags for
// visibility and mouse handling, a text style, a blend and a tooltip.
//
// Lifecycle: made by the layout code, owned by the graphics object from AttachControl until
// the editor closes. Everything runs on the main thread.
class IControl
{
public:
  IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- input, delivered by the graphics object ----
  // The default prompts for the value (menu or text entry) on a right-button press.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/, const IMouseMod& /*mod*/) {}
  // The default restores the default value of the slot under the pointer.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& /*mod*/, float /*delta*/) {}
  // Called on every pointer move over the control; the defaults keep mMouseIsOver.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  virtual bool OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& /*key*/) { return false; }
  virtual bool OnKeyUp(float /*x*/, float /*y*/, const IKeyPress& /*key*/) { return false; }
  // A file dropped on the control: its local path.
  virtual void OnDrop(const char* /*str*/) {}

  // ---- notifications ----
  // After the drawing or hit rectangle changed, after a resize of the editor.
  virtual void OnResize() {}
  // After the screen's backing scale changed (every control), and on the corner resizer
  // after a resize that changed the editor's size or draw scale.
  virtual void OnRescale() {}
  // The menu in which an item was chosen (its chosen index set), or null when dismissed.
  // The default sets a bound enumerated parameter to the chosen entry.
  virtual void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx);
  // The committed text of an in-editor text entry opened for this control (never called on
  // a cancel). The default parses it with the bound parameter's text parsing.
  virtual void OnTextEntryCompletion(const char* str, int valIdx);

  // Draws through the graphics object only. It is also run to find the area the control
  // covers, so it must draw the same way each time it runs for the same state.
  virtual void Draw(IGraphics& g) = 0;
  virtual bool IsHit(float x, float y) const { return mTargetRECT.Contains(x, y); }

  // ---- values ----
  int NVals() const { return static_cast<int>(mVals.size()); }
  int GetParamIdx(int valIdx = 0) const;
  void SetParamIdx(int paramIdx, int valIdx = 0);
  // The bound parameter of a slot; null when unbound or not attached.
  const IParam* GetParam(int valIdx = 0) const;
  double GetValue(int valIdx = 0) const;
  virtual void SetValue(double value, int valIdx = 0);
  // A value from the plug-in side: stored and redrawn when it differs; nothing is sent.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  // A value the user typed or chose: when it differs, stored and delivered (with the host
  // told of the edit as one gesture).
  virtual void SetValueFromUserInput(double value, int valIdx = 0);
  // The bound parameter's default, always delivered. kNoValIdx: every slot.
  virtual void SetValueToDefault(int valIdx = kNoValIdx);
  virtual int GetValIdxForPos(float /*x*/, float /*y*/) const { return NVals() > 1 ? kNoValIdx : 0; }

  // Marks the control for redraw, clamping its values to 0..1. With triggerAction, each
  // bound slot (kNoValIdx: every slot) is delivered synchronously to the plug-in through
  // SendParameterValueFromUI, the other controls of that parameter follow, and the action
  // function runs.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  // Opens the bound parameter's menu of display texts, or a text entry with its value text,
  // unless mDisablePrompt is set or the slot is unbound.
  void PromptUserInput(int valIdx = 0);
  void PromptUserInput(const IRECT& bounds, int valIdx = 0);

  // ---- state ----
  // A hidden control is neither drawn nor given input.
  virtual void Hide(bool hide);
  bool IsHidden() const { return mHide; }
  // A disabled control is drawn but given no input.
  virtual void SetDisabled(bool disable);
  bool IsDisabled() const { return mDisabled; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  int GetTextEntryLength() const { return mTextEntryLength; }
  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  const char* GetTooltip() const { return mTooltip.c_str(); }
  void SetTooltip(const char* tooltip) { mTooltip = tooltip ? tooltip : ""; }

  const IRECT& GetRECT() const { return mRECT; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; }
  void SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }
  // Both rectangles take the new value; the hover flag is cleared and OnResize runs.
  void SetTargetAndDrawRECTs(const IRECT& bounds);

  const IText& GetText() const { return mText; }
  void SetText(const IText& text) { mText = text; }
  const IBlend& GetBlend() const { return mBlend; }
  void SetBlend(const IBlend& blend) { mBlend = blend; }
  IControl* SetActionFunction(IActionFunction actionFunc);

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }
  IGraphics* GetUI() const { return mGraphics; }
  IEditorDelegate* GetDelegate() const;

  // Called by the graphics object when it takes the control.
  void SetAttachment(IGraphics* graphics, int tag, const char* group);

protected:
  IRECT mRECT;
  IRECT mTargetRECT;
  IText mText;
  IBlend mBlend;
  std::string mTooltip;
  IActionFunction mActionFunc;
  bool mIgnoreMouse = false;
  bool mDblAsSingleClick = false;
  bool mDisablePrompt = true;
  bool mMouseIsOver = false;
  bool mHide = false;
  bool mDisabled = false;
  int mTextEntryLength = kDefaultTextEntryLength;

private:
  friend class IGraphics;

  struct ValueSlot
  {
    int paramIdx;
    double value;
  };

  std::vector<ValueSlot> mVals;
  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  bool mDirty = true;
  // Device-pixel areas the control covered when it was last drawn, and their box; kept by
  // the graphics object so that a change repaints where the control was as well as where it
  // goes, and nothing else.
  std::vector<IRECT> mPaintedAreas;
  IRECT mPaintedBounds;
  // Device pixels its drawing covers fully opaquely (one rectangle, empty when none): what
  // lies under it there need not be drawn.
  IRECT mOpaqueArea;
};
