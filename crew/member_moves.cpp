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
#include "host/taken_vessels.h"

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

  if (oapiGetVesselInterface(vesselHandle) && record->DockedShipHandle(record->transferPort)) {
    int seats = record->DockedFreeSeats(record->transferPort);
    if (seats == 0) return kSendDockedFull;
    if (seats < 0) return kSendDockedNoAirlock;
  }
  int slot = FindMember(name);
  if (slot < 0) return kSendNoSuchMember;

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
  int r = record->ScanForEntries();
  if (r <= 0) return kArrivalNone;
  OBJHANDLE h = record->EnteredVessel();
  record->enteredVessel = nullptr;
  if (!h) return kArrivalNone;

  char role[kRoleCodeField];
  char name[kMemberNameField];
  // A member the roster would not keep stays outside, crew vessel and all.
  if (!record->EnteredMemberName(role, name)) return kArrivalNone;
  if (crewCount >= seatLimit || crewCount >= kMaxCrew) {
    if (r == kScanTransfer && !record->AnyDockedShipCanBoard())
      SendStrandedMemberOut(h, role, name);
    return kArrivalNone;
  }
  if (!DeleteTakenVessel(h)) return kArrivalNone;  // still outside: it must not also be aboard
  if (r == kScanTransfer) {
    RemoveTransferFile();
  } else {
    oapiSetFocusObject(vesselHandle);
  }
  AddMember(name, record->EnteredAge(), record->EnteredPulse(), record->EnteredWeight(), role);
  CopyText(lastArrivalName, sizeof lastArrivalName, roster[crewCount - 1].name,
           kMemberNameField - 1);
  return r == kScanTransfer ? kArrivalTransfer : kArrivalEva;
}

// Neither this full ship nor any ship docked to it can take the member handed
// over: rather than wait in the hand-over for a seat that may never come, she
// steps out of this ship's airlock on EVA and can walk to any ship.
void CrewManager::SendStrandedMemberOut(OBJHANDLE transferVessel, const char* role,
                                        const char* name) {
  AirlockRecord* record = Airlock();
  if (!record) return;
  char fullName[kFullNameField];
  FormatFullName(fullName, sizeof fullName, role, name);
  int age = record->EnteredAge(), pulse = record->EnteredPulse(), weight = record->EnteredWeight();
  char mesh[kIdentityTextField];
  CopyText(mesh, sizeof mesh, MeshForRoleCode(role), sizeof mesh - 1);
  OBJHANDLE eva = nullptr;
  if (record->CreateEvaVessel(fullName, age, evaSetting, pulse, weight, mesh, evaPosition,
                              evaRotation, &eva) != kCreateEva) {
    return;  // she stays in the hand-over and is tried again at the next scan
  }
  if (!DeleteTakenVessel(transferVessel)) {
    // The hand-over stays: she must not be outside as well.
    if (DeleteTakenVessel(eva)) return;
    // The host keeps both: she is on EVA now. The hand-over loses its file,
    // which alone names her, so nobody takes it; it goes at the next scans.
    record->emptiedHandOver = transferVessel;
    oapiGetObjectName(transferVessel, record->emptiedHandOverName,
                      sizeof record->emptiedHandOverName);
    record->emptiedHandOverName[sizeof record->emptiedHandOverName - 1] = '\0';
  }
  RemoveTransferFile();
}
