// The airlock record's part of crew coming aboard: the scan that finds a crew
// vessel walking into the airlock box, or a transfer vessel named "UMmuT" +
// this ship's name. Each crew vessel is decided once, by ReadArrival, into
// the Arrival the scan hands on; the manager (member_moves.cpp) takes the
// member aboard from it only when the ship can keep them; otherwise the crew
// vessel stays outside untouched, so nobody is lost or counted twice.
#include <cstdio>
#include <cstring>

#include "base/taken_vessels.h"
#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_manager.h"
#include "crew/crew_vessel_names.h"
#include "crew/exchange_record.h"
#include "crew/hand_over.h"
#include "crew/identity_table.h"
#include "crew/vessel_list.h"

namespace {

const double kScanInterval = 0.25;  // simulated s between scans
const int kEnteredTextMax = 32;

// The text of a member's name after its 5-character prefix, at most 32
// characters, into `out` of `outSize` bytes.
void NameTextAfterPrefix(const char* nameText, char* out, int outSize) {
  if (!out || outSize <= 0) return;
  size_t length = BoundedLength(nameText, kEnteredNameField);
  const char* rest =
      length > static_cast<size_t>(kCrewPrefixLength) ? nameText + kCrewPrefixLength : "";
  CopyText(out, static_cast<size_t>(outSize), rest, kEnteredTextMax);
}

// The role code and member name of an arrival's name text, "UMmu" and one
// more character, then [role "-"] name; both empty when the text is shorter
// than its prefix.
void SplitMemberName(Arrival* arrival) {
  arrival->role[0] = '\0';
  arrival->name[0] = '\0';
  const char* nameText = arrival->nameText;
  if (BoundedLength(nameText, kCrewPrefixLength) < static_cast<size_t>(kCrewPrefixLength)) return;
  char text[kEnteredNameField];
  NameTextAfterPrefix(nameText, text, sizeof text);
  const char* dash = std::strchr(text, '-');
  const char* name = dash ? dash + 1 : text;
  if (dash) CopyText(arrival->role, sizeof arrival->role, text, static_cast<size_t>(dash - text));
  CopyText(arrival->name, sizeof arrival->name, name, kMemberNameMax);
}

}  // namespace

bool IsInsideBox(const AirlockRecord& r, const VECTOR3& d) {
  return r.zMin < d.z && d.z < r.zMax && r.yMin < d.y && d.y < r.yMax && r.xMin < d.x &&
         d.x < r.xMax;
}

VECTOR3 ShipPoint(const VESSEL& ship, OBJHANDLE own) {
  VECTOR3 shipGlobal, shipLocal;
  oapiGetGlobalPos(own, &shipGlobal);
  ship.Global2Local(shipGlobal, shipLocal);
  return shipLocal;
}

VECTOR3 OffsetFromShip(const VESSEL& ship, const VECTOR3& shipPoint, OBJHANDLE h) {
  VECTOR3 otherGlobal, otherLocal;
  oapiGetGlobalPos(h, &otherGlobal);
  ship.Global2Local(otherGlobal, otherLocal);
  return _V(otherLocal.x - shipPoint.x, otherLocal.y - shipPoint.y, otherLocal.z - shipPoint.z);
}

VESSEL* AnyCrewClassVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle) {
  OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(index));
  if (!h || h == own) return nullptr;
  VESSEL* other = oapiGetVesselInterface(h);
  if (!other) return nullptr;
  const char* className = other->GetClassNameA();
  if (!className || !StartsWithPrefix(className, kCrewClassName)) return nullptr;
  *handle = h;
  return other;
}

VESSEL* CrewClassVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle) {
  VESSEL* other = AnyCrewClassVesselAt(index, own, handle);
  return other && !IsTakenVessel(*handle) ? other : nullptr;
}

VESSEL* CrewVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle) {
  VESSEL* other = CrewClassVesselAt(index, own, handle);
  return other && other->AttachmentCount(true) >= 2 ? other : nullptr;
}

int AirlockRecord::ScanForEntries(Arrival* found) {
  Arrival local = {};
  Arrival& arrival = found ? *found : local;
  arrival = Arrival{};
  if (noteInside != LoadLook::None) NoteCrewInside();
  FinishCrewVessel();
  DeleteEmptiedHandOver();
  scanTimer += oapiGetSimStep();
  if (!(scanTimer > kScanInterval)) return kScanNothing;
  scanTimer = 0;
  if (!vessel || !vesselHandle) return kScanNoVessel;
  DeleteEmptyHandOversForUs();
  if (doorOpen != 1) return kScanNothing;
  enteredVessel = nullptr;

  // One arrival a scan; the vessels after it are still looked at, so that
  // every leaver seen outside is let go and every vanished one forgotten.
  LeaverWatch watch = {};
  const bool anyLeaver = AnyLeaver();
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    VESSEL* other = AnyCrewClassVesselAt(i, vesselHandle, &h);
    if (!other) continue;
    // Leavers are watched in the whole list: one passed over below as taken
    // in this step is still there, and so may be a vessel made since under
    // the handle of one taken.
    if (anyLeaver && WatchLeaver(h, *other, shipPoint, &watch)) continue;
    if (IsTakenVessel(h)) continue;
    if (arrival.kind != kScanNothing || !CouldBoard(h, *other, shipPoint)) continue;
    // The points are read only now: a cold part of each vessel, and most
    // crew vessels stand elsewhere.
    if (other->AttachmentCount(true) < 2) continue;
    ReadArrival(h, *other, shipPoint, &arrival);
  }
  EndLeaverWatch(watch);
  if (arrival.vessel) NoteEntered(arrival);
  if (arrival.kind != kScanNothing) AcceptArrival(&arrival);
  return arrival.kind;
}

// The cheap facts that ReadArrival needs first, in the order it tests them:
// a name; a hand-over vessel (its name's prefix) may board wherever it
// stands; anyone else only with a free seat and inside the box.
bool AirlockRecord::CouldBoard(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint) const {
  const char* name = other.GetName();
  if (!name) return false;
  if (IsTransferVesselName(name)) return true;
  return freeSeats > 0 && IsInsideBox(*this, OffsetFromShip(*vessel, shipPoint, h));
}

void AirlockRecord::ReadArrival(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint,
                                Arrival* arrival) const {
  const char* name = other.GetName();
  if (!name) return;
  Arrival read = {};
  if (IsTransferVesselName(name)) {
    // Only a vessel that still carries a member handed over is read. One
    // meant for another ship is no business of this one and does not stand
    // in the way of those behind it, unless that ship is gone: then the
    // first ship to see it lets her out where she stands.
    if (!CarriesHandedOverMember(h, other)) return;
    bool orphaned = !HandOverReceiver(name);
    if (!orphaned && !IsTransferForUs(name) && !IsTransferToTakeBack(name)) return;
    CrewExchangeRecord record;
    // A missing or short file, or one that names someone other than the
    // member this vessel carries, leaves the transfer vessel and the file
    // alone: the member is never taken from stale data.
    if (!ReadTransferFile(&record) || !RecordFitsHandOver(record, other)) return;
    read.orphaned = orphaned;
    CopyText(read.nameText, sizeof read.nameText, record.name, sizeof read.nameText - 1);
    read.age = record.age;
    read.pulse = record.pulse;
    read.weight = record.weight;
    read.kind = kScanTransfer;
  } else {
    // A full ship takes nobody walking in; those standing in its box must
    // not hide a hand-over behind them that it has to see to.
    if (freeSeats <= 0) return;
    // The cheap test first: most crew vessels stand elsewhere.
    if (!IsInsideBox(*this, OffsetFromShip(*vessel, shipPoint, h))) return;
    if (!ReadMemberMark(other, &read.age, &read.pulse, &read.weight)) return;
    CopyText(read.nameText, sizeof read.nameText, name, sizeof read.nameText - 1);
    ReplaceChar(read.nameText, '_', ' ');
    read.kind = kScanEva;
  }
  read.vessel = h;
  SplitMemberName(&read);
  // A member walking in whom the roster would refuse is passed over, so that
  // she does not stand in the way of those behind her; a hand-over for this
  // ship ends the search all the same, and the manager leaves her outside.
  if (read.name[0] == '\0' && read.kind == kScanEva) read.kind = kScanNothing;
  *arrival = read;
}

// A hand-over meant for this ship that carries nobody is deleted by this ship
// whatever its door: a saved scenario brings an emptied one back without the
// ship that emptied it remembering it, and the transfer file gone. A crew vessel so named for no
// ship that exists is nobody's hand-over, and is left alone.
void AirlockRecord::DeleteEmptyHandOversForUs() {
  DWORD n = oapiGetVesselCount();
  for (DWORD i = n; i-- > 0;) {
    OBJHANDLE h = nullptr;
    VESSEL* other = CrewClassVesselAt(i, vesselHandle, &h);
    if (!other || !IsHandOverCarryingNobody(h, *other)) continue;
    const char* name = other->GetName();
    // The transfer file still holding a record may be this vessel's, its
    // point still to come: she is kept.
    CrewExchangeRecord record;
    if (IsTransferForUs(name) && !ReadTransferFile(&record)) DeleteTakenVessel(h);
  }
}

bool AirlockRecord::FindOrphanedHandOver(Arrival* orphan) const {
  if (!vessel || !vesselHandle) return false;
  const VECTOR3 unused = {0, 0, 0};  // a hand-over is read wherever it stands
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    VESSEL* other = CrewVesselAt(i, vesselHandle, &h);
    if (!other) continue;
    Arrival read = {};
    ReadArrival(h, *other, unused, &read);
    if (read.kind == kScanTransfer && read.orphaned && read.name[0] != '\0') {
      *orphan = read;
      return true;
    }
  }
  return false;
}

void AirlockRecord::NoteEntered(const Arrival& arrival) {
  std::memcpy(enteredName, arrival.nameText, sizeof enteredName);
  enteredAge = arrival.age;
  enteredPulse = arrival.pulse;
  enteredWeight = arrival.weight;
}

void AirlockRecord::AcceptArrival(Arrival* arrival) {
  // A member whose receiver is gone is not taken here: she steps out.
  if (deleteOnEntry == 1 && !arrival->orphaned) {
    if (arrival->kind == kScanTransfer) RemoveTransferFile();
    oapiSetFocusObject(vesselHandle);
    DeleteTakenVessel(arrival->vessel);
    arrival->vessel = nullptr;
  }
  enteredVessel = arrival->vessel;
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

void AirlockRecord::EnteredNameText(char* out, int outSize) const {
  NameTextAfterPrefix(enteredName, out, outSize);
}
