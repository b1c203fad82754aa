// The world's state as JSON (vorkel-sim run --state, and the script's
// `state` command). The schema is documented in docs/state-json.md.
#pragma once

#include <string>

#include "sim/world.h"

namespace app {

// The state document of the world as it stands.
std::string StateJson(sim::World& world);

// Writes StateJson to a file; false with `error` naming the file otherwise.
bool WriteStateJson(sim::World& world, const std::string& path, std::string& error);

// Writes text to a file, replacing it; false with `error` naming the file.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace app
