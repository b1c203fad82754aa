// Floors of the scans: bare loops over the same world through exactly the
// host calls that each scan needs for its decision, without the module's
// own work. A scan's cost beside its floor is what the module adds.
#pragma once

#include "host/api.h"

namespace vorkel_bench {

// The arrivals scan's calls: the ship's own point once; per vessel its
// handle, interface, class, parent points, name, last point's id and
// vectors, and its position in the ship's frame.
double ArrivalsFloor(OBJHANDLE ship);
// The grapple search's calls: per vessel its handle, interface, class,
// parent points with their status and id, and for a unit its distance.
double GrappleFloor(OBJHANDLE ship);
// 399 name lookups, as a search that finds every name taken makes.
double ReleaseNameFloor(const char* prefix);

}  // namespace vorkel_bench
