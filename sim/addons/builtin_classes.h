// Vessel classes compiled into the host: the add-on stand-ins whose vessels
// have behaviour of their own and so cannot be generic vessels built from a
// class file.
#pragma once

#include "host/api.h"

namespace sim::addons {

// A new vessel object for a class compiled into the host ("UMmu"), or null
// when `className` is none of them. The host calls it before looking for a
// class file; a built-in class needs no class file.
VESSEL2* CreateBuiltinVessel(const char* className, OBJHANDLE handle, int flightModel);

}  // namespace sim::addons
