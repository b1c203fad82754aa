// What a restart-equivalence run may draw, and the reload it adds: a run
// played straight and the same run saved and loaded once more in the middle
// must end alike, so only events whose outcome that extra save and load
// cannot change are drawn.
#pragma once

#include <vector>

#include "driver_event.h"
#include "random_run.h"

namespace conservation {

// Narrows `config` to the events a save and a load in the middle leave as
// they are: reloads of every way (add-ons missing, another process, scan
// lines last, changed definitions), saves loaded later, the script's
// deletes, crew vessels and units made by the script, and changed
// definitions that give the same unit. Left out: host faults (a fault set
// to come is not saved), keys 4 and 7 (the autospawn schedule, the release
// timer and place are not saved), ships made by the script (a made ship's
// scan phase comes from the host's random numbers, which a load starts
// afresh), definitions that no reader takes or that change the units'
// names (a unit aboard keeps what it came aboard with until a load builds
// it afresh from its definition).
void KeepRestartEquivalent(RunConfig& config);

// The extra reload before `step` of a run that played `played`: plain, or,
// when a reload before it left an add-on missing, loaded with that add-on
// still missing, as the world it interrupts runs on.
DriverEvent HalfwayReload(const std::vector<DriverEvent>& played, int step);

}  // namespace conservation
