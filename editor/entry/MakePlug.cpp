// The product's instance factory: every instance gets its editor.
#include "core/Quarvel2.h"
#include "editor/EditorLayout.h"
#include "info/VersionCheckWorker.h"

IPlugBase* MakePlug()
{
  return new Quarvel2(InstallEditorFunctions);
}

void EndPlugThreads() { JoinVersionCheckThreads(); }
