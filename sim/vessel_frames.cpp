// VESSEL: frames and the status records.
#include "host/api.h"
#include "sim/surface.h"
#include "sim/vecmath.h"
#include "sim/vessel_access.h"

using sim::LiveRecord;

void VESSEL::Global2Local(const VECTOR3& glob, VECTOR3& loc) const {
  sim::Vessel* v = LiveRecord(object);
  loc = v ? sim::GlobalToLocal(*v, glob) : VECTOR3{0, 0, 0};
}

void VESSEL::GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const {
  sim::Vessel* v = LiveRecord(object);
  rglob = v ? sim::Mul(v->rot, rloc) : VECTOR3{0, 0, 0};
}

void VESSEL::Local2Rel(const VECTOR3& loc, VECTOR3& rel) const {
  sim::Vessel* v = LiveRecord(object);
  rel = v ? sim::LocalToRelative(*v, loc) : VECTOR3{0, 0, 0};
}

// Zero for a reference that is no live object of the world.
void VESSEL::GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const {
  pos = {0, 0, 0};
  sim::Vessel* v = LiveRecord(object);
  sim::World::Impl* w = sim::CurrentWorld();
  if (!v || !w) return;
  HostObject* ref = w->Object(hRef);
  w->CheckNotStale(ref);
  if (!ref || !ref->alive) return;
  if (ref->kind == HostObject::Kind::Body)
    pos = v->rpos;  // the one body is every vessel's reference
  else
    pos = sim::Sub(v->rpos, static_cast<sim::Vessel*>(ref)->rpos);
}

void VESSEL::GetRotationMatrix(MATRIX3& R) const {
  sim::Vessel* v = LiveRecord(object);
  R = v ? v->rot : sim::Identity();
}

// A landed vessel stays upright on the ground: it takes only the heading of
// the new orientation.
void VESSEL::SetRotationMatrix(const MATRIX3& R) const {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return;
  if (v->landed && v->body) {
    v->hdg = sim::HeadingOf(*v->body, R, v->lng, v->lat);
    sim::UpdateLandedPose(*v);
  } else {
    v->rot = R;
  }
}

void VESSEL::GetAngularVel(VECTOR3& avel) const {
  sim::Vessel* v = LiveRecord(object);
  avel = v ? v->angVel : VECTOR3{0, 0, 0};
}

double VESSEL::GetAltitude() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? sim::Altitude(*v) : 0;
}

double VESSEL::GetCOG_elev() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? v->CogElevation() : 0;
}

void VESSEL::GetStatus(VESSELSTATUS& s) const {
  s = VESSELSTATUS{};
  s.port = -1;
  sim::Vessel* v = LiveRecord(object);
  if (!v) return;
  s.rpos = sim::RelativePosition(*v);
  s.rvel = sim::RelativeVelocity(*v);
  s.vrot = v->angVel;
  s.arot = sim::EulerFromRotation(v->rot);
  s.fuel = 0;  // no propellant tanks in this host
  s.rbody = v->body;
  s.status = v->landed ? 1 : 0;
  if (v->landed) s.vdata[0] = {v->lng, v->lat, v->hdg};
}

// Fills a VESSELSTATUS2 whose version is 2; other versions are left alone.
void VESSEL::GetStatusEx(void* status) const {
  auto* s = static_cast<VESSELSTATUS2*>(status);
  if (!s || s->version != 2) return;
  VESSELSTATUS v1;
  GetStatus(v1);
  *s = VESSELSTATUS2{};
  s->version = 2;
  s->rbody = v1.rbody;
  s->port = -1;
  s->status = v1.status;
  s->rpos = v1.rpos;
  s->rvel = v1.rvel;
  s->vrot = v1.vrot;
  s->arot = v1.arot;
  s->surf_lng = v1.vdata[0].x;
  s->surf_lat = v1.vdata[0].y;
  s->surf_hdg = v1.vdata[0].z;
}
