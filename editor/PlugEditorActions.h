#pragma once

class Quarvel2;

// Gives the plug-in the editor's half of its editor-bound actions: the idle handler, the
// control visibility, the tooltip switch, the pre-gain knob's Control key, the track label's
// text and the draw scale. Installed with the editor functions, on the main thread; the
// actions are stateless and live as long as the module.
void InstallEditorActions(Quarvel2& plug);
