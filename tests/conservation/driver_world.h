// The world a random run plays in: a simulator working folder that outlives
// the worlds loaded into it, so a run can save, destroy its world and load the
// saved scenario into a fresh one, as a pilot quitting and restarting does.
// The module stays loaded in the process between worlds, as in one session.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/world.h"

namespace conservation {

// Ships of the crowd layout, on a ring.
const int kCrowdShips = 12;

// The classes of the module's ships: the vehicle as it is (one seat, one
// cargo slot), and the sample world's test class with three of each.
const char kShipClass[] = "Vorkel";
const char kWideShipClass[] = "VorkelWide";
inline bool IsShipClass(const std::string& className) {
  return className == kShipClass || className == kWideShipClass;
}

// The two layouts the driver plays.
enum class Layout {
  Docked,  // Miner1 docked to Miner2, Miner3 landed apart, a few units and crew vessels
  Crowd,   // a dozen ships side by side, their airlock boxes overlapping, many crew vessels
};

// One crew member of a run: unique name, as the roster keeps it.
struct Member {
  std::string role;  // role code, may be empty
  std::string name;  // letters and spaces, unique in the run
  int age, pulse, weight;
};

// Where each member starts: aboard a ship, or outside as a crew vessel.
struct Placement {
  Member member;
  std::string ship;  // aboard this ship; empty = outside
  std::string ref;   // outside: the ship whose frame `at` is in
  VECTOR3 at;
};

// A loose cargo unit at the start.
struct LooseUnit {
  std::string name, cargo;  // vessel name, cargo name (class "UCGO\Cargos\" + cargo)
  std::string ref;
  VECTOR3 at;
};

// A unit aboard a ship at the start, in a slot of its own.
struct SlotUnit {
  std::string ship, cargo;
  int slot;
};

struct StartSpec {
  Layout layout = Layout::Docked;
  std::string startTime = "0";     // the scenario's Time, s, as written
  std::vector<std::string> ships;  // Vorkel names in creation order
  std::set<std::string> wide;      // ships of kWideShipClass; the others are kShipClass
  std::vector<SlotUnit> aboard;    // units in the slots of wide ships
  std::vector<double> oreLevels;   // per ship, percent, multiples of 10
  std::vector<Placement> crew;
  std::vector<LooseUnit> units;
  // Crew lines of the first ship that its working manager refuses (beyond
  // its seat, or malformed): they name nobody of the run.
  std::vector<std::string> refusedLines;
  // Vessels whose names begin like a crew vessel's without being one: a
  // Vorkel "UMmuTruck" (also in `ships`) and a crew-class vessel
  // "UMmuTNowhere" that has only its carry point.
  std::vector<std::string> lookalikes;
  // A ship made in flight above the others, climbing, drifting and turning;
  // empty for none. `flyerCrew` is aboard it.
  std::string flyer;
  std::vector<Member> flyerCrew;
  bool secondPair = false;  // Miner4 docked to Miner3 (also in `ships`)
};

// Parts of a start drawn for some seeds only, each of which may be left out
// (VORKEL_DRIVER_VARIANTS).
enum StartVariant : unsigned {
  kStartLate = 1,       // a start time other than 0, some past 2^31 s
  kStartRefused = 2,    // crew lines the first ship refuses
  kStartLookalike = 4,  // vessels named like crew vessels that are none
  kStartFlyer = 8,      // a ship in flight, turning
  kStartThrong = 16,    // forty crew vessels standing in one box (crowd layout)
  kStartPair = 32,      // a second docked pair: Miner4 docked to Miner3 (docked layout)
  kStartWide = 64,      // ships of three seats and three slots among the others
  kAllVariants = 127,
};
unsigned ParseVariants(const std::string& names);

// The start of a run of `layout`, its random parts drawn from `seed`.
StartSpec MakeStart(Layout layout, uint32_t seed, unsigned variants = kAllVariants);

// Members beyond the twenty of every run, for crowds larger than a ship's
// memories: unique names and data.
Member ExtraMember(int index);

// Vessel name of a member on EVA: "UMmu_" + [role "-"] + name, spaces as '_'.
std::string EvaVesselName(const Member& m);

class DriverWorld {
 public:
  // Makes the folder, writes the start scenario of `setup` and loads it.
  DriverWorld(const StartSpec& setup, double step, uint32_t hostSeed);
  ~DriverWorld();  // the world first, then the folder
  DriverWorld(const DriverWorld&) = delete;
  DriverWorld& operator=(const DriverWorld&) = delete;

  sim::World& world() { return *world_; }
  const std::string& root() const { return root_; }
  // Path of the start scenario, for a person replaying a script.
  std::string StartScenario() const { return root_ + "/Scenarios/Start.scn"; }

  // Saves the scenario to `name` (under Scenarios/), destroys the world and
  // loads the file into a fresh one. False with `error` when either fails.
  bool SaveAndReload(const std::string& name, std::string& error);
  // Saves without reloading.
  bool Save(const std::string& name, std::string& error);
  // Destroys the world and loads `name` (under Scenarios/) into a fresh one.
  bool LoadFresh(const std::string& name, std::string& error);
  // Another process on this folder: vorkel-sim runs Scenarios/`in` for
  // `steps` steps and saves Scenarios/`out`, as a user restarting does.
  bool RunProcess(const std::string& in, const std::string& out, int steps, uint32_t seed,
                  std::string& error);
  // Rewrites Scenarios/`name` with every ship's UMMUSCAN line moved to the
  // end of its block, after the UMMULEFT lines.
  void MoveScanLinesLast(const std::string& name);
  // The Vorkel blocks of Scenarios/`name` without a UMMUSCAN line.
  std::set<std::string> ShipsWithoutScanLines(const std::string& name) const;
  // Per ship of Scenarios/`name`, the crew vessels its UMMULEFT lines name:
  // those it had not seen outside its box when the file was written (by this
  // process or another).
  std::map<std::string, std::set<std::string>> LeaverLines(const std::string& name) const;
  // Takes an add-on's file away (crew: its module file; cargo: its probe
  // file) or puts it back.
  void SetAddonPresent(bool crew, bool present);
  // Rewrites a cargo definition file of the folder (a DefinitionEdit).
  void EditDefinition(const std::string& cargo, int edit);

 private:
  void BuildStart(const StartSpec& setup);
  void MakeFlyer(const StartSpec& setup);
  void NewWorld();
  bool Load(const std::string& name, std::string& error);

  std::string root_;
  std::string previous_;  // working folder before the run
  double step_;
  uint32_t hostSeed_;
  std::unique_ptr<sim::World> world_;
};

// The documented airlock box of every ship of the class, ship frame, m.
struct Box {
  double xMin, xMax, yMin, yMax, zMin, zMax;
};
const Box kAirlockBox{-3, 3, 0, 4, -7, 7};

}  // namespace conservation
