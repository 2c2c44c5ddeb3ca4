#include "core/Quarvel2.h"
#include "editor/CommonControls.h"
#include "editor/EditorLayout.h"
#include "editor/PlugEditorActions.h"
#include "framework/graphics/IGraphics.h"

void InstallEditorFunctions(Quarvel2& plug)
{
  plug.mMakeGraphicsFunc = [&plug] { return CreateEditorGraphics(plug, MakeGraphics); };
  plug.mLayoutFunc = [&plug](IGraphics* pGraphics) { LayoutEditor(plug, pGraphics, BuildCommonControls); };
  InstallEditorActions(plug);
}
