#include <cstring>

#include "crew/airlock.h"
#include "crew/module_state.h"

AirlockRecord* AirlockAt(int index) {
  if (index < 0 || index >= kAirlockRecords) return nullptr;
  return &CrewState().airlockTable[index];
}

bool IsLiveVessel(OBJHANDLE handle) {
  if (!handle) return false;
  // The list first: the handle of a destroyed vessel is only compared, never used.
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    if (oapiGetVesselByIndex(static_cast<int>(i)) == handle) {
      return oapiGetVesselInterface(handle) != nullptr;
    }
  }
  return false;
}

namespace {

// A record stays held while the ship that took it is still in the simulation
// under the same interface; a vessel made later with a recycled handle does
// not keep it.
bool IsHeld(const AirlockRecord& record, const void* claimant) {
  if (!record.owner || record.owner == claimant) return false;
  if (!IsLiveVessel(record.vesselHandle)) return false;
  return oapiGetVesselInterface(record.vesselHandle) == record.vessel;
}

}  // namespace

int FindFreeAirlock(const void* claimant) {
  CrewModuleState& state = CrewState();
  int start = state.nextAirlockIndex;
  if (start < 0 || start >= kAirlockRecords) start = 0;
  for (int k = 0; k < kAirlockRecords; ++k) {
    int index = (start + k) % kAirlockRecords;
    if (!IsHeld(state.airlockTable[index], claimant)) return index;
  }
  return -1;
}
