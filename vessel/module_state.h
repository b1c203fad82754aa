// Module-wide state of the vessel part of the module: the instance handle that
// the host gives InitModule. Each part keeps its own module-wide state in a
// module_state of its own (base/, cargo/, crew/); ResetModuleState resets all
// of it.
#pragma once

#include "host/api.h"

// The module's instance handle as given to InitModule; null before.
HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);

// Back to the state of a freshly loaded module: every part's module-wide
// state (base, cargo, crew, vessel). For tests and the fuzz targets.
void ResetModuleState();
