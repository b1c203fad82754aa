// Finding vessels of the simulated world by name. vorkel-sim reads a vessel
// through one layer: the host's record (sim::Vessel of sim/objects.h) with
// the host's frame helpers beside it, never the module-facing VESSEL calls,
// so that both ways cannot drift apart in what the program shows.
#pragma once

#include <string>
#include <vector>

#include "host/api.h"
#include "sim/world.h"

namespace app {

struct VesselRef {
  std::string name;
  sim::Vessel* record = nullptr;  // the host's record
};

// Every live vessel whose object exists, in creation order.
std::vector<VesselRef> ListVessels(sim::World& world);

// The vessel of that name; false when there is none.
bool FindVesselRef(sim::World& world, const std::string& name, VesselRef& out);

// The focus vessel; false when nothing has the focus.
bool FocusRef(sim::World& world, VesselRef& out);

// Name of an object handle, empty for null.
std::string ObjectName(OBJHANDLE handle);

}  // namespace app
