/*
 * Turns the host's vessel records into VesselRef values. The search by name, the list and the
 * focus query all pass through RefOf, which turns down a null record, a dead one and one without
 * an interface.
 */
#include "app/vessel_lookup.h"

#include "sim/objects.h"

namespace app {

namespace {

bool RefOf(sim::Vessel* record, VesselRef& out) {
  // Cleared first, so that a failed lookup leaves no earlier vessel in the caller's reference.
  out = VesselRef();
  if (!record || !record->alive || !record->iface) return false;
  out.record = record;
  out.name = record->name;
  return true;
}

}  // namespace

std::string ObjectName(OBJHANDLE handle) {
  if (!handle) return "";
  char name[256] = {0};
  oapiGetObjectName(handle, name, sizeof name);
  return name;
}

bool FindVesselRef(sim::World& world, const std::string& name, VesselRef& out) {
  return RefOf(world.FindVessel(name), out);
}

std::vector<VesselRef> ListVessels(sim::World& world) {
  std::vector<VesselRef> list;
  for (sim::Vessel* v : world.Vessels()) {
    VesselRef ref;
    if (RefOf(v, ref)) list.push_back(ref);
  }
  return list;
}

bool FocusRef(sim::World& world, VesselRef& out) {
  return RefOf(world.Focus(), out);
}

}  // namespace app
