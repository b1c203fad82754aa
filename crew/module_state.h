// State shared by every ship of the module in one process: the airlock table
// and its counter, the identity table, the cached add-on version, the text
// returned by MeshForRoleCode and the crew vessels the module made lately. It lives here alone so
// that it is easy to see and to reset between tests.
#pragma once

#include "crew/airlock.h"
#include "crew/identity_table.h"
#include "crew/made_crew_vessels.h"

struct CrewModuleState {
  AirlockRecord airlockTable[kAirlockRecords];  // one record per ship holding one
  int nextAirlockIndex;                         // where the next set-up starts looking
  IdentityTable identity;                       // role codes and meshes
  float cachedVersion;                          // add-on version; 0 not read yet
  char meshResult[kIdentityTextField];          // text returned by MeshForRoleCode
  MadeCrewVesselLog madeCrewVessels;            // for the first look of ships loaded
};

// The one instance, zero at load.
CrewModuleState& CrewState();

// Puts all module-wide crew state back to its load-time value (all zero).
void ResetCrewModuleState();
