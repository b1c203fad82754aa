// The crew vessels a ship counts as not yet outside its airlock box. A member
// who has just gone out on EVA stands inside the box, and so may whoever
// stood there when the scenario was loaded: neither is taken aboard until the
// ship has seen her outside once, or every EVA would end at once in the ship.
//
// The ship remembers such crew vessels one by one, by handle and by the name
// each had when noted: the host may give a deleted vessel's handle to a later
// vessel, which is then not the one remembered. When there is no room to
// remember one (all slots in use, or a name longer than a slot keeps), nobody
// is forgotten to make room: the ship counts every crew vessel standing in its
// box that it does not remember as not yet outside, remembers each as room
// comes, and takes none of them, until none stands there. A crew vessel then
// boards only after she has walked out, whatever the crowd.
#include <cstring>

#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_vessel_names.h"
#include "crew/made_crew_vessels.h"
#include "crew/vessel_list.h"

namespace {

// The name of `h` into `name` of kEnteredNameField + 1 bytes; false when it
// is empty or longer than a leaver slot keeps.
bool ReadLeaverName(OBJHANDLE h, char (&name)[kEnteredNameField + 1]) {
  oapiGetObjectName(h, name, static_cast<int>(sizeof name));
  return name[0] != '\0' && std::strlen(name) < static_cast<size_t>(kEnteredNameField);
}

}  // namespace

int AirlockRecord::NoteLeaver(OBJHANDLE crewVessel) {
  if (!crewVessel) return -1;
  char name[kEnteredNameField + 1];
  if (!ReadLeaverName(crewVessel, name)) {
    leaversOverflow = 1;  // one it cannot name again
    return -1;
  }
  // A hand-over stands in the box for good and walks nowhere: remembered, it
  // would never be taken. Only a file can name one here.
  if (IsTransferVesselName(name)) return -1;
  // A slot of the same handle names a vessel gone since (or this one): reused.
  int slot = -1;
  for (int i = 0; i < kRecentLeavers && slot < 0; ++i) {
    if (leavers[i] == crewVessel) slot = i;
  }
  for (int i = 0; i < kRecentLeavers && slot < 0; ++i) {
    if (!leavers[i]) slot = i;
  }
  if (slot < 0) {
    leaversOverflow = 1;
    return -1;
  }
  leavers[slot] = crewVessel;
  CopyText(leaverNames[slot], sizeof leaverNames[slot], name, kEnteredNameField - 1);
  return slot;
}

int AirlockRecord::LeaverSlot(OBJHANDLE h) const {
  if (!h) return -1;
  char name[kEnteredNameField + 1];
  bool nameRead = false;
  for (int i = 0; i < kRecentLeavers; ++i) {
    if (leavers[i] != h) continue;
    if (!nameRead) {
      oapiGetObjectName(h, name, static_cast<int>(sizeof name));
      nameRead = true;
    }
    if (std::strcmp(name, leaverNames[i]) == 0) return i;
  }
  return -1;
}

void AirlockRecord::ForgetLeaver(OBJHANDLE h) {
  for (int i = 0; h && i < kRecentLeavers; ++i) {
    if (leavers[i] == h) leavers[i] = nullptr;
  }
}

bool AirlockRecord::IsWalkerInside(OBJHANDLE h, const VESSEL& other,
                                   const VECTOR3& shipPoint) const {
  if (other.AttachmentCount(true) < 2) return false;
  const char* name = other.GetName();
  if (!name || IsTransferVesselName(name)) return false;  // hand-overs are no walkers
  return IsInsideBox(*this, OffsetFromShip(*vessel, shipPoint, h));
}

void AirlockRecord::NoteCrewInside() {
  LoadLook how = noteInside;
  noteInside = LoadLook::None;
  if (!vessel || !vesselHandle) return;
  if (how == LoadLook::NamedInScenario) {
    // The scenario says who had not been outside yet when it was saved.
    for (int k = 0; k < savedLeaverCount && k < kRecentLeavers; ++k) {
      OBJHANDLE h = oapiGetObjectByName(savedLeavers[k]);
      if (h && h != vesselHandle && LeaverSlot(h) < 0) NoteLeaver(h);
    }
    if (savedLeaversOverflow) leaversOverflow = 1;
    savedLeaverCount = 0;
    savedLeaversOverflow = 0;
    return;
  }
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    VESSEL* other = CrewVesselAt(i, vesselHandle, &h);
    if (!other || LeaverSlot(h) >= 0 || IsMadeSince(madeAtLoad, h)) continue;
    if (IsWalkerInside(h, *other, shipPoint)) NoteLeaver(h);
  }
}

bool AirlockRecord::AnyLeaver() const {
  if (leaversOverflow) return true;
  for (OBJHANDLE leaver : leavers) {
    if (leaver) return true;
  }
  return false;
}

bool AirlockRecord::WatchLeaver(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint,
                                LeaverWatch* watch) {
  int slot = LeaverSlot(h);
  if (slot >= 0) {
    watch->seen[slot] = true;
    if (!IsInsideBox(*this, OffsetFromShip(*vessel, shipPoint, h))) leavers[slot] = nullptr;
    return true;
  }
  if (!leaversOverflow || !IsWalkerInside(h, other, shipPoint)) return false;
  slot = NoteLeaver(h);
  if (slot >= 0) {
    watch->seen[slot] = true;
  } else {
    watch->unremembered = true;
  }
  return true;
}

void AirlockRecord::EndLeaverWatch(const LeaverWatch& watch) {
  // Every vessel was looked at: a leaver not among them has left the simulation.
  for (int k = 0; k < kRecentLeavers; ++k) {
    if (!watch.seen[k]) leavers[k] = nullptr;
  }
  if (!watch.unremembered) leaversOverflow = 0;
}

void AirlockRecord::SaveLeavers(FILEHANDLE scn) const {
  for (int k = 0; k < kRecentLeavers; ++k) {
    // Only a live vessel still under the name it was noted with.
    if (leavers[k] && IsLiveVessel(leavers[k]) && LeaverSlot(leavers[k]) == k) {
      oapiWriteScenario_string(scn, kLeaverLineKey, leaverNames[k]);
    }
  }
  // A look still to come counts the vessels it would note.
  const bool lookNamed = noteInside == LoadLook::NamedInScenario;
  for (int k = 0; lookNamed && k < savedLeaverCount && k < kRecentLeavers; ++k) {
    OBJHANDLE h = oapiGetObjectByName(savedLeavers[k]);
    if (h && h != vesselHandle && LeaverSlot(h) < 0 && SavedLeaverIndex(h) == k) {
      oapiWriteScenario_string(scn, kLeaverLineKey, savedLeavers[k]);
    }
  }
  // Crew vessels in the box counted without being remembered: those an
  // overflow counts, or a look of every one inside.
  const bool countInside = noteInside == LoadLook::EveryoneInBox || leaversOverflow ||
                           (lookNamed && savedLeaversOverflow);
  if (!countInside || !vessel || !vesselHandle) return;
  VECTOR3 shipPoint = ShipPoint(*vessel, vesselHandle);
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = nullptr;
    VESSEL* other = CrewVesselAt(i, vesselHandle, &h);
    if (!other || LeaverSlot(h) >= 0 || (lookNamed && SavedLeaverIndex(h) >= 0)) continue;
    if (noteInside == LoadLook::EveryoneInBox && !leaversOverflow && IsMadeSince(madeAtLoad, h))
      continue;
    if (!IsWalkerInside(h, *other, shipPoint)) continue;
    // Written whole however long: a reader that cannot keep it counts the
    // box as crowded, which is what it is here.
    oapiWriteScenario_string(scn, kLeaverLineKey, other->GetName());
  }
}

int AirlockRecord::SavedLeaverIndex(OBJHANDLE h) const {
  for (int k = 0; k < savedLeaverCount && k < kRecentLeavers; ++k) {
    if (oapiGetObjectByName(savedLeavers[k]) == h) return k;
  }
  return -1;
}
