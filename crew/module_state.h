// State shared by every ship of the module in one process: the airlock table
// and its counter, the identity table, the cached add-on version and the text
// returned by MeshForRoleCode. It lives here alone so that it is easy to see
// and to reset between tests.
#pragma once

// Puts all module-wide crew state back to its load-time value (all zero).
void ResetCrewModuleState();
