/*
 * Hands out one static object by reference, so a reset shows through references already held.
 */
#include "crew/module_state.h"

#include <cstring>

#include "host/api.h"

namespace {
CrewModuleState gCrewState;  // zero-initialised static storage
}

CrewModuleState& CrewState() {
  return gCrewState;
}

void ResetCrewModuleState() {
  std::memset(&gCrewState, 0, sizeof gCrewState);
}
