#include "framework/plug/IEditorDelegate.h"

#include <algorithm>

#include "framework/plug/IParam.h"

IEditorDelegate::IEditorDelegate() = default;

// The plug-in is half destroyed here: the graphics object goes without calling back into it.
IEditorDelegate::~IEditorDelegate() = default;

IGraphics* IEditorDelegate::GetUI() { return mGraphicsContextAvailable ? mGraphics : nullptr; }

IEditorGraphics* IEditorDelegate::CreateGraphics()
{
  if (!mEditor && mMakeGraphicsFunc)
  {
    mEditor.reset(mMakeGraphicsFunc());
    mGraphics = mEditor ? mEditor->AsGraphics() : nullptr;
    if (mEditor) mEditor->SetSizeConstraints(mMinWidth, mMaxWidth, mMinHeight, mMaxHeight);
  }
  return mEditor.get();
}

void* IEditorDelegate::OpenWindow(void* pParent)
{
  IEditorGraphics* editor = CreateGraphics();
  if (!editor) return nullptr;
  mGraphicsContextAvailable = false;
  return editor->OpenWindow(pParent);
}

void IEditorDelegate::CloseWindow()
{
  if (!mEditor) return;
  if (mEditor->IsWindowOpen()) OnUIClose();
  mEditor->CloseWindow();
  mGraphicsContextAvailable = false;
  mGraphics = nullptr;
  mEditor.reset();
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

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mEditor) return;
  if (!normalized)
  {
    const IParam* param = GetParam(paramIdx);
    if (!param) return;
    value = param->ToNormalized(value);
  }
  mEditor->SetControlValuesFromDelegate(paramIdx, std::clamp(value, 0.0, 1.0));
}
