#pragma once

// Counts the heap allocations made through operator new anywhere in the process (a loaded
// bundle shares the executable's operator new) while counting is switched on. Linking this
// file replaces the global operator new and delete of the test executable.
namespace qvtest
{
void StartCountingAllocations();
// Stops counting and returns the number of allocations since the last start.
long StopCountingAllocations();
} // namespace qvtest
