// State shared by every ship of the module in one process: the airlock table
// and its counter, the identity table, the cached add-on version and the text
// returned by MeshForRoleCode. It lives here alone so that it is easy to see
// and to reset between tests.
#pragma once

#include "crew/airlock.h"
#include "crew/identity_table.h"

// Crew vessels this module asked the host to delete. The host removes a vessel
// only at the end of the step, so another ship scanning in the same step must
// not take the same member aboard a second time.
const int kPendingDeletions = 8;
struct PendingDeletion {
  OBJHANDLE vessel;  // null for an empty entry
  double simTime;    // simulation time of the step in which it was asked for, s
};

struct CrewModuleState {
  AirlockRecord airlockTable[kAirlockRecords];  // one record per ship holding one
  int nextAirlockIndex;                         // where the next set-up starts looking
  IdentityTable identity;                       // role codes and meshes
  float cachedVersion;                          // add-on version; 0 not read yet
  char meshResult[kIdentityTextField];          // text returned by MeshForRoleCode
  PendingDeletion pending[kPendingDeletions];   // oldest overwritten first
  int nextPending;                              // entry the next deletion takes
};

// Asks the host to delete a crew vessel taken aboard and notes it as pending.
bool DeleteCrewVessel(OBJHANDLE vessel);
// True when the vessel was deleted earlier in the current step.
bool IsPendingDeletion(OBJHANDLE vessel);

// The one instance, zero at load.
CrewModuleState& CrewState();

// Puts all module-wide crew state back to its load-time value (all zero).
void ResetCrewModuleState();
