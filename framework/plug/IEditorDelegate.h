#pragma once

#include <functional>

#include "framework/plug/IPlugConstants.h"

class IGraphics;
class IParam;

// The plug-in side of the editor: how an editor is made and laid out, and the paths by
// which values travel between the plug-in and the editor's controls.
// Thread contract: main thread only.
class IEditorDelegate
{
public:
  IEditorDelegate() = default;
  virtual ~IEditorDelegate() = default;
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // Installed by the product: creates the graphics object, then builds its controls.
  std::function<IGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

  // The graphics object while an editor is open with a working drawing context, else null.
  virtual IGraphics* GetUI() { return nullptr; }

  bool HasUI() const { return mHasUI; }
  void SetHasUI(bool hasUI) { mHasUI = hasUI; }

  // Makes the controls bound to a parameter follow a value that changed on the plug-in side.
  virtual void SendParameterValueFromDelegate(int /*paramIdx*/, double /*value*/, bool /*normalized*/) {}

  // Implemented by the plug-in layer.
  virtual int NParams() const = 0;
  virtual IParam* GetParam(int paramIdx) = 0;
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) = 0;
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue) = 0;
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) = 0;
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) = 0;

  virtual void OnUIOpen() {}
  virtual void OnUIClose() {}

private:
  bool mHasUI = true;
};
