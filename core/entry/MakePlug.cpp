// The product's instance factory for a module built without the editor.
#include "core/Quarvel2.h"

IPlugBase* MakePlug()
{
  return new Quarvel2();
}

// Only the editor starts threads of its own.
void EndPlugThreads() {}
