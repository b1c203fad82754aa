/*
 * Decides from the live vessels, the airlock records and the transfer file's record whether a
 * vessel is a hand-over that still carries its member. Nothing is stored here: each answer is
 * worked out anew from a vessel's name, class and member point and from the handles the airlock
 * records remember. HandOverInProgress joins two tests, a carried member and an existing receiver,
 * and goes through the vessels until one passes both.
 */
#include "crew/hand_over.h"

#include <cstring>

#include "base/taken_vessels.h"
#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_vessel_names.h"
#include "crew/member_mark.h"
#include "crew/module_state.h"

namespace {

// True when the record's remembered vessel is `h` under the same name: the
// handle of a vessel gone meanwhile may stand for a later one.
bool Remembers(OBJHANDLE remembered, const char* rememberedName, OBJHANDLE h) {
  // An empty remembered name matches nothing, so a handle kept without its name is not enough.
  if (!h || remembered != h || rememberedName[0] == '\0') return false;
  char name[kEnteredNameField] = {0};
  oapiGetObjectName(h, name, sizeof name);
  return std::strncmp(name, rememberedName, sizeof name) == 0;
}

// A crew vessel some ship made that still waits for its member's point.
bool IsUnfinishedCrewVessel(OBJHANDLE h) {
  const CrewModuleState& state = CrewState();
  for (const AirlockRecord& r : state.airlockTable) {
    if (Remembers(r.unfinished, r.unfinishedName, h)) return true;
  }
  return false;
}

}  // namespace

OBJHANDLE HandOverReceiver(const char* transferVesselName) {
  if (!IsTransferVesselName(transferVesselName)) return nullptr;
  const char* receiverName = TransferReceiverName(transferVesselName);
  if (receiverName[0] == '\0') return nullptr;
  OBJHANDLE receiver = oapiGetObjectByName(receiverName);
  return receiver && oapiGetVesselInterface(receiver) ? receiver : nullptr;
}

bool IsEmptiedHandOver(OBJHANDLE h) {
  const CrewModuleState& state = CrewState();
  for (const AirlockRecord& r : state.airlockTable) {
    if (Remembers(r.emptiedHandOver, r.emptiedHandOverName, h)) return true;
  }
  return false;
}

bool CarriesHandedOverMember(OBJHANDLE h, const VESSEL& v) {
  if (!h || IsTakenVessel(h)) return false;
  const char* name = v.GetName();
  const char* className = v.GetClassNameA();
  if (!IsTransferVesselName(name) || !StartsWith(className, kCrewClassName)) return false;
  if (!HasMemberPoint(v) && !IsUnfinishedCrewVessel(h)) return false;
  // Asked even of a vessel with a member point, because the point alone does not show that the
  // member is still there.
  return !IsEmptiedHandOver(h);
}

bool IsHandOverCarryingNobody(OBJHANDLE h, const VESSEL& v) {
  if (!h || IsTakenVessel(h)) return false;
  if (!IsTransferVesselName(v.GetName()) || !StartsWith(v.GetClassNameA(), kCrewClassName)) {
    return false;
  }
  // Not the exact opposite of CarriesHandedOverMember: an emptied vessel that still has its point
  // gets false from both.
  return !HasMemberPoint(v) && !IsUnfinishedCrewVessel(h);
}

bool HandOverInProgress() {
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
    VESSEL* v = h ? oapiGetVesselInterface(h) : nullptr;
    if (!v || !CarriesHandedOverMember(h, *v)) continue;
    if (HandOverReceiver(v->GetName())) return true;
  }
  return false;
}

bool RecordFitsHandOver(const CrewExchangeRecord& record, const VESSEL& v) {
  // A name no longer than the prefix names nobody.
  if (BoundedLength(record.name, kExchangeTextField) <= static_cast<size_t>(kCrewPrefixLength)) {
    return false;
  }
  int age = 0, pulse = 0, weight = 0;
  if (!ReadMemberMark(v, &age, &pulse, &weight)) return false;
  // The vessel's own name gives the receiver, not the member, so these three numbers are what ties
  // the record to it.
  return record.age == age && record.pulse == pulse && record.weight == weight;
}
