// What a scenario holds of the world, one vessel a line in name order, for
// comparing a world with the one saved and two runs' ends.
#pragma once

#include <string>

#include "sim/world.h"

namespace conservation {

// Name, class, empty mass; for ships also tank, roster and slots; for crew
// vessels the member their point carries, for a hand-over whom it holds.
// Crew and cargo lines that a ship keeps for an add-on that is missing are
// shown as its crew and cargo; `shipMasses` false leaves the ships' empty
// masses out (they lack what such a manager would add).
std::string WorldState(sim::World& world, bool shipMasses = true);

// `state` as a load of its file would give it back: a loose unit's empty mass
// is not in the file but comes from its class file, so a unit whose class
// file now sets a mass shows that one (its class may have changed since).
std::string AsLoadedFromFile(const std::string& state);

}  // namespace conservation
