#pragma once

class IControl;

// Command indexes are delivered to the plug-in through its parameter-change hook with the
// editor as source; the host is not told. A negative index means "no command" and nothing is
// sent, so a control built without one cannot reach the hook with an index it would misread.
// Main thread only; a control that is not attached to an editor sends nothing.
void SendControlCommand(const IControl& control, int commandIdx);
