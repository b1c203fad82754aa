// Finding vessels of the simulated world by name, with both of their faces:
// the host's record (sim::Vessel, for the World calls) and the module-facing
// interface (VESSEL, for frames, masses, attachments and docks).
#pragma once

#include <string>
#include <vector>

#include "host/api.h"
#include "sim/world.h"

namespace app {

struct VesselRef {
  std::string name;
  sim::Vessel* record = nullptr;  // the host's record
  OBJHANDLE handle = nullptr;
  VESSEL* iface = nullptr;
};

// Every live vessel, in creation order.
std::vector<VesselRef> ListVessels(sim::World& world);

// The vessel of that name; false when there is none.
bool FindVesselRef(sim::World& world, const std::string& name, VesselRef& out);

// The focus vessel; false when nothing has the focus.
bool FocusRef(sim::World& world, VesselRef& out);

// Name of an object handle, empty for null.
std::string ObjectName(OBJHANDLE handle);

}  // namespace app
