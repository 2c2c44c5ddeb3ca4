#pragma once

#include "core/ControlRecords.h"
#include "framework/types/IGraphicsStructs.h"

// Between the plain records the plug-in keeps and the graphics layer's types.
inline IColor ToIColor(const RecordColor& c) { return IColor(c.A, c.R, c.G, c.B); }
inline RecordColor ToRecordColor(const IColor& c) { return RecordColor{c.A, c.R, c.G, c.B}; }
inline IRECT ToIRECT(const RecordRect& r) { return IRECT(r.L, r.T, r.R, r.B); }
inline RecordRect ToRecordRect(const IRECT& r) { return RecordRect{r.L, r.T, r.R, r.B}; }
