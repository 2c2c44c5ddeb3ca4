#pragma once

#include <functional>
#include <memory>

#include "framework/plug/IPlugConstants.h"
#include "framework/types/IGraphicsStructs.h"

class IGraphics;
class IParam;

// The editor's graphics object as the plug-in layer and the host view reach it. The graphics
// layer implements it; being purely abstract, it lets both build and link without the
// drawing library. Main thread only.
class IEditorGraphics
{
public:
  virtual ~IEditorGraphics() = default;

  // Creates the platform view in pParent, lays out the controls and runs OnUIOpen; the view
  // or null.
  virtual void* OpenWindow(void* pParent) = 0;
  // Cancels an open text entry, menu or message box and closes the view.
  virtual void CloseWindow() = 0;
  virtual bool IsWindowOpen() const = 0;
  // Every control bound to the parameter takes the value (normalised).
  virtual void SetControlValuesFromDelegate(int paramIdx, double normalizedValue) = 0;
  // Limits of the editor's size in points; 0 leaves a side unlimited.
  virtual void SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi) = 0;

  // The window's size in pixels, its frame rate and the host's content scale.
  virtual int WindowWidthPx() const = 0;
  virtual int WindowHeightPx() const = 0;
  virtual int FPS() const = 0;
  virtual void SetScreenScale(float scale) = 0;

  // The host's run loop: the descriptor to watch (-1: none), its events, the redraw timer.
  // A tick answers whether it drew anything or a tooltip is on its way.
  virtual int GetEventFD() const = 0;
  virtual void ProcessPlatformEvents() = 0;
  virtual bool OnRedrawTimer() = 0;
  // Keys the host hands the view; true when the editor took the key. At the pointer.
  virtual bool OnKeyDown(float x, float y, const IKeyPress& key) = 0;
  virtual bool OnKeyUp(float x, float y, const IKeyPress& key) = 0;
  virtual float GetMouseX() const = 0;
  virtual float GetMouseY() const = 0;

  // This object as the graphics layer's class, which derives from this one: the plug-in layer
  // cannot convert the pointer without that class's definition.
  virtual IGraphics* AsGraphics() = 0;
};

// The plug-in side of the editor: how an editor is made and laid out, and the paths by
// which values travel between the plug-in and the editor's controls.
//
// Lifecycle of an editor: OpenWindow (the host attaches a view) makes a graphics object with
// mMakeGraphicsFunc; the graphics object creates its window and drawing context, records
// whether the context exists (SetGraphicsContextAvailable), runs LayoutUI (mLayoutFunc) and
// then OnUIOpen. CloseWindow runs OnUIClose, closes the window (an open text entry or menu
// is cancelled) and destroys the graphics object with its controls. A new graphics object
// is made at every opening.
//
// This class reaches the graphics object only through IEditorGraphics, so the plug-in layer
// builds and links without the drawing library.
// Thread contract: main thread only.
class IEditorDelegate
{
public:
  IEditorDelegate();
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // Installed by the product: creates the graphics object, then builds its controls.
  std::function<IEditorGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

  // The graphics object while an editor is open with a working drawing context, else null.
  virtual IGraphics* GetUI();
  // The graphics object whatever its drawing context (the host view needs it for the window).
  IEditorGraphics* GetEditorGraphics() const { return mEditor.get(); }

  bool HasUI() const { return mHasUI; }
  void SetHasUI(bool hasUI) { mHasUI = hasUI; }

  // ---- opening and closing, called by the host view ----
  // Makes the graphics object unless one exists (the view may need its size before it is
  // attached); null without a graphics-maker function.
  IEditorGraphics* CreateGraphics();
  // Opens the editor in the host's parent window; returns the platform view or null.
  void* OpenWindow(void* pParent);
  // OnUIClose, then the window closes and the graphics object is destroyed.
  void CloseWindow();
  // Called by the graphics object while it opens: whether its drawing context exists.
  void SetGraphicsContextAvailable(bool available) { mGraphicsContextAvailable = available; }
  bool GetGraphicsContextAvailable() const { return mGraphicsContextAvailable; }
  // Called by the graphics object while it opens (and on a resize that asks for it).
  void LayoutUI(IGraphics* pGraphics);

  // Limits of the editor's size in points (0: none), passed to each new graphics object.
  void SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);

  // The editor asks the host for a new window size in pixels; true when the host took it.
  // The plug-in layer answers through its host API; without one nothing is asked.
  virtual bool EditorResizeFromDelegate(int /*widthPx*/, int /*heightPx*/) { return false; }

  // Makes the controls bound to a parameter follow a value that changed on the plug-in side.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);

  // Implemented by the plug-in layer.
  virtual int NParams() const = 0;
  virtual IParam* GetParam(int paramIdx) = 0;
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) = 0;
  // Sets the parameter, tells the host, then runs OnParamChange with kUI, in that order.
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue) = 0;
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) = 0;
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) = 0;

  virtual void OnUIOpen() {}
  virtual void OnUIClose() {}

private:
  bool mHasUI = true;
  bool mGraphicsContextAvailable = false;
  // One object, seen as the product's graphics object and as the editor behind the view.
  std::unique_ptr<IEditorGraphics> mEditor;
  IGraphics* mGraphics = nullptr;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
};
