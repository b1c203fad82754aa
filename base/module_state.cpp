/*
 * Defines the module's two shared records and clears them bytewise, so both types must stay plain
 * data, valid when all zero.
 */
#include "base/module_state.h"

#include <cstring>

#include "base/taken_vessels.h"
#include "base/vessel_list_moment.h"

TakenVesselLog gTakenVesselLog;    // zero-initialised static storage
VesselListWatch gVesselListWatch;  // zero-initialised static storage

void ResetBaseModuleState() {
  std::memset(&gTakenVesselLog, 0, sizeof gTakenVesselLog);
  std::memset(&gVesselListWatch, 0, sizeof gVesselListWatch);
}
