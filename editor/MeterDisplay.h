#pragma once

class IGraphics;
class Quarvel2;

// Turns what the engine has published into the needles, overload LEDs and readouts of the
// current theme, and stores both rounded maximum readouts in the plug-in's mMaxReadout for
// the gain match. A needle or LED is set and redrawn only when its value changes; a readout's
// text only when the text changes. Main thread, from the idle handler, while the editor has
// a drawing context.
void UpdateMeterDisplay(Quarvel2& plug, IGraphics& g);
