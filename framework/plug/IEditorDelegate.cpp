#include "framework/plug/IEditorDelegate.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IParam.h"

// Only virtual or inline members of IGraphics are used here (see the header).

IEditorDelegate::IEditorDelegate() = default;

// The plug-in is half destroyed here: the graphics object goes without calling back into it.
IEditorDelegate::~IEditorDelegate() = default;

IGraphics* IEditorDelegate::GetUI() { return mGraphicsContextAvailable ? mGraphics.get() : nullptr; }

IGraphics* IEditorDelegate::CreateGraphics()
{
  if (!mGraphics && mMakeGraphicsFunc)
  {
    mGraphics.reset(mMakeGraphicsFunc());
    if (mGraphics) mGraphics->SetSizeConstraints(mMinWidth, mMaxWidth, mMinHeight, mMaxHeight);
  }
  return mGraphics.get();
}

void* IEditorDelegate::OpenWindow(void* pParent)
{
  IGraphics* graphics = CreateGraphics();
  if (!graphics) return nullptr;
  mGraphicsContextAvailable = false;
  return graphics->OpenWindow(pParent);
}

void IEditorDelegate::CloseWindow()
{
  if (!mGraphics) return;
  if (mGraphics->IsWindowOpen()) OnUIClose();
  mGraphics->CloseWindow();
  mGraphicsContextAvailable = false;
  mGraphics.reset();
}

void IEditorDelegate::LayoutUI(IGraphics* pGraphics)
{
  if (mLayoutFunc) mLayoutFunc(pGraphics);
}

void IEditorDelegate::SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
  mMinWidth = minWidth;
  mMaxWidth = maxWidth;
  mMinHeight = minHeight;
  mMaxHeight = maxHeight;
}

bool IEditorDelegate::ResizeHostWindow_ui(int widthPx, int heightPx)
{
  return mHostWindow && mHostWindow->ResizeHostWindow_ui(widthPx, heightPx);
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mGraphics) return;
  if (!normalized)
  {
    const IParam* param = GetParam(paramIdx);
    if (!param) return;
    value = param->ToNormalized(value);
  }
  mGraphics->SetControlValuesFromDelegate(paramIdx, std::clamp(value, 0.0, 1.0));
}
