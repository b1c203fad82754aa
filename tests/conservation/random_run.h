// Seeded random runs: the events are drawn while the run goes (so they name
// vessels that exist), recorded, and can be replayed from scratch, which is
// how a failing run is shrunk to the few events that still show its fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "conservation_check.h"
#include "driver_event.h"
#include "driver_world.h"
#include "world_state.h"

namespace conservation {

// Kinds of event beyond keys, walks, docking, plain reloads and faults, each
// of which may be left out (VORKEL_DRIVER_EVENTS).
enum EventFamily : unsigned {
  kEvSaveAgain = 1,  // a second reload right after a reload, before any step
  kEvSaveLoad = 2,   // saves kept in the folder and loaded later, stale exchange files and all
  kEvDelete = 4,     // the script's delete: ships (receivers, senders), units, crew vessels
  kEvCreate = 8,     // the script's create: ships, units, crew vessels
  kEvEdit = 16,      // cargo definition files changed, also between a save and its load
  kEvAddon = 32,     // an add-on missing at a load
  kEvScanLast = 64,  // ships' scan lines after their other lines in a loaded file
  kEvProcess = 128,  // another process loads, runs and saves the world
  kAllEvents = 255,
};

// "delete,create" -> kEvDelete | kEvCreate; "none" = 0; empty = all.
unsigned ParseEvents(const std::string& names);

struct RunConfig {
  Layout layout = Layout::Docked;
  uint32_t seed = 1;
  int steps = 200;
  double step = 0.1;  // s
  unsigned properties = kAllProperties;
  std::vector<std::string> faultKinds{"open", "create", "mesh", "attach", "delete"};
  bool reloads = true;      // saves and reloads may be drawn
  bool productions = true;  // keys 4 and 7 may be drawn
  int quietSteps = 0;       // no events are drawn in this many last steps
  unsigned events = kAllEvents;
  unsigned variants = kAllVariants;  // StartVariant
  // Ships made by the script: a new ship's scan phase comes from the host's
  // random numbers, whose sequence a reload starts afresh.
  bool createShips = true;
  // Definition edits only of the forms after which a definition gives the
  // same unit as installed (a comment after the mass, text after the mark):
  // a unit aboard keeps its name prefix until a load builds it afresh.
  bool sameUnitEdits = false;
};

struct RunResult {
  std::optional<Violation> violation;
  int failStep = 0;                           // step after which it was seen; 0 = at the start
  std::vector<DriverEvent> played;            // events carried out, in order
  std::vector<sim::World::Event> transcript;  // what the host reported, reloads included
  std::string startScenario;                  // text of the start scenario
  std::string finalState;                     // WorldState() at the end
};

// Plays a run: draws its events from the seed when `given` is null, else
// replays `given`. `stopAt` > 0 ends the run after that step.
RunResult Play(const RunConfig& config, const std::vector<DriverEvent>* given, int stopAt = 0);

// The shortest event list found (dropping chunks, then single events) whose
// replay still breaks the same property.
std::vector<DriverEvent> Shrink(const RunConfig& config, const RunResult& failed);

// A readable report: seed, layout, the violation and the events as a
// vorkel-sim script.
std::string Report(const RunConfig& config, const RunResult& failed,
                   const std::vector<DriverEvent>& shrunk, const std::string& savedTo);

// Writes the start scenario and the script of a failure into `folder`.
void KeepFailure(const std::string& folder, const RunConfig& config, const RunResult& failed,
                 const std::vector<DriverEvent>& shrunk);

}  // namespace conservation
