// oapi functions on objects and vessels: lookup, creation, deletion, focus,
// positions and masses. A handle that is no live object of the current world
// answers null or zero.
#include <cstdio>
#include <string>

#include "host/api.h"
#include "sim/vecmath.h"
#include "sim/world_impl.h"

namespace {

sim::World::Impl* W() {
  return sim::CurrentWorld();
}

sim::Vessel* Live(OBJHANDLE h) {
  sim::World::Impl* w = W();
  return w ? w->LiveVessel(h) : nullptr;
}

// A live body or vessel of the world.
HostObject* LiveObject(OBJHANDLE h) {
  sim::World::Impl* w = W();
  HostObject* o = w ? w->Object(h) : nullptr;
  if (w) w->CheckNotStale(o);
  return o && o->alive ? o : nullptr;
}

}  // namespace

DWORD oapiGetVesselCount() {
  sim::World::Impl* w = W();
  return w ? static_cast<DWORD>(w->live.size()) : 0;
}

OBJHANDLE oapiGetVesselByIndex(int index) {
  sim::World::Impl* w = W();
  if (!w || index < 0 || static_cast<size_t>(index) >= w->live.size()) return nullptr;
  return w->live[index];
}

VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel) {
  sim::Vessel* v = Live(hVessel);
  return v ? v->iface : nullptr;
}

OBJHANDLE oapiGetObjectByName(const char* name) {
  sim::World::Impl* w = W();
  return w && name ? w->FindObject(name) : nullptr;
}

// The name cut to `n` bytes with its terminator; empty for an unknown handle.
void oapiGetObjectName(OBJHANDLE hObj, char* name, int n) {
  if (!name || n <= 0) return;
  name[0] = 0;
  HostObject* o = LiveObject(hObj);
  if (!o) return;
  const std::string& s = o->kind == HostObject::Kind::Body ? static_cast<sim::Body*>(o)->name
                                                           : static_cast<sim::Vessel*>(o)->name;
  std::snprintf(name, static_cast<size_t>(n), "%s", s.c_str());
}

OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel) {
  sim::World::Impl* w = W();
  if (!w) return nullptr;
  OBJHANDLE previous = w->focus;
  sim::Vessel* v = Live(hVessel);
  if (!v) return nullptr;
  w->SetFocus(v);
  return previous;
}

// Queued for the end of the step; true when the vessel will go.
bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget) {
  sim::World::Impl* w = W();
  sim::Vessel* v = Live(hVessel);
  if (!w || !v) return false;
  if (w->ConsumeFault(sim::FaultKind::Delete, v->name)) return false;
  return w->QueueDeletion(*v, Live(hAlternativeCameraTarget));
}

void oapiGetGlobalPos(OBJHANDLE hObj, VECTOR3* pos) {
  if (!pos) return;
  *pos = {0, 0, 0};
  HostObject* o = LiveObject(hObj);
  if (!o) return;
  *pos = o->kind == HostObject::Kind::Body ? static_cast<sim::Body*>(o)->pos
                                           : sim::GlobalPosition(*static_cast<sim::Vessel*>(o));
}

void oapiGetRotationMatrix(OBJHANDLE hObj, MATRIX3* mat) {
  if (!mat) return;
  *mat = sim::Identity();
  HostObject* o = LiveObject(hObj);
  if (!o) return;
  *mat = o->kind == HostObject::Kind::Body ? static_cast<sim::Body*>(o)->rot
                                           : static_cast<sim::Vessel*>(o)->rot;
}

double oapiGetEmptyMass(OBJHANDLE hVessel) {
  sim::Vessel* v = Live(hVessel);
  return v ? v->emptyMass : 0;
}

void oapiSetEmptyMass(OBJHANDLE hVessel, double mass) {
  if (sim::Vessel* v = Live(hVessel)) W()->SetEmptyMass(*v, mass);
}

OBJHANDLE oapiCreateVessel(const char* name, const char* classname, const VESSELSTATUS& status) {
  sim::World::Impl* w = W();
  if (!w || !name || !classname) return nullptr;
  VESSELSTATUS2 s = sim::StatusFromV1(status);
  return w->Create(name, classname, &s, nullptr, true, nullptr);
}

// `status` is a VESSELSTATUS2 (version 2).
OBJHANDLE oapiCreateVesselEx(const char* name, const char* classname, const void* status) {
  sim::World::Impl* w = W();
  if (!w || !name || !classname || !status) return nullptr;
  VESSELSTATUS2 s = *static_cast<const VESSELSTATUS2*>(status);
  return w->Create(name, classname, &s, nullptr, true, nullptr);
}
