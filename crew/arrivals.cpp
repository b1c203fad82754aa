// The airlock record's part of crew coming aboard: the scan that finds a crew
// vessel walking into the airlock box, or a transfer vessel named "UMmuT" +
// this ship's name. The manager (member_moves.cpp) takes the member aboard
// only when the ship can keep them; otherwise the crew vessel stays outside
// untouched, so nobody is lost or counted twice.
#include <cstdio>
#include <cstring>

#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_manager.h"
#include "crew/crew_vessel_names.h"
#include "crew/exchange_record.h"
#include "crew/identity_table.h"
#include "host/taken_vessels.h"

namespace {

const double kScanInterval = 0.25;  // simulated s between scans
const int kEnteredTextMax = 32;

bool IsInside(const AirlockRecord& r, const VECTOR3& d) {
  return r.zMin < d.z && d.z < r.zMax && r.yMin < d.y && d.y < r.yMax && r.xMin < d.x &&
         d.x < r.xMax;
}

// The own ship's centre in its own frame: asked for once per scan.
VECTOR3 ShipPoint(const VESSEL& ship, OBJHANDLE own) {
  VECTOR3 shipGlobal, shipLocal;
  oapiGetGlobalPos(own, &shipGlobal);
  ship.Global2Local(shipGlobal, shipLocal);
  return shipLocal;
}

// Where `h` stands in the own ship's frame, relative to `shipPoint`.
VECTOR3 OffsetFromShip(const VESSEL& ship, const VECTOR3& shipPoint, OBJHANDLE h) {
  VECTOR3 otherGlobal, otherLocal;
  oapiGetGlobalPos(h, &otherGlobal);
  ship.Global2Local(otherGlobal, otherLocal);
  return _V(otherLocal.x - shipPoint.x, otherLocal.y - shipPoint.y, otherLocal.z - shipPoint.z);
}

// A vessel of the crew add-on's class ("UMmu"...) other than the own ship,
// not already taken in this step; null otherwise.
VESSEL* CrewClassVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle) {
  OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(index));
  if (!h || h == own) return nullptr;
  VESSEL* other = oapiGetVesselInterface(h);
  if (!other) return nullptr;
  const char* className = other->GetClassNameA();
  if (!className || !StartsWith(className, kCrewClassName) || IsTakenVessel(h)) return nullptr;
  *handle = h;
  return other;
}

// A crew vessel counts only with at least two points towards a parent.
VESSEL* CrewVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle) {
  VESSEL* other = CrewClassVesselAt(index, own, handle);
  return other && other->AttachmentCount(true) >= 2 ? other : nullptr;
}

}  // namespace

void AirlockRecord::NoteCrewInside() {
  int how = noteInside;
  noteInside = 0;
  if (!vessel || !vesselHandle) return;
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  if (how == 2) {
    // The scenario says who had not been outside yet when it was saved.
    for (int k = 0; k < savedLeaverCount && k < kRecentLeavers; ++k) {
      OBJHANDLE h = oapiGetObjectByName(savedLeavers[k]);
      if (h && h != vesselHandle && LeaverSlot(h) < 0) NoteLeaver(h);
    }
    savedLeaverCount = 0;
    return;
  }
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    VESSEL* other = CrewVesselAt(i, vesselHandle, &h);
    if (!other || LeaverSlot(h) >= 0) continue;
    char name[kPeerNameField] = {0};
    oapiGetObjectName(h, name, sizeof name);
    if (IsTransferVesselName(name)) continue;  // hand-overs are no walkers
    if (IsInside(*this, OffsetFromShip(*vessel, shipPoint, h))) NoteLeaver(h);
  }
}

int AirlockRecord::ScanForEntries() {
  if (noteInside) NoteCrewInside();
  FinishCrewVessel();
  DeleteEmptiedHandOver();
  scanTimer += oapiGetSimStep();
  if (!(scanTimer > kScanInterval)) return kScanNothing;
  scanTimer = 0;
  if (doorOpen != 1) return kScanNothing;
  if (!vessel || !vesselHandle) return kScanNoVessel;
  enteredVessel = nullptr;

  // One arrival a scan; the vessels after it are still looked at, so that
  // every leaver seen outside is let go and every vanished one forgotten.
  int result = kScanNothing;
  bool leaverSeen[kRecentLeavers] = {false};
  bool anyLeaver = false;
  for (OBJHANDLE leaver : leavers) anyLeaver = anyLeaver || leaver;
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    VESSEL* other = CrewClassVesselAt(i, vesselHandle, &h);
    if (!other) continue;
    int leaver = anyLeaver ? LeaverSlot(h) : -1;
    if (leaver >= 0) {
      // Sent out from inside the box, or standing there at a load: taken
      // only after it has been seen outside once.
      leaverSeen[leaver] = true;
      if (!IsInside(*this, OffsetFromShip(*vessel, shipPoint, h))) leavers[leaver] = nullptr;
      continue;
    }
    if (result != kScanNothing || other->AttachmentCount(true) < 2) continue;
    result = TakeIfEntering(h, *other, shipPoint);
  }
  // Every vessel was looked at: a leaver not among them has left the simulation.
  for (int k = 0; k < kRecentLeavers; ++k) {
    if (!leaverSeen[k]) leavers[k] = nullptr;
  }
  return result;
}

int AirlockRecord::TakeIfEntering(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint) {
  const char* name = other.GetName();
  if (!name) return kScanNothing;
  if (IsTransferVesselName(name)) {
    // A hand-over meant for another ship is no business of this one and
    // does not stand in the way of those behind it.
    if (!IsTransferForUs(name) && !IsTransferToTakeBack(name)) return kScanNothing;
    return TakeTransferVessel(h);
  }
  // A full ship takes nobody walking in; those standing in its box must not
  // hide a hand-over behind them that it has to see to.
  if (freeSeats <= 0) return kScanNothing;
  // The cheap test first: most crew vessels stand elsewhere.
  if (!IsInside(*this, OffsetFromShip(*vessel, shipPoint, h))) return kScanNothing;
  int age = 0, pulse = 0, weight = 0;
  if (!ReadMemberMark(other, &age, &pulse, &weight)) return kScanNothing;
  CopyText(enteredName, sizeof enteredName, name, sizeof enteredName - 1);
  ReplaceChar(enteredName, '_', ' ');
  enteredAge = age;
  enteredPulse = pulse;
  enteredWeight = weight;
  // A member the roster would refuse is passed over, so that it does not
  // stand in the way of those behind it.
  if (!EnteredMemberName(nullptr, nullptr)) return kScanNothing;
  AcceptEntered(h);
  return kScanEva;
}

int AirlockRecord::LeaverSlot(OBJHANDLE h) const {
  for (int i = 0; i < kRecentLeavers; ++i) {
    if (leavers[i] == h) return i;
  }
  return -1;
}

void AirlockRecord::AcceptEntered(OBJHANDLE h) {
  if (deleteOnEntry == 1) {
    oapiSetFocusObject(vesselHandle);
    DeleteTakenVessel(h);
    enteredVessel = nullptr;
  } else {
    enteredVessel = h;
  }
}

bool AirlockRecord::IsTransferForUs(const char* vesselName) const {
  const char* ownName = vessel->GetName();
  return ownName && std::strcmp(TransferReceiverName(vesselName), ownName) == 0;
}

bool AirlockRecord::IsTransferToTakeBack(const char* vesselName) const {
  if (freeSeats <= 0) return false;
  DWORD ports = vessel->DockCount();
  for (DWORD p = 0; p < ports; ++p) {
    VESSEL* docked = DockedShip(static_cast<int>(p));
    const char* dockedName = docked ? docked->GetName() : nullptr;
    if (!dockedName || std::strcmp(TransferReceiverName(vesselName), dockedName) != 0) continue;
    return !DockedShipCanBoard(static_cast<int>(p));
  }
  return false;
}

int AirlockRecord::TakeTransferVessel(OBJHANDLE h) {
  CrewExchangeRecord record;
  // A missing or short file leaves the transfer vessel and the file alone:
  // the member is never taken from stale data.
  if (!ReadTransferFile(&record)) return kScanNothing;
  CopyText(enteredName, sizeof enteredName, record.name, sizeof enteredName - 1);
  enteredAge = record.age;
  enteredPulse = record.pulse;
  enteredWeight = record.weight;
  if (deleteOnEntry == 1) RemoveTransferFile();
  AcceptEntered(h);
  return kScanTransfer;
}

void AirlockRecord::EnteredNameText(char* out, int outSize) const {
  if (!out || outSize <= 0) return;
  size_t length = BoundedLength(enteredName, sizeof enteredName);
  const char* rest =
      length > static_cast<size_t>(kCrewPrefixLength) ? enteredName + kCrewPrefixLength : "";
  CopyText(out, static_cast<size_t>(outSize), rest, kEnteredTextMax);
}

bool AirlockRecord::EnteredMemberName(char* role, char* name) const {
  // "UMmu" and one more character, then [role "-"] name.
  if (BoundedLength(enteredName, kCrewPrefixLength) < static_cast<size_t>(kCrewPrefixLength))
    return false;
  char text[kEnteredNameField];
  EnteredNameText(text, sizeof text);
  char roleText[kRoleCodeField] = {0};
  char nameText[kMemberNameField];
  const char* dash = std::strchr(text, '-');
  if (dash) {
    CopyText(roleText, sizeof roleText, text, static_cast<size_t>(dash - text));
    CopyText(nameText, sizeof nameText, dash + 1, kMemberNameMax);
  } else {
    CopyText(nameText, sizeof nameText, text, kMemberNameMax);
  }
  if (role) std::memcpy(role, roleText, sizeof roleText);
  if (name) std::memcpy(name, nameText, sizeof nameText);
  return nameText[0] != '\0';
}

bool AirlockRecord::AnyDockedShipCanBoard() const {
  DWORD ports = vessel ? vessel->DockCount() : 0;
  for (DWORD p = 0; p < ports; ++p) {
    if (DockedShipCanBoard(static_cast<int>(p))) return true;
  }
  return false;
}

void AirlockRecord::DeleteEmptiedHandOver() {
  if (!emptiedHandOver) return;
  // Looked up by name first: the handle of a vessel gone meanwhile is never used.
  if (oapiGetObjectByName(emptiedHandOverName) != emptiedHandOver ||
      DeleteTakenVessel(emptiedHandOver)) {
    emptiedHandOver = nullptr;
    emptiedHandOverName[0] = '\0';
  }
}
