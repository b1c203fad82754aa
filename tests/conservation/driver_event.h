// One thing the driver does to the world between two steps, and its line in
// a vorkel-sim script.
#pragma once

#include <string>
#include <vector>

#include "host/api.h"
#include "sim/world.h"

namespace conservation {

struct DriverEvent {
  enum Kind { Key, Focus, Place, Dock, Undock, Reload, Fault };
  int step = 0;  // runs before this step (1 = the first); script time = (step - 1) * step length
  Kind kind = Key;
  std::string a;  // key label ("4", "shift+C"), vessel, or fault kind
  std::string b;  // place: the ship whose frame `at` is in; fault: path pattern
  VECTOR3 at{0, 0, 0};
  int count = 0;  // fault: operations that fail
};

// The script line, e.g. "12.30 key shift+C", "12.30 place UMmu_Ann_Lee Miner2 0.5 0 -2".
std::string ScriptLine(const DriverEvent& e, double stepLength);

// Carries out an event other than Reload. False when it could not be done
// (a vessel that is gone, a port already docked): a replay skips it.
bool Apply(sim::World& world, const DriverEvent& e);

// The keys of the vessel, as labels.
extern const char* const kKeyLabels[7];  // "4", "6", "7", "8", "C", "shift+C", "E"

}  // namespace conservation
