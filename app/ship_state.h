// What a ship holds, read back from the lines its save callback writes into
// its scenario block: the rock tank, the autospawn switch and interval, the
// cargo aboard ("UCGO" entries) and the crew aboard ("UMMUCREW" lines). The
// play screen's state panel shows it; these lines are the only place where a
// host sees the tank and the roster.
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace app {

struct CrewAboard {
  std::string role, name;  // role code (may be empty); name with blanks
  int age = 0, pulse = 0, weight = 0;
};

struct CargoAboard {
  int slot = 0;
  int mass = 0;      // kg, whole
  std::string name;  // the unit's cargo name ("CargoRock")
};

struct ShipState {
  bool hasTank = false;
  double tank = 0;  // percent
  bool hasAutospawn = false;
  bool autospawn = false;
  bool hasInterval = false;
  long interval = 0;  // s between automatic productions
  int declaredSlots = 0;
  std::vector<CargoAboard> cargo;  // occupied slots, in slot order
  std::vector<CrewAboard> crew;    // in roster order
};

// The lines of a block's text as the world hands it out (World::VesselBlock),
// one a line, leading and trailing blanks removed.
std::vector<std::string> BlockLines(const std::string& block);

// The state of ship `name` from the lines its save callback writes now,
// asked of the world directly (no file). False when there is no such ship.
bool ReadShipState(sim::World& world, const std::string& name, ShipState& out);

// Reads the lines of one block; lines it does not know are skipped, and so
// are malformed values.
ShipState ParseShipBlock(const std::vector<std::string>& lines);

// "Capt Ann Lee, 62 kg" or "Ann Lee, 62 kg".
std::string CrewText(const CrewAboard& member);

}  // namespace app
