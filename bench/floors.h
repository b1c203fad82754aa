// Floors of the scans: bare loops over the same world through exactly the
// host calls that each scan must make for a vessel it does not take, no
// more, without the module's own work. A scan's cost beside its floor is
// what the module adds.
#pragma once

#include "host/api.h"

namespace vorkel_bench {

// The arrivals scan's calls for a vessel it does not take: the ship's own
// point once; per vessel its handle, interface and class; for a crew vessel
// also its name and its position in the ship's frame (see floors.cpp).
double ArrivalsFloor(OBJHANDLE ship);
// The grapple search's calls for a vessel it does not take: per vessel its
// handle, interface, class, parent points with their status and id, and for
// a loose unit its distance.
double GrappleFloor(OBJHANDLE ship);
// 399 name lookups, as a search that finds every name taken makes.
double ReleaseNameFloor(const char* prefix);

}  // namespace vorkel_bench
