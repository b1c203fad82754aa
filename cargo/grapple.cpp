// Grappling: the nearest loose unit within range comes aboard by its class
// name, and the loose vessel is deleted.
#include <cmath>
#include <cstring>

#include "cargo/cargo_manager.h"
#include "cargo/text.h"
#include "base/taken_vessels.h"

namespace {

// The grapple point of a loose unit, matched exactly.
const char kGrappleId[] = "UCGOCG";
// Aerodynamic control bits that the add-on's own unit vessels carry; such
// vessels are not grappled.
const DWORD kAddonUnitBits = 16 | 8;

int FirstOpenEmptySlot(const CargoManager& m) {
  for (int s = 0; s < kCargoSlotCount; ++s) {
    const CargoSlot& c = m.slots[s];
    if (c.declared && !c.occupied && c.doorOpen == 1) return s;
  }
  return -1;
}

// A loose unit has a parent point "UCGOCG" and no parent point in use; `n`
// is its count of parent points.
bool IsLooseUnit(VESSEL* v, DWORD n) {
  bool held = false, marked = false;
  for (DWORD i = 0; i < n; ++i) {
    ATTACHMENTHANDLE a = v->GetAttachmentHandle(true, i);
    if (v->GetAttachmentStatus(a)) held = true;
    const char* id = v->GetAttachmentId(a);
    if (id && !strcmp(id, kGrappleId)) marked = true;
  }
  return marked && !held;
}

}  // namespace

int CargoManager::GrappleNearestCargo(int slot) {
  if (!active) return kCargoBadConfig;
  if (slot < -1 || slot >= kCargoSlotCount || !vessel || !vesselHandle) return kCargoBadConfig;
  if (slot == -1) {
    slot = FirstOpenEmptySlot(*this);
    if (slot < 0) return kCargoShipFull;
  }
  CargoSlot& s = slots[slot];
  if (!s.declared) return kCargoBadConfig;
  if (s.occupied) return kCargoSlotOccupied;
  if (s.doorOpen != 1) return kCargoDoorClosed;
  CargoCandidate unit;
  if (!FindNearestCargo(unit)) return kCargoNothing;
  // The unit's own mass, not only its definition's, must fit: it is the mass
  // the ship carries once the unit is aboard.
  if (!(unit.mass >= 0 && unit.mass <= kCargoUnitMassMax)) return kCargoMassRefused;
  if (CountedMassExcept(slot, nullptr) + unit.mass > maxCargoMass) return kCargoMassRefused;
  int r = StowCargo(unit.className, slot);
  if (r != kCargoDone) return r;
  if (!DeleteTakenVessel(unit.handle)) {
    // The loose unit stays: taking it aboard as well would double it.
    vessel->DelMesh(kCargoMeshBase + slot, false);
    ResetSlotContent(slot);
    RecountCargo();
    return kCargoGrappleFailed;
  }
  if (unit.mass != s.mass) {
    s.mass = unit.mass;
    RecountCargo();
  }
  return kCargoDone;
}

bool CargoManager::FindNearestCargo(CargoCandidate& found) {
  double best = kGrappleRangeMax;
  bool any = false;
  VECTOR3 shipPos, a;
  oapiGetGlobalPos(vesselHandle, &shipPos);
  // The ship's own point in its frame, once for the whole search.
  vessel->Global2Local(shipPos, a);
  for (DWORD i = 0; i < oapiGetVesselCount(); ++i) {
    OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
    // A unit taken aboard earlier in this step is still listed until the step ends.
    if (!h || h == vesselHandle || IsTakenVessel(h)) continue;
    VESSEL* v = oapiGetVesselInterface(h);
    if (!v) continue;
    const char* className = v->GetClassNameA();
    // A class name that does not fit would be found under a cut name.
    if (!className || strlen(className) >= sizeof found.className) continue;
    DWORD points = v->AttachmentCount(true);
    if (points == 0 || !IsLooseUnit(v, points)) continue;
    VECTOR3 unitPos, b;
    oapiGetGlobalPos(h, &unitPos);
    vessel->Global2Local(unitPos, b);
    double d =
        sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    if (d > grappleRange || d > best) continue;  // a tie goes to the later vessel
    if ((v->GetADCtrlMode() & kAddonUnitBits) == kAddonUnitBits) continue;
    best = d;
    any = true;
    found.distance = d;
    found.mass = v->GetMass();
    cargo_text::Copy(found.className, sizeof found.className, className);
    found.handle = h;
    found.unitVessel = v;
  }
  return any;
}
