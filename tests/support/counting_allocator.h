// A counting operator new for the whole program: every allocation of the
// process (the host library's and the module's too) passes through it.
#pragma once

// Allocations made since the program started.
long AllocationCount();
