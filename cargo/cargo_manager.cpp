// Set-up, limits, queries, mass bookkeeping and the turning of cargo meshes.
#include "cargo/cargo_manager.h"

#include <cmath>
#include <cstdio>

#include "base/rotation.h"
#include "base/world_files.h"

namespace {

// The cargo add-on counts as installed when this file of it can be opened.
const char kCargoProbeFile[] = "Meshes\\UniversalCars\\bin\\ConfigDarkScreen.msh";
// How long the missing-add-on notice runs, system seconds.
const double kNoticeSeconds = 30;

// The value -1, which other calls use for "first free" or "all", is refused here, so it must be
// turned into a real slot before it indexes the array.
bool ValidSlot(int slot) {
  return slot >= 0 && slot < kCargoSlotCount;
}

bool ProbeCargoAddon() {
  FILE* probe = OpenWorldFile(kCargoProbeFile, "r");
  if (!probe) return false;
  fclose(probe);
  return true;
}

}  // namespace

CargoManager::CargoManager()
    : slots(),
      active(0),
      grappleRange(0),
      cargoCount(0),
      baseEmptyMass(-1),
      totalCargoMass(0),
      maxCargoMass(0),
      vesselHandle(nullptr),
      vessel(nullptr),
      noticeEnd(-1),
      setupMark(0) {}

// A repeated Init starts over: it wipes each slot and puts a ready mark back to initialised, so
// the slots must be declared again afterwards.
int CargoManager::Init(OBJHANDLE ship) {
  for (int s = 0; s < kCargoSlotCount; ++s) ResetSlot(s);
  active = ProbeCargoAddon() ? 1 : 0;
  vesselHandle = ship;
  grappleRange = kDefaultGrappleRange;
  cargoCount = 0;
  totalCargoMass = 0;
  maxCargoMass = kDefaultCargoMassLimit;
  // Needs `active` set above, since the setter does nothing while inactive. Slot 0 gets (-2.1, 0,
  // 0) by default.
  SetReleaseOffset(_V(0, 0, 0));
  // No ship to work on: the interface of an earlier ship must not linger.
  vessel = ship ? oapiGetVesselInterface(ship) : nullptr;
  if (!vessel) return 0;
  baseEmptyMass = -1;
  noticeEnd = -1;
  if (!active) {
    noticeEnd = oapiGetSysTime() + kNoticeSeconds;
    return 0;
  }
  setupMark = kCargoInitialisedMark;
  return 1;
}

// Clears the declaration and release point too, unlike ResetSlotContent, which keeps the slot's
// geometry, door and mesh mode for the next unit.
void CargoManager::ResetSlot(int slot) {
  if (!ValidSlot(slot)) return;
  CargoSlot& s = slots[slot];
  s = CargoSlot{};
  s.doorOpen = 1;
  s.meshMode = 1;
}

// Leaves the ship's mass and the totals alone; they follow only at the next RecountCargo.
void CargoManager::ResetSlotContent(int slot) {
  if (!ValidSlot(slot)) return;
  CargoSlot& s = slots[slot];
  s.mass = 0;
  s.occupied = 0;
  s.description[0] = '\0';
  s.cargoName[0] = '\0';
  s.namePrefix[0] = '\0';
}

void CargoManager::DeclareCargoSlot(int slot, VECTOR3 position, VECTOR3 rotation) {
  if (!ValidSlot(slot) || !active) return;
  // Reached with `active` at 1 when Init found the add-on but got no ship interface, so the mark
  // was never set.
  if (setupMark != kCargoInitialisedMark && setupMark != kCargoReadyMark) {
    active = 0;  // declared before Init: off until the next Init
    return;
  }
  CargoSlot& s = slots[slot];
  s.position = position;
  s.rotation = rotation;
  s.declared = 1;
  s.doorOpen = 1;
  s.meshMode = 1;
  s.occupied = 0;
  s.description[0] = '\0';
  s.cargoName[0] = '\0';
  s.namePrefix[0] = '\0';
  setupMark = kCargoReadyMark;
}

// A value out of range is ignored, not clamped: -1 leaves the earlier limit in force.
void CargoManager::SetCargoMassLimit(double kg) {
  if (active && kg >= 0 && kg <= kCargoMassLimitMax) maxCargoMass = kg;
}

void CargoManager::SetGrappleRange(int metres) {
  if (active && metres >= kGrappleRangeMin && metres <= kGrappleRangeMax) grappleRange = metres;
}

// Release points form a grid four slots wide (x - 2.1 ... x + 2.1) with rows
// every 1.4 m towards -z, starting at z.
void CargoManager::SetReleaseOffset(VECTOR3 base) {
  if (!active) return;
  for (int s = 0; s < kCargoSlotCount; ++s) {
    int column = s % 4 + 1;
    int row = s / 4;
    // Slot 5 has column 2 and row 1, so it lies at x - 0.7 and z - 1.4; slot 39 has column 4 and
    // row 9, at x + 2.1 and z - 12.6.
    slots[s].releasePoint = _V(base.x + 1.4 * column - 3.5, base.y, base.z - 1.4 * row);
  }
}

// The mode is stored for an empty slot as well, but the ship's mesh is touched only while a unit
// is aboard.
void CargoManager::SetSlotMeshMode(int slot, int mode) {
  if (!active || !ValidSlot(slot) || !slots[slot].declared) return;
  slots[slot].meshMode = mode;
  if (slots[slot].occupied && vessel) {
    vessel->SetMeshVisibilityMode(kCargoMeshBase + slot, static_cast<WORD>(mode));
  }
}

double CargoManager::TotalCargoMass() const {
  return totalCargoMass;
}

int CargoManager::CargoCount() const {
  return active ? cargoCount : 0;
}

// 0 can mean empty, undeclared, out of range or inactive.
int CargoManager::SlotContentState(int slot) const {
  if (!active || !ValidSlot(slot) || !slots[slot].declared) return 0;
  return slots[slot].occupied;
}

// Others (the crew client adding crew weight) may have changed the ship's
// empty mass since the last cargo change; that change joins the base.
void CargoManager::SyncBaseEmptyMass() {
  if (!vessel) return;
  double e = vessel->GetEmptyMass();
  // `totalCargoMass` must still be the figure last written to the ship. With base 10000, cargo 500
  // and a ship now at 10580 kg, the base becomes 10080. The unsynced -1 is replaced the same way.
  if (baseEmptyMass + totalCargoMass != e) baseEmptyMass = e - totalCargoMass;
}

double CargoManager::CountedMassExcept(int slot, int* count) const {
  double total = 0;
  int n = 0;
  for (int s = 0; s < kCargoSlotCount; ++s) {
    const CargoSlot& c = slots[s];
    if (s == slot || !c.declared || !c.occupied) continue;
    // Both bounds are exclusive: units of 500, 0 and 10000 kg give a total of 500 and a count of
    // 1.
    if (c.mass > 0 && c.mass < kCargoUnitMassMax) {
      total += c.mass;
      ++n;
    }
  }
  if (count) *count = n;
  return total;
}

// Sums the slots afresh, so no error builds up over many changes. SyncBaseEmptyMass must have run
// first, or the write below would use the -1 or undo a mass change made by others.
void CargoManager::RecountCargo() {
  int n = 0;
  totalCargoMass = CountedMassExcept(-1, &n);
  cargoCount = n;
  if (vessel) vessel->SetEmptyMass(baseEmptyMass + totalCargoMass);
}

void CargoManager::ApplySlotMeshRotation(int slot, VISHANDLE visual) {
  if (!ValidSlot(slot) || !vessel || !vesselHandle) return;
  const CargoSlot& s = slots[slot];
  if (!s.declared || !s.occupied) return;
  // Without a visual there is no mesh to turn; OnVisualCreated does it once one exists.
  if (!visual) {
    VISHANDLE* current = oapiObjectVisualPtr(vesselHandle);
    visual = current ? *current : nullptr;
    if (!visual) return;
  }
  const double angles[3] = {s.rotation.x, s.rotation.y, s.rotation.z};
  const VECTOR3 axes[3] = {_V(1, 0, 0), _V(0, 1, 0), _V(0, 0, 1)};
  // The turns are applied one after another about x, then y, then z; another order would give a
  // different attitude when two or more angles are set.
  for (int a = 0; a < 3; ++a) {
    if (angles[a] == 0) continue;
    MESHGROUP_TRANSFORM mt{};
    mt.transform = MESHGROUP_TRANSFORM::ROTATE;
    mt.nmesh = kCargoMeshBase + slot;
    mt.ngrp = -1;
    mt.P.rotparam.ref = _V(0, 0, 0);
    mt.P.rotparam.axis = axes[a];
    // Slots keep degrees while the host takes radians: 90 becomes about 1.571.
    mt.P.rotparam.angle = static_cast<float>(angles[a] * kPi / 180.0);
    vessel->MeshgroupTransform(visual, mt);
  }
}

// Turns made on an earlier visual do not carry over to a new one, so each slot is applied again;
// empty and undeclared slots drop out in ApplySlotMeshRotation.
void CargoManager::OnVisualCreated(VISHANDLE visual) {
  if (!active || !visual) return;
  for (int s = 0; s < kCargoSlotCount; ++s) ApplySlotMeshRotation(s, visual);
}
