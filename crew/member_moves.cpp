// The crew manager's part of members moving: sending one out on EVA or over
// to a docked ship, taking aboard the arrival its airlock record found, and
// sending out a member handed over whom no ship can seat. The crew vessels
// themselves are the airlock record's work (eva.cpp, transfer.cpp,
// arrivals.cpp); the roster is changed only once a crew vessel exists or is
// gone.
#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_manager.h"
#include "crew/crew_vessel_names.h"
#include "crew/exchange_record.h"
#include "crew/identity_table.h"
#include "base/taken_vessels.h"

int CrewManager::SendMemberOut(const char* name) {
  if (!IsWorking()) return kSendFailed;
  if (!name || BoundedLength(name, kMemberNameField) > kMemberNameField - 1) {
    return kSendNoSuchMember;
  }
  if (crewCount < 1) return kSendNobodyAboard;
  lastDepartureName[0] = '\0';
  if (doorOpen == 0) return kSendDoorClosed;
  AirlockRecord* record = Airlock();
  if (!record) return kSendFailed;

  bool docked =
      oapiGetVesselInterface(vesselHandle) && record->DockedShipHandle(record->transferPort);
  if (docked) {
    int seats = record->DockedFreeSeats(record->transferPort);
    if (seats == 0) return kSendDockedFull;
    if (seats < 0) return kSendDockedNoAirlock;
  }
  int slot = FindMember(name);
  if (slot < 0) return kSendNoSuchMember;
  // The transfer file still names the member of a hand-over whose receiver
  // is gone: she steps out where she stands before a new hand-over takes
  // the file, or the new one waits.
  if (docked && !StepOutOrphanedHandOver()) return kSendFailed;

  const CrewMember& m = roster[slot];
  char fullName[kFullNameField];
  FormatFullName(fullName, sizeof fullName, m.roleCode, m.name);
  char mesh[kIdentityTextField];
  CopyText(mesh, sizeof mesh, MeshForRoleCode(m.roleCode), sizeof mesh - 1);
  int result = record->CreateCrewVessel(fullName, m.age, evaSetting, m.pulse,
                                        static_cast<int>(m.weight), mesh, evaPosition, evaRotation);
  if (result == kCreateEva || result == kCreateTransfer) {
    CopyText(lastDepartureName, sizeof lastDepartureName, m.name, kMemberNameField - 1);
    RemoveMemberAt(slot);
    return result;
  }
  if (result == kCreateDockedDoorsClosed) return kSendDockedDoorClosed;
  if (result == kCreateNoCrewAirlock) return kSendDockedNoAirlock;
  return kSendFailed;
}

int CrewManager::ProcessArrivals() {
  if (!IsWorking()) return kArrivalNotWorking;
  if (doorOpen == 0) return kArrivalNone;
  AirlockRecord* record = Airlock();
  if (!record) return kArrivalNone;
  Arrival arrival;
  if (record->ScanForEntries(&arrival) <= 0) return kArrivalNone;
  record->enteredVessel = nullptr;
  return TakeAboard(*record, arrival);
}

int CrewManager::TakeAboard(const AirlockRecord& record, const Arrival& arrival) {
  if (!arrival.vessel) return kArrivalNone;
  bool transfer = arrival.kind == kScanTransfer;
  // A hand-over whose file names nobody stays outside, crew vessel and all.
  if (arrival.name[0] == '\0') return kArrivalNone;
  if (arrival.orphaned) {
    SendStrandedMemberOut(arrival);
    return kArrivalNone;
  }
  if (crewCount >= seatLimit || crewCount >= kMaxCrew) {
    if (transfer && !record.AnyDockedShipCanBoard()) SendStrandedMemberOut(arrival);
    return kArrivalNone;
  }
  // Still outside: she must not also be aboard.
  if (!DeleteTakenVessel(arrival.vessel)) return kArrivalNone;
  if (transfer) {
    RemoveTransferFile();
  } else {
    oapiSetFocusObject(vesselHandle);
  }
  AddMember(arrival.name, arrival.age, arrival.pulse, arrival.weight, arrival.role);
  CopyText(lastArrivalName, sizeof lastArrivalName, roster[crewCount - 1].name,
           kMemberNameField - 1);
  return transfer ? kArrivalTransfer : kArrivalEva;
}

bool CrewManager::StepOutOrphanedHandOver() {
  AirlockRecord* record = Airlock();
  Arrival orphan;
  if (!record || !record->FindOrphanedHandOver(&orphan)) return true;
  return SendStrandedMemberOut(orphan);
}

// Neither this full ship nor any ship docked to it can take the member handed
// over, or her receiver is gone: rather than wait in the hand-over for a seat
// that may never come, she steps out on EVA, of this ship's airlock or where
// a hand-over without receiver stands, and can walk to any ship.
bool CrewManager::SendStrandedMemberOut(const Arrival& handOver) {
  AirlockRecord* record = Airlock();
  if (!record) return false;
  char fullName[kFullNameField];
  FormatFullName(fullName, sizeof fullName, handOver.role, handOver.name);
  char mesh[kIdentityTextField];
  CopyText(mesh, sizeof mesh, MeshForRoleCode(handOver.role), sizeof mesh - 1);
  OBJHANDLE transferVessel = handOver.vessel;
  const VESSEL* beside = handOver.orphaned ? oapiGetVesselInterface(transferVessel) : nullptr;
  if (handOver.orphaned && !beside) return false;
  VECTOR3 at = beside ? _V(0, 0, 0) : evaPosition;
  OBJHANDLE eva = nullptr;
  if (record->CreateEvaVessel(fullName, handOver.age, evaSetting, handOver.pulse, handOver.weight,
                              mesh, at, evaRotation, &eva, beside) != kCreateEva) {
    return false;  // she stays in the hand-over and is tried again at the next scan
  }
  if (!DeleteTakenVessel(transferVessel)) {
    // The hand-over stays: she must not be outside as well.
    if (DeleteTakenVessel(eva)) return false;
    // The host keeps both: she is on EVA now. The hand-over loses its file,
    // which alone names her, so nobody takes it; it goes at the next scans.
    record->emptiedHandOver = transferVessel;
    oapiGetObjectName(transferVessel, record->emptiedHandOverName,
                      sizeof record->emptiedHandOverName);
    record->emptiedHandOverName[sizeof record->emptiedHandOverName - 1] = '\0';
  }
  RemoveTransferFile();
  return true;
}
