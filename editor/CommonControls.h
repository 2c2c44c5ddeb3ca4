#pragma once

class IGraphics;
class Quarvel2;

// Builds the controls that belong to no theme (top bar and configuration page) into the
// editor after the theme panels, recording their positions in the plug-in's records.
// Called by the layout once per opening, on the main thread.
void BuildCommonControls(Quarvel2& plug, IGraphics* pGraphics, int variant);
