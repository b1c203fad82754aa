// The base's module-wide state, shared by every ship of the module in one
// process: the log of vessels taken in a step (base/taken_vessels.h) and the
// watch on the host's vessel list (base/vessel_list_moment.h). Each part of
// the module keeps its own in a module_state of its own; ResetModuleState
// (vessel/module_state.h) resets them all.
#pragma once

// Puts the base's module-wide state back to its load-time value (all zero).
void ResetBaseModuleState();
