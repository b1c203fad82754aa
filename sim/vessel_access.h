// How the VESSEL methods find the host's record of their vessel.
#pragma once

#include "sim/world_impl.h"

namespace sim {

// The live vessel record of a handle in the current world, else null (no
// world, a foreign handle, a body, or a deleted vessel). Every VESSEL method
// goes through it, so an object that outlived its record does no harm.
inline Vessel* LiveRecord(OBJHANDLE h) {
  World::Impl* w = CurrentWorld();
  return w ? w->LiveVessel(h) : nullptr;
}

}  // namespace sim
