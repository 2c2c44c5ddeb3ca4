#pragma once

#include <functional>

class IEditorDelegate;
class IGraphics;
class Quarvel2;

// How the editor is made and filled. A new graphics object with new controls is made each
// time the host attaches the editor's view; everything here runs on the host's main thread.

// Makes a graphics object of a back end: (delegate, width, height, frame rate, scale).
using GraphicsMaker = std::function<IGraphics*(IEditorDelegate&, int, int, int, float)>;
// Builds the theme-independent controls after the theme panels.
using CommonControlsBuilder = std::function<void(Quarvel2&, IGraphics*, int)>;

// A graphics object for the plug-in's layout and scale: 944 x 308 points in the dual layout,
// 472 x 308 in the single one, at mFps frames per second, drawn at mGuiScale.
IGraphics* CreateEditorGraphics(Quarvel2& plug, const GraphicsMaker& make);

// Fills a new graphics object with every control of the editor: the black panel at position
// 0, the four invisible parameter controls at 1 to 4, theme t's 47 controls at 5 + 47t to
// 51 + 47t, then the common controls; finally the tooltips, mControlsBuilt and the visibility.
// Without a drawing context nothing is built and the plug-in gives up its editor for good;
// a graphics object that already has controls is left as it is.
void LayoutEditor(Quarvel2& plug, IGraphics* pGraphics, const CommonControlsBuilder& buildCommonControls);

// Installs the product's graphics-maker and layout functions in the plug-in's editor delegate,
// and the editor's half of the plug-in's editor-bound actions.
void InstallEditorFunctions(Quarvel2& plug);
