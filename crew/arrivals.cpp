// Crew coming aboard: a crew vessel that walks into the airlock box, or a
// transfer vessel named "UMmuT" + this ship's name. A member is taken aboard
// only when the ship can keep them; otherwise the crew vessel stays outside
// untouched, so nobody is lost or counted twice.
#include <cstdio>
#include <cstring>

#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_manager.h"
#include "crew/exchange_record.h"
#include "host/taken_vessels.h"

namespace {

const double kScanInterval = 0.25;  // simulated s between scans
const char kCrewClassPrefix[] = "UMmu";
const char kTransferPrefix[] = "UMmuT";
const int kPrefixLength = 5;    // "UMmu_", "UMmu " or "UMmuT"
const int kPeerNameField = 95;  // names of other vessels, at most 94 characters
const int kEnteredTextMax = 32;

bool IsInside(const AirlockRecord& r, const VECTOR3& d) {
  return r.zMin < d.z && d.z < r.zMax && r.yMin < d.y && d.y < r.yMax && r.xMin < d.x &&
         d.x < r.xMax;
}

// The own ship's centre in its own frame, as the scans compare against it.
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

// A crew vessel's member, read from its last point towards a parent: false
// when the vessel is no crew vessel or its numbers are unreadable.
// `m` is its count of points towards a parent.
bool ReadEnteringMember(const VESSEL& other, DWORD m, int* age, int* pulse, int* weight) {
  if (m < 2) return false;
  ATTACHMENTHANDLE mark = other.GetAttachmentHandle(true, m - 1);
  if (!mark) return false;
  const char* id = other.GetAttachmentId(mark);
  if (!id || std::strcmp(id, kMemberAttachmentId) != 0) return false;
  VECTOR3 data, dir, rot;
  other.GetAttachmentParams(mark, data, dir, rot);
  // A peer's unreadable numbers are no member.
  return FiniteToInt(data.x, age) && FiniteToInt(data.y, pulse) && FiniteToInt(data.z, weight);
}

// The crew vessel of another ship's or an EVA member, or null: class "UMmu"...,
// at least two points towards a parent (their count into `points`), and not
// already taken in this step.
VESSEL* CrewVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle, DWORD* points) {
  OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(index));
  if (!h || h == own || IsTakenVessel(h)) return nullptr;
  VESSEL* other = oapiGetVesselInterface(h);
  if (!other) return nullptr;
  const char* className = other->GetClassNameA();
  if (!className || !StartsWith(className, kCrewClassPrefix)) return nullptr;
  *points = other->AttachmentCount(true);
  if (*points < 2) return nullptr;
  *handle = h;
  return other;
}

// The entering-member fields take a crew vessel's name and member.
void TakeMemberFields(AirlockRecord& r, const VESSEL& other, int age, int pulse, int weight) {
  const char* ownName = other.GetName();
  CopyText(r.enteredName, sizeof r.enteredName, ownName ? ownName : "", sizeof r.enteredName - 1);
  ReplaceChar(r.enteredName, '_', ' ');
  r.enteredAge = age;
  r.enteredPulse = pulse;
  r.enteredWeight = weight;
}

// A crew vessel whose member was read but that stands outside and is no
// leaver: nothing is decided by its name, so its fields are written only if
// it stays the last one read (the fields end as if each had written them).
struct LastMember {
  const VESSEL* vessel = nullptr;  // null: nothing waiting
  int age = 0, pulse = 0, weight = 0;

  void WriteInto(AirlockRecord& r) {
    if (vessel) TakeMemberFields(r, *vessel, age, pulse, weight);
    vessel = nullptr;
  }
};

// True when the vessel's name begins with the transfer prefix.
bool IsTransferName(const VESSEL& other) {
  const char* name = other.GetName();
  return name && StartsWith(name, kTransferPrefix);
}

}  // namespace

void AirlockRecord::NoteCrewInside() {
  noteInside = 0;
  if (!vessel || !vesselHandle) return;
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    DWORD points = 0;
    VESSEL* other = CrewVesselAt(i, vesselHandle, &h, &points);
    if (!other || LeaverSlot(h) >= 0) continue;
    if (IsTransferName(*other)) continue;  // hand-overs are no walkers
    if (IsInside(*this, OffsetFromShip(*vessel, shipPoint, h))) NoteLeaver(h);
  }
}

int AirlockRecord::ScanForEntries() {
  if (noteInside) NoteCrewInside();
  scanTimer += oapiGetSimStep();
  if (!(scanTimer > kScanInterval)) return kScanNothing;
  scanTimer = 0;
  if (doorOpen != 1) return kScanNothing;
  if (!vessel || !vesselHandle) return kScanNoVessel;
  enteredVessel = nullptr;

  // The ship's own frame is asked for once; per vessel the cheap tests come
  // first (class and points, then the box) and the name work only where the
  // name decides something.
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  LastMember last;
  bool leaverSeen[kRecentLeavers] = {false};
  bool anyLeaver = false;
  for (int k = 0; k < kRecentLeavers; ++k) anyLeaver = anyLeaver || leavers[k];
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    DWORD points = 0;
    VESSEL* other = CrewVesselAt(i, vesselHandle, &h, &points);
    if (!other) continue;
    if (IsTransferName(*other)) {
      char name[kPeerNameField] = {0};
      oapiGetObjectName(h, name, sizeof name);
      name[sizeof name - 1] = '\0';
      // A hand-over meant for another ship is no business of this one and
      // does not stand in the way of those behind it.
      if (!IsTransferForUs(name) && !IsTransferToTakeBack(name)) continue;
      last.WriteInto(*this);
      if (TakeTransferVessel(h) == kScanTransfer) return kScanTransfer;
      continue;
    }
    int age = 0, pulse = 0, weight = 0;
    if (!ReadEnteringMember(*other, points, &age, &pulse, &weight)) continue;
    bool inside = IsInside(*this, OffsetFromShip(*vessel, shipPoint, h));
    int leaver = anyLeaver ? LeaverSlot(h) : -1;
    if (!inside && leaver < 0) {
      last = LastMember{other, age, pulse, weight};
      continue;
    }
    last.vessel = nullptr;
    TakeMemberFields(*this, *other, age, pulse, weight);

    // A member the roster would refuse is passed over, so that it does not
    // stand in the way of those behind it.
    if (!EnteredMemberName(nullptr, nullptr)) continue;
    if (leaver >= 0) {
      // Sent out from inside the box: taken back only after it has been outside once.
      leaverSeen[leaver] = true;
      if (!inside) leavers[leaver] = nullptr;
      continue;
    }
    AcceptEntered(h);
    return kScanEva;
  }
  last.WriteInto(*this);
  // Every vessel was looked at: a leaver not among them has left the simulation.
  for (int k = 0; k < kRecentLeavers; ++k) {
    if (!leaverSeen[k]) leavers[k] = nullptr;
  }
  return kScanNothing;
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
  return ownName && std::strcmp(vesselName + kPrefixLength, ownName) == 0;
}

bool AirlockRecord::IsTransferToTakeBack(const char* vesselName) const {
  if (freeSeats <= 0) return false;
  DWORD ports = vessel->DockCount();
  for (DWORD p = 0; p < ports; ++p) {
    VESSEL* docked = DockedShip(static_cast<int>(p));
    const char* dockedName = docked ? docked->GetName() : nullptr;
    if (!dockedName || std::strcmp(vesselName + kPrefixLength, dockedName) != 0) continue;
    return !DockedShipCanBoard(static_cast<int>(p));
  }
  return false;
}

int AirlockRecord::TakeTransferVessel(OBJHANDLE h) {
  CrewExchangeRecord record;
  // A missing or short file leaves the transfer vessel and the file alone:
  // the member is never taken from stale data.
  if (!ReadExchangeFile(kTransferExchangeFile, &record)) return kScanNothing;
  CopyText(enteredName, sizeof enteredName, record.name, sizeof enteredName - 1);
  enteredAge = record.age;
  enteredPulse = record.pulse;
  enteredWeight = record.weight;
  if (deleteOnEntry == 1) HostRemoveFile(kTransferExchangeFile);
  AcceptEntered(h);
  return kScanTransfer;
}

void AirlockRecord::EnteredNameText(char* out, int outSize) const {
  if (!out || outSize <= 0) return;
  size_t length = BoundedLength(enteredName, sizeof enteredName);
  const char* rest = length > static_cast<size_t>(kPrefixLength) ? enteredName + kPrefixLength : "";
  CopyText(out, static_cast<size_t>(outSize), rest, kEnteredTextMax);
}

bool AirlockRecord::EnteredMemberName(char* role, char* name) const {
  // "UMmu" and one more character, then [role "-"] name.
  if (BoundedLength(enteredName, kPrefixLength) < static_cast<size_t>(kPrefixLength)) return false;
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

int CrewManager::ProcessArrivals() {
  if (!IsWorking()) return -1;
  if (doorOpen == 0) return 0;
  AirlockRecord* record = Airlock();
  if (!record) return 0;
  int r = record->ScanForEntries();
  if (r <= 0) return 0;
  OBJHANDLE h = record->EnteredVessel();
  record->enteredVessel = nullptr;
  if (!h) return 0;

  char role[kRoleCodeField];
  char name[kMemberNameField];
  // A member the roster would not keep stays outside, crew vessel and all.
  if (!record->EnteredMemberName(role, name)) return 0;
  if (crewCount >= seatLimit || crewCount >= kMaxCrew) return 0;
  if (!DeleteTakenVessel(h)) return 0;  // still outside: it must not also be aboard
  if (r == kScanTransfer) {
    HostRemoveFile(kTransferExchangeFile);
  } else {
    oapiSetFocusObject(vesselHandle);
  }
  AddMember(name, record->EnteredAge(), record->EnteredPulse(), record->EnteredWeight(), role);
  CopyText(lastArrivalName, sizeof lastArrivalName, roster[crewCount - 1].name,
           kMemberNameField - 1);
  return r == kScanTransfer ? 2 : 1;
}
