// Stowing a unit of a named kind into a slot, built from its definition file
// alone: no vessel needs to exist in the simulation.
#include <cstring>

#include "cargo/cargo_manager.h"
#include "cargo/definition_file.h"
#include "cargo/text.h"

namespace {

const int kSlotDescriptionMax = 29;  // characters of the description a slot keeps

int FirstFreeSlot(const CargoManager& m) {
  for (int s = 0; s < kCargoSlotCount; ++s) {
    if (m.slots[s].declared && !m.slots[s].occupied) return s;
  }
  return -1;
}

}  // namespace

int CargoManager::StowNamedCargo(const char* name, int slot) {
  if (slot < -1 || slot >= kCargoSlotCount || !active) return kCargoNothing;
  if (slot == -1) slot = FirstFreeSlot(*this);  // the door does not matter here
  if (slot < 0) return kCargoNothing;
  return StowCargo(name, slot);
}

int CargoManager::StowCargo(const char* name, int slot) {
  if (!active || slot < 0 || slot >= kCargoSlotCount || !vessel || !vesselHandle || !name) {
    return kCargoNothing;
  }
  CargoSlot& s = slots[slot];
  // An occupied slot keeps its unit: overwriting it would lose the unit and
  // leave its mesh under the new one.
  if (!s.declared || s.occupied) return kCargoNothing;
  SyncBaseEmptyMass();
  // `name` may be this slot's own cargoName: the definition is read into a
  // record of its own, so the slot is written only from that copy.
  CargoDefinition def;
  DefinitionOutcome outcome = ReadCargoDefinition(name, def);
  if (outcome == DefinitionOutcome::Refused) return kCargoNothing;
  if (outcome == DefinitionOutcome::Incomplete) return kCargoBadConfig;
  double m = def.mass;
  if (!(m >= 0 && m <= kCargoUnitMassMax)) return kCargoMassRefused;
  int others = 0;
  totalCargoMass = CountedMassExcept(slot, &others);
  cargoCount = others;
  if (totalCargoMass + m > maxCargoMass) return kCargoMassRefused;
  MESHHANDLE mesh = oapiLoadMesh(def.meshName);
  if (!mesh) return kCargoBadConfig;
  UINT index = vessel->InsertMesh(mesh, kCargoMeshBase + slot, &s.position);
  vessel->SetMeshVisibilityMode(index, static_cast<WORD>(s.meshMode));
  s.occupied = 1;
  memset(s.description, 0, sizeof s.description);
  CopyText(s.description, sizeof s.description, def.description, kSlotDescriptionMax);
  CopyText(s.namePrefix, sizeof s.namePrefix, def.namePrefix, sizeof s.namePrefix - 1);
  s.mass = m;
  CopyText(s.cargoName, sizeof s.cargoName, def.cargoName, sizeof s.cargoName - 1);
  ApplySlotMeshRotation(slot, nullptr);  // without a visual yet: OnVisualCreated turns it
  RecountCargo();
  return kCargoDone;
}
