#pragma once

#include <functional>
#include <memory>

#include "framework/plug/IPlugConstants.h"

class IGraphics;
class IParam;

// The host's window around an open editor (the VST3 view); lets the editor ask the host for
// another window size. Main thread only.
class IEditorHostWindow
{
public:
  virtual ~IEditorHostWindow() = default;
  // True when the host accepted the new size in pixels.
  virtual bool ResizeHostWindow_ui(int widthPx, int heightPx) = 0;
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
// This class only calls virtual operations of the graphics object, so the plug-in layer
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
  std::function<IGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

  // The graphics object while an editor is open with a working drawing context, else null.
  virtual IGraphics* GetUI();
  // The graphics object whatever its drawing context (the host view needs it for the window).
  IGraphics* GetGraphics() const { return mGraphics.get(); }

  bool HasUI() const { return mHasUI; }
  void SetHasUI(bool hasUI) { mHasUI = hasUI; }

  // ---- opening and closing, called by the host view ----
  // Makes the graphics object unless one exists (the view may need its size before it is
  // attached); null without a graphics-maker function.
  IGraphics* CreateGraphics();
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

  // The host view that holds the editor, while there is one.
  void SetHostWindow(IEditorHostWindow* pHostWindow) { mHostWindow = pHostWindow; }
  // The editor asks the host for a new window size in pixels; false without a host window.
  bool ResizeHostWindow_ui(int widthPx, int heightPx);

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
  std::unique_ptr<IGraphics> mGraphics;
  IEditorHostWindow* mHostWindow = nullptr;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
};
