#pragma once

class IGraphics;
class Quarvel2;

// Builds the complete meter panel of theme 0..4 (White, Classic, Black, Retro, Deluxe) into
// the editor: its 47 controls are attached in a fixed order, each position recorded under its
// role in the plug-in's record of that theme, together with the theme's readout colours.
// Every theme makes the same number of controls, so positions repeat from opening to
// opening. Called by the layout for every theme at every opening; main thread only.
void BuildThemeControls(Quarvel2& plug, IGraphics* pGraphics, int theme);
