// One thing the driver does to the world between two steps, and its line in
// a vorkel-sim script.
#pragma once

#include <string>
#include <vector>

#include "host/api.h"
#include "sim/world.h"

namespace conservation {

// How a reload goes: the world is saved, destroyed and the file loaded
// afresh, with one of these between the save and the load.
enum ReloadWay {
  kReloadPlain = 0,
  kReloadScanLast,      // the ships' scan-phase lines moved to the end of their blocks
  kReloadNoCrewAddon,   // the crew add-on's module file gone at the load
  kReloadNoCargoAddon,  // the cargo add-on's probe file gone at the load
  kReloadEdited,        // a cargo definition file changed (b = cargo, count = edit)
  kReloadProcess,       // loaded, run `count` steps and saved by a vorkel-sim process
  kReloadWays
};

// Changes a definition file can get, each of a form a simulator may meet.
enum DefinitionEdit {
  kEditOriginal = 0,    // the file as installed
  kEditMassComment,     // "Mass = 20 ; kg per crate": a comment after the value
  kEditMarkText,        // text after the "UCGOCG" id of the grapple mark
  kEditNameColon,       // ucForceName with ':', which no vessel name may hold
  kEditNameSemicolon,   // ucForceName beginning with ';'
  kEditMassUnreadable,  // "Mass = abc"
  kDefinitionEdits
};

// False for an edit after which the host and the cargo client may both
// refuse the definition.
inline bool IsReadableEdit(int edit) {
  return edit != kEditMassUnreadable;
}

struct DriverEvent {
  enum Kind { Key, Focus, Place, Dock, Undock, Reload, Fault, Save, Load, Delete, Create, Edit };
  int step = 0;  // runs before this step (1 = the first); script time = (step - 1) * step length
  Kind kind = Key;
  std::string a;  // key label ("4", "shift+C"), vessel, fault kind or scenario file
  std::string b;  // place/create: the ship whose frame `at` is in; fault: path pattern;
                  // edit: the cargo name; create: the class
  std::string c;  // create: the reference vessel
  VECTOR3 at{0, 0, 0};
  int count = 0;    // fault: operations that fail; reload/edit: see ReloadWay, DefinitionEdit
  int variant = 0;  // reload: a ReloadWay
};

// The script line, e.g. "12.30 key shift+C", "12.30 place UMmu_Ann_Lee Miner2 0.5 0 -2".
// What vorkel-sim cannot do within one run (a reload, a changed file) is a
// comment that says what the driver did.
// `start` is the scenario's start time: a script's times are absolute.
std::string ScriptLine(const DriverEvent& e, double stepLength, double start = 0);

// Carries out an event other than Reload, Save, Load and Edit. False when it
// could not be done (a vessel that is gone, a port already docked): a replay
// skips it.
bool Apply(sim::World& world, const DriverEvent& e);

// The keys of the vessel, as labels.
extern const char* const kKeyLabels[7];  // "4", "6", "7", "8", "C", "shift+C", "E"

}  // namespace conservation
