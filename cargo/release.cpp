// Releasing the unit of a slot as a vessel of its own: landed below the
// slot's release point when the ship is on the ground, free at the slot's
// position with a small push when it flies.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/rotation.h"
#include "base/taken_vessels.h"
#include "base/vessel_list_moment.h"
#include "cargo/cargo_manager.h"
#include "cargo/definition_file.h"

namespace {

const int kReleaseNameTries = 399;  // CARG01 .. CARG399
// Push along the unit's +y for the step of release: 200 * k N per kg.
const double kPushFactor = 0.05;
// Scale of the ship-frame release point in the ground placement; only the
// direction of the result matters, so the unit lands below the release point.
const double kGroundReach = 720;
const int kClassNameSize = 300;

VECTOR3 Add(VECTOR3 a, VECTOR3 b) {
  return _V(a.x + b.x, a.y + b.y, a.z + b.z);
}
VECTOR3 Scale(VECTOR3 a, double k) {
  return _V(a.x * k, a.y * k, a.z * k);
}

// Turns the new vessel about x, then y, then z by the slot's rotation.
void TurnLikeSlot(VESSEL* unit, VECTOR3 rotationDegrees) {
  const double angles[3] = {rotationDegrees.x, rotationDegrees.y, rotationDegrees.z};
  const Axis axes[3] = {Axis::X, Axis::Y, Axis::Z};
  for (int i = 0; i < 3; ++i) {
    double a = static_cast<float>(-angles[i] * kPi / 180.0);
    MATRIX3 m;
    unit->GetRotationMatrix(m);
    unit->SetRotationMatrix(MatrixProduct(m, AxisRotation(axes[i], a)));
  }
}

// Room for a release name: the prefix, up to three digits, the terminator.
const int kReleaseNameSize = kCargoPrefixSize + 4;

// Writes `i` as "%02i" would at `at`, within `end`; false when it does not fit.
bool PutNumber(char* at, const char* end, int i) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + i % 10);
    i /= 10;
  } while (i > 0);
  if (n < 2) digits[n++] = '0';
  if (end - at < n + 1) return false;
  for (int k = 0; k < n; ++k) at[k] = digits[n - 1 - k];
  at[n] = '\0';
  return true;
}

// What the last release-name search found, module-wide. While the memo
// holds, the names below `start` stay taken, so the search goes on from there
// instead of asking again for every name from 01. It holds within the moment
// it was made in (base/vessel_list_moment.h) while the count and the last
// handle are unchanged: within a moment the list only grows, at its end. In a
// later moment a deleted vessel's handle may have gone to a vessel made
// since, which the count and the last handle cannot tell from the one
// before, so the search starts from 01. The names of the prefix are written
// out once: a search after a change is then only the lookups, and the host
// never reads a name the module has just written (which costs the processor
// a stall per lookup).
struct ReleaseNameMemo {
  char prefix[kCargoPrefixSize];  // the prefix of `names`; "" before the first search
  char names[kReleaseNameTries][kReleaseNameSize];  // prefix01 .. prefix399
  VesselListMoment moment;                          // when the memo was made
  DWORD count;                                      // vessel count then
  OBJHANDLE last;  // last vessel of the list then; null for an empty list
  int start;       // first number not known to be taken; beyond the tries: all taken
  bool valid;
};

ReleaseNameMemo& NameMemo() {
  static ReleaseNameMemo memo;
  return memo;
}

// The memo for `prefix`, its names written out; null when a name would not
// fit. A memo of another prefix is dropped.
ReleaseNameMemo* MemoFor(const char* prefix) {
  ReleaseNameMemo& memo = NameMemo();
  if (memo.prefix[0] && strcmp(memo.prefix, prefix) == 0) return &memo;
  memo.valid = false;
  memo.prefix[0] = '\0';
  size_t length = strlen(prefix);
  if (length == 0 || length >= sizeof memo.prefix) return nullptr;
  for (int i = 0; i < kReleaseNameTries; ++i) {
    char* name = memo.names[i];
    memcpy(name, prefix, length);
    if (!PutNumber(name + length, name + kReleaseNameSize, i + 1)) return nullptr;
  }
  memcpy(memo.prefix, prefix, length + 1);
  return &memo;
}

void ListSignature(DWORD* count, OBJHANDLE* last) {
  *count = oapiGetVesselCount();
  *last = *count > 0 ? oapiGetVesselByIndex(static_cast<int>(*count) - 1) : nullptr;
}

// The number to start the search from.
int FirstNumberToTry(const ReleaseNameMemo& memo) {
  if (!memo.valid) return 1;
  if (!IsCurrentListMoment(memo.moment)) return 1;
  DWORD count;
  OBJHANDLE last;
  ListSignature(&count, &last);
  return count == memo.count && last == memo.last ? memo.start : 1;
}

void RememberSearch(ReleaseNameMemo& memo, int start) {
  ListSignature(&memo.count, &memo.last);
  memo.moment = CurrentListMoment();
  memo.start = start;
  memo.valid = true;
}

// After a release made `created` under the name the search found: when it
// is the only vessel added since, the numbers up to that one are taken.
void NoteReleasedName(const char* prefix, OBJHANDLE created) {
  ReleaseNameMemo& memo = NameMemo();
  if (!memo.valid || strcmp(memo.prefix, prefix) != 0 || !created) return;
  DWORD count;
  OBJHANDLE last;
  ListSignature(&count, &last);
  if (count == memo.count + 1 && last == created) {
    memo.count = count;
    memo.last = last;
    ++memo.start;
  } else {
    memo.valid = false;
  }
}

const char* ReleasePrefix(const CargoSlot& s) {
  return s.namePrefix[0] ? s.namePrefix : "CARG";
}

int FirstReleasableSlot(const CargoManager& m) {
  for (int s = 0; s < kCargoSlotCount; ++s) {
    const CargoSlot& c = m.slots[s];
    if (c.declared && c.occupied && c.doorOpen == 1) return s;
  }
  return -1;
}

}  // namespace

int CargoManager::ReleaseSlotCargo(int slot) {
  if (!active || slot < -1 || slot >= kCargoSlotCount || !vessel || !vesselHandle) {
    return kCargoNothing;
  }
  SyncBaseEmptyMass();
  if (slot == -1) slot = FirstReleasableSlot(*this);
  if (slot < 0) return kCargoNothing;
  const CargoSlot& s = slots[slot];
  if (!s.declared || !s.occupied || s.doorOpen != 1) return kCargoNothing;
  VESSELSTATUS vs;
  memset(&vs, 0, sizeof vs);
  vessel->GetStatus(vs);
  vs.fuel = 0;
  vs.eng_main = 0;
  vs.eng_hovr = 0;
  bool onGround = vessel->GetAltitude() < 2 * vessel->GetCOG_elev();
  char name[kCargoPrefixSize + 16];
  if (!ChooseReleaseName(slot, name, sizeof name)) return kCargoNoReleaseName;
  char className[kClassNameSize];
  snprintf(className, sizeof className, "%s%s", kCargoClassPrefix, s.cargoName);
  return onGround ? ReleaseOnGround(slot, name, className)
                  : ReleaseInFlight(slot, name, className, vs);
}

// "CARG01" .. "CARG399", or the unit's prefix followed by the number; false
// when all 399 names are taken, since reusing one would clash, or when the
// name does not fit in `size`.
bool CargoManager::ChooseReleaseName(int slot, char* name, int size) const {
  if (!name || size <= 0) return false;
  ReleaseNameMemo* memo = MemoFor(ReleasePrefix(slots[slot]));
  if (!memo) return false;
  for (int i = FirstNumberToTry(*memo); i <= kReleaseNameTries; ++i) {
    const char* candidate = memo->names[i - 1];
    if (!oapiGetObjectByName(candidate)) {
      RememberSearch(*memo, i);
      int length = snprintf(name, static_cast<size_t>(size), "%s", candidate);
      return length >= 0 && length < size;
    }
  }
  RememberSearch(*memo, kReleaseNameTries + 1);
  return false;
}

int CargoManager::ReleaseOnGround(int slot, const char* name, const char* className) {
  VESSELSTATUS2 vs2;
  memset(&vs2, 0, sizeof vs2);
  vs2.version = 2;
  vessel->GetStatusEx(&vs2);
  VECTOR3 r, q;
  vessel->GetRelativePos(vs2.rbody, r);
  vessel->Local2Rel(slots[slot].releasePoint, q);
  VECTOR3 p = Add(r, Scale(q, kGroundReach));
  MATRIX3 bodyRotation;
  oapiGetRotationMatrix(vs2.rbody, &bodyRotation);
  VECTOR3 local = TransposeTimes(bodyRotation, p);
  double length = sqrt(local.x * local.x + local.y * local.y + local.z * local.z);
  if (!(length > 0)) return kCargoNothing;
  vs2.status = 1;
  vs2.surf_lng = atan2(local.z, local.x);
  vs2.surf_lat = asin(local.y / length);
  // The surface heading stays the ship's: the unit faces the way the ship does.
  OBJHANDLE created = oapiCreateVesselEx(name, className, &vs2);
  if (!created) return kCargoNotCreated;  // the unit stays aboard, as in flight
  NoteCreatedVessel(created);
  NoteReleasedName(ReleasePrefix(slots[slot]), created);
  VESSEL* unit = oapiGetVesselInterface(created);
  if (unit) unit->SetEmptyMass(slots[slot].mass);
  FinishRelease(slot);
  return kCargoDone;
}

int CargoManager::ReleaseInFlight(int slot, const char* name, const char* className,
                                  VESSELSTATUS& vs) {
  vessel->Local2Rel(slots[slot].position, vs.rpos);
  vs.status = 0;
  OBJHANDLE created = oapiCreateVessel(name, className, vs);
  if (!created) return kCargoNotCreated;
  NoteCreatedVessel(created);
  NoteReleasedName(ReleasePrefix(slots[slot]), created);
  VESSEL* unit = oapiGetVesselInterface(created);
  if (unit) {  // without an interface there is nothing to turn, weigh or push
    TurnLikeSlot(unit, slots[slot].rotation);
    unit->SetEmptyMass(slots[slot].mass);
    double m = unit->GetMass();
    unit->AddForce(_V(0, 200 * kPushFactor * m, 0), _V(0, 0, 0));
  }
  FinishRelease(slot);
  return kCargoDone;
}

// Removes the slot's mesh and empties the slot. The count and the total are
// recounted rather than decreased, so a unit that the recount rule left out
// (0 or 10000 kg) cannot drive them below zero.
void CargoManager::FinishRelease(int slot) {
  vessel->DelMesh(kCargoMeshBase + slot, false);
  ResetSlotContent(slot);
  RecountCargo();
}
