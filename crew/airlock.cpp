/*
 * Keeps a ship's airlock record and announces it to other vessels as nine numbers on an attachment
 * point, then reads the same numbers back from docked ships. SetUpAirlock has to come first, since
 * it clears the record and finds the vessel interface; DefineAirlock then publishes the box, and
 * only after that do the setters for mark and seats take effect. The reading half combines door
 * and seats into the answer whether a docked ship can take a member.
 */
#include "crew/airlock.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/world_files.h"
#include "crew/ascii_text.h"
#include "host/platform.h"

namespace {
const char kCrewModuleFile[] = "modules\\UMmu.dll";  // presence of the crew add-on
const int kUnpublished = 1000;                       // mark and seats before anything was published
}  // namespace

int AirlockRecord::CheckCrewModule() {
  FILE* file = OpenWorldFile(kCrewModuleFile, "rb");
  if (!file) return kSetUpMissingAddon;
  std::fclose(file);
  return 1;
}

int AirlockRecord::SetUpAirlock(OBJHANDLE ship) {
  // Clears the whole record, owner, leavers and attachment handle included, so whatever a caller
  // wants kept in it must be set after this call.
  std::memset(this, 0, sizeof *this);
  deleteOnEntry = 1;
  scanTimer = oapiRand();
  vesselHandle = ship;
  enteredWeight = kUnusedMemberWeight;
  airlockMark = kUnpublished;
  freeSeats = kUnpublished;
  // On either refusal `vessel` stays null, which makes DefineAirlock and the docking queries
  // refuse later.
  if (CheckCrewModule() <= 0) return kSetUpMissingAddon;
  if (!ship) return kSetUpNoVessel;
  vessel = oapiGetVesselInterface(ship);
  return vessel ? kSetUpDone : kSetUpNoVessel;
}

AirlockVectors AirlockRecord::Encode() const {
  AirlockVectors v;
  v.position = _V(xMin, xMax, yMin);
  v.direction = _V(yMax, zMin, zMax);
  v.rotation = _V(doorOpen, airlockMark, freeSeats);
  return v;
}

// Undoes the packing of Encode: a box of x -1 to 1, y 0 to 2, z 3 to 5 travels as position (-1, 1,
// 0) and direction (2, 3, 5), giving the centre (0, 1, 4).
VECTOR3 AnnouncedBoxCentre(const AirlockVectors& v) {
  return _V((v.position.x + v.position.y) / 2, (v.position.z + v.direction.x) / 2,
            (v.direction.y + v.direction.z) / 2);
}

bool AnnouncesOpenDoor(const AirlockVectors& v) {
  return v.rotation.x != 0;
}

int AnnouncedFreeSeats(const AirlockVectors& v) {
  int seats = 0;
  FiniteToInt(v.rotation.z, &seats);
  return seats;
}

int AirlockRecord::DefineAirlock(int doorState, float x0, float x1, float y0, float y1, float z0,
                                 float z1) {
  // Written as "not below" so that a NaN bound is refused too.
  if (!(x1 >= x0) || !(y1 >= y0) || !(z1 >= z0)) return -1;
  // All checks precede the first assignment, so a refused call leaves the earlier box and door as
  // they were. Equal bounds pass, but IsInsideBox compares strictly, so a box without thickness
  // holds nobody.
  if ((doorState != 0 && doorState != 1) || !vessel) return -1;
  doorOpen = doorState;
  xMin = x0, xMax = x1, yMin = y0, yMax = y1, zMin = z0, zMax = z1;
  defined = 1;
  AirlockVectors v = Encode();
  // A repeated call, such as one for a door change, updates the existing point instead of adding
  // another under the same id.
  if (attachment) {
    vessel->SetAttachmentParams(attachment, v.position, v.direction, v.rotation);
  } else {
    attachment =
        vessel->CreateAttachment(false, v.position, v.direction, v.rotation, kAirlockAttachmentId);
  }
  return 1;
}

int AirlockRecord::SetAirlockMark(int value) {
  // Before the point exists the value is refused and not stored, so it must be set again after
  // DefineAirlock.
  if (!attachment || !vessel) return -1;
  airlockMark = value;
  AirlockVectors v = Encode();
  vessel->SetAttachmentParams(attachment, v.position, v.direction, v.rotation);
  return 1;
}

int AirlockRecord::SetFreeSeats(int count) {
  if (!attachment || !vessel) return -1;
  freeSeats = count;
  AirlockVectors v = Encode();
  vessel->SetAttachmentParams(attachment, v.position, v.direction, v.rotation);
  return 1;
}

int AirlockRecord::SetDeleteOnEntry(int flag) {
  if (!defined) return -1;
  deleteOnEntry = flag;
  return 1;
}

OBJHANDLE AirlockRecord::DockedShipHandle(int port) const {
  // A negative port must be stopped before the cast, which would turn -1 into a huge unsigned
  // index.
  if (!vessel || port < 0) return nullptr;
  DOCKHANDLE dock = vessel->GetDockHandle(static_cast<UINT>(port));
  return dock ? vessel->GetDockStatus(dock) : nullptr;
}

VESSEL* AirlockRecord::DockedShip(int port) const {
  OBJHANDLE other = DockedShipHandle(port);
  return other ? oapiGetVesselInterface(other) : nullptr;
}

bool ReadAirlockVectors(const VESSEL& ship, ATTACHMENTHANDLE point, AirlockVectors* out) {
  ship.GetAttachmentParams(point, out->position, out->direction, out->rotation);
  const double values[] = {out->position.x,  out->position.y,  out->position.z,
                           out->direction.x, out->direction.y, out->direction.z,
                           out->rotation.x,  out->rotation.y,  out->rotation.z};
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Gives -1 when no seats can be read and 0 or more as announced, whatever the state of the door.
int AirlockRecord::DockedFreeSeats(int port) const {
  if (!attachment || !vessel) return -1;
  VESSEL* docked = DockedShip(port);
  if (!docked) return -1;
  DWORD n = docked->AttachmentCount(false);
  for (DWORD i = 0; i < n; ++i) {
    ATTACHMENTHANDLE point = docked->GetAttachmentHandle(false, i);
    if (!point) continue;
    const char* id = docked->GetAttachmentId(point);
    if (!id || std::strcmp(id, kAirlockAttachmentId) != 0) continue;
    // The first "UMmu" point with readable numbers announces the seats.
    AirlockVectors v;
    if (!ReadAirlockVectors(*docked, point, &v)) continue;
    return AnnouncedFreeSeats(v);
  }
  return -1;
}

// A later open point wins over an earlier closed one. Points with unreadable numbers count as
// absent: one closed and one unreadable give kCreateDockedDoorsClosed, an unreadable one alone
// kCreateNoCrewAirlock. `chosen` is written only on success.
int FindOpenCrewAirlock(const VESSEL& ship, AirlockVectors* chosen) {
  DWORD n = ship.AttachmentCount(false);
  bool closedSeen = false;
  for (DWORD i = 0; i < n; ++i) {
    ATTACHMENTHANDLE point = ship.GetAttachmentHandle(false, i);
    if (!point) continue;
    const char* id = ship.GetAttachmentId(point);
    if (!id || std::strcmp(id, kAirlockAttachmentId) != 0) continue;
    AirlockVectors v;
    if (!ReadAirlockVectors(ship, point, &v)) continue;
    if (AnnouncesOpenDoor(v)) {
      *chosen = v;
      return 1;
    }
    closedSeen = true;
  }
  return closedSeen ? kCreateDockedDoorsClosed : kCreateNoCrewAirlock;
}

bool AirlockRecord::DockedShipCanBoard(int port) const {
  VESSEL* docked = DockedShip(port);
  if (!docked) return false;
  AirlockVectors open;
  // Asking for more than 0 rejects both a full ship and the -1 of an unreadable one; that -1 also
  // comes when this ship's own airlock is not yet defined.
  return FindOpenCrewAirlock(*docked, &open) == 1 && DockedFreeSeats(port) > 0;
}

bool AirlockRecord::AnyDockedShipCanBoard() const {
  DWORD ports = vessel ? vessel->DockCount() : 0;
  for (DWORD p = 0; p < ports; ++p) {
    if (DockedShipCanBoard(static_cast<int>(p))) return true;
  }
  return false;
}
