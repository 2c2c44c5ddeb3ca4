#pragma once

class IControl;
class IGraphics;
class Quarvel2;

// Shows, hides and places the editor's controls for the plug-in's current state. The
// visibility lives in the controls' hidden flags and is re-applied at every opening; these
// operations keep no state of their own. Main thread only, with the editor that recorded the
// plug-in's control positions.

// The control at a position of the editor's control list; null outside it.
IControl* ControlAt(IGraphics& g, int position);

// Tooltips, then every theme panel hidden, the layout-dependent controls placed and the
// current theme's panel and the configuration page shown as the state asks.
void ApplyGuiStateToEditor(Quarvel2& plug, IGraphics& g);

// The 47 controls of theme t and the track label, preset selector and information menu.
void HideThemeControls(Quarvel2& plug, IGraphics& g, int theme);
// The preset selector for the layout and the track label for the theme.
void PlaceLayoutControls(Quarvel2& plug, IGraphics& g, int theme);
// Theme t's controls and the top-bar controls the state calls for, and the configuration page.
void ShowThemeControls(Quarvel2& plug, IGraphics& g, int theme);

// Whether the Control key is held in the gesture of the pre-gain knob at a position; false
// when that position holds no pre-gain knob.
bool ControlModifierAt(IGraphics& g, int position);
