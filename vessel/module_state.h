// Module-wide state of the vessel part of the module: the instance handle that
// the host gives InitModule. Kept in one place so tests can reset it; the crew
// part keeps its own module-wide state in crew/module_state.h.
#pragma once

#include "host/api.h"

// The module's instance handle as given to InitModule; null before.
HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);

// Back to the state of a freshly loaded module, the crew's module-wide state
// included. For tests.
void ResetModuleState();
