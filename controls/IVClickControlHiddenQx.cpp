/*
 * Sends its command index on press and does nothing else; it holds no value to change.
 */
#include "controls/IVClickControlHiddenQx.h"

#include "controls/ControlCommand.h"

IVClickControlHiddenQx::IVClickControlHiddenQx(const IRECT& bounds, int commandIdx)
  : IControl(bounds), mCommandIndex(commandIdx)
{
}

void IVClickControlHiddenQx::OnMouseDown(float, float, const IMouseMod&) { SendControlCommand(*this, mCommandIndex); }
