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

bool DeleteCrewVessel(OBJHANDLE vessel) {
  if (!oapiDeleteVessel(vessel, nullptr)) return false;
  CrewModuleState& state = CrewState();
  int slot = state.nextPending;
  if (slot < 0 || slot >= kPendingDeletions) slot = 0;
  state.pending[slot].vessel = vessel;
  state.pending[slot].simTime = oapiGetSimTime();
  state.nextPending = (slot + 1) % kPendingDeletions;
  return true;
}

bool IsPendingDeletion(OBJHANDLE vessel) {
  double now = oapiGetSimTime();
  for (const PendingDeletion& p : CrewState().pending) {
    if (p.vessel == vessel && p.simTime == now) return true;
  }
  return false;
}
