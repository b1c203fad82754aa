// The `expect` lines of a script, checked against the world after a step's
// HUD draw.
#pragma once

#include <string>

#include "app/script.h"
#include "sim/world.h"

namespace app {

// True when the world meets the expectation. Otherwise `found` says what the
// world shows instead ("row 12 shows \"...\"", "no vessel Miner2").
bool CheckExpectation(sim::World& world, const ScriptCommand& expect, std::string& found);

}  // namespace app
