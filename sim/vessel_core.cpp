// VESSEL: identity, shape, mass, camera, touchdown points and forces.
#include "host/api.h"
#include "sim/surface.h"
#include "sim/vecmath.h"
#include "sim/vessel_access.h"

using sim::LiveRecord;

namespace {

char g_noName[1] = {0};  // the name of a vessel the host does not know

}  // namespace

VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel) : object(hVessel), flightModel(fmodel) {}
VESSEL::~VESSEL() {
  (void)flightModel;
}

OBJHANDLE VESSEL::GetHandle() const {
  return object;
}

char* VESSEL::GetName() const {
  sim::World::Impl* w = sim::CurrentWorld();
  sim::Vessel* v = w ? w->AnyVessel(object) : nullptr;
  if (!v) {
    // Callers get a writable pointer to this shared buffer, so it is emptied again on each miss in
    // case one wrote to it.
    g_noName[0] = 0;
    return g_noName;
  }
  // Points into the record's own string, so it must not be kept past the record or a change of
  // name.
  return &v->name[0];
}

// Unlike GetName, answers null, not an empty string, when there is no record or no class name.
char* VESSEL::GetClassNameA() const {
  sim::World::Impl* w = sim::CurrentWorld();
  sim::Vessel* v = w ? w->AnyVessel(object) : nullptr;
  return v && !v->className.empty() ? &v->className[0] : nullptr;
}

// Leaves the touchdown points alone: default points made at size 5 stay 5 below the centre after
// SetSize(10).
void VESSEL::SetSize(double size) {
  if (sim::Vessel* v = LiveRecord(object)) v->size = size;
}

double VESSEL::GetSize() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? v->size : 0;
}

void VESSEL::SetEmptyMass(double m) {
  // A live record implies a current world, so the pointer needs no check of its own.
  if (sim::Vessel* v = LiveRecord(object)) sim::CurrentWorld()->SetEmptyMass(*v, m);
}

double VESSEL::GetEmptyMass() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? v->emptyMass : 0;
}

double VESSEL::GetMass() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? v->Mass() : 0;
}

void VESSEL::SetCameraOffset(const VECTOR3& co) {
  if (sim::Vessel* v = LiveRecord(object)) v->cameraOffset = co;
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd) {
  if (sim::Vessel* v = LiveRecord(object)) v->cameraDirection = cd;
}

// A landed vessel rises or sinks to rest on its new points.
void VESSEL::SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return;
  v->touchdown[0] = pt1;
  v->touchdown[1] = pt2;
  v->touchdown[2] = pt3;
  // Runs after all three points are stored, as the pose is computed from them.
  if (v->landed) sim::UpdateLandedPose(*v);
}

DWORD VESSEL::GetADCtrlMode() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? v->adCtrlMode : 0;
}

// Forces add up in one sum and the point of application is ignored, so no torque arises. Opposite
// forces of 5 and -5 sum to zero, yet `pushed` is still set.
void VESSEL::AddForce(const VECTOR3& F, const VECTOR3& /*r*/) {
  if (sim::Vessel* v = LiveRecord(object)) {
    v->force = sim::Add(v->force, F);
    v->pushed = true;
  }
}
