#include "controls/ControlCommand.h"

#include "framework/graphics/IControl.h"
#include "framework/plug/IEditorDelegate.h"

void SendControlCommand(const IControl& control, int commandIdx)
{
  if (commandIdx < 0) return;
  if (IEditorDelegate* dlg = control.GetDelegate()) dlg->OnParamChange(commandIdx, kUI, -1);
}
