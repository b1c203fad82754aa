// The scenario lines that neither the module nor the host took on loading,
// each with the reason: a mistyped key, a value the Vorkel cannot read, a
// crew or cargo line its manager refused. Loading goes on without them, so
// a member is silently missing or a tank reads 0 unless someone says so.
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace app {

// One warning a line, "<file>:<line>: <vessel>: <line>: <why>", for the
// lines of the last load that the host saw untaken (World::UntakenLines)
// and that the vessel did not read for itself either. A Vorkel reads its
// own keys (OreTankLevel, Autospawn, SpawnTime, RefillRate) before it passes
// every line on, so such a line counts as taken when its value is one the
// Vorkel reads.
std::vector<std::string> UntakenLineWarnings(const sim::World& world);

}  // namespace app
