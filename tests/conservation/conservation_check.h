// The properties every step of a random run must keep, checked after each
// step against what the world shows:
//   cargo     every unit in exactly one place (a slot or one loose unit vessel),
//             per cargo name as many as at the start plus those produced; a
//             production is read off the tank, the only way a unit appears
//   crew      every member in exactly one place: a roster, one crew vessel on
//             EVA, or one hand-over in progress (transfer vessel + its record)
//   mass      every ship's empty mass is its base plus its crew and its cargo
//   waiting   nobody waits outside for good while a seat is free for them, and
//             nobody comes aboard without having walked in
//   restore   the world loaded is the world saved (checked by the runner)
//   transfer  a member sent to a docked ship with a free seat is handed over
//             while no other hand-over is in progress
//   release   a produced unit is not set down before its time, and one that
//             Shift+C should set down is set down
//   grapple   C takes a loose unit in range into a free slot
//   autospawn automatic productions come one interval apart
// What the driver did to the world besides keys (vessels made and deleted)
// is told to the check, so the census follows it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver_world.h"

namespace conservation {

enum Property : unsigned {
  kCargo = 1,
  kCrew = 2,
  kMass = 4,
  kWaiting = 8,
  kRestore = 16,
  kTransfer = 32,
  kRelease = 64,
  kGrapple = 128,
  kAutospawn = 256,
  kAllProperties = 511,
};

// "cargo,crew" -> kCargo | kCrew; unknown names are ignored; empty = all.
unsigned ParseProperties(const std::string& names);

struct Violation {
  std::string property;  // "cargo", "crew", "mass", "waiting", "restore", ...
  std::string kind;      // which way it broke ("duplicate", "transfer"...); shrinking keeps it
  std::string what;      // what the world showed
};

// What one step of the run did that the check must know.
struct StepInput {
  std::map<std::string, int> miningKeys;  // 6 keys delivered, per ship
  int faults = 0;                         // host operations that failed in this step
  int pending = 0;                        // operations set to fail when the step began
  double start = 0;                       // clock when the step began, s (keys read it)
  double dt = 0;                          // the step's length, s
  std::map<std::string, std::vector<std::string>> keys;  // ship -> keys delivered, in order
  std::map<std::string, std::string> created;  // vessels the host made in the step -> class
  std::set<std::string> deleted;               // vessels the host deleted in the step
};

// Reads the host's report of one step into `in`.
void ReadStepEvents(const std::vector<sim::World::Event>& events, StepInput& in);

class ConservationCheck {
 public:
  ConservationCheck(const StartSpec& start, unsigned properties);

  // The world as loaded from a scenario, at the start and after every
  // reload. The census must still hold. The ships keep, through the file,
  // whom they had not seen outside yet, so the watches go on as if nothing
  // had happened; the start (a scenario written elsewhere) has everyone
  // standing in a box as not yet outside it.
  std::optional<Violation> AfterLoad(double now);
  // Another process ran the world for `steps` steps of `dt` between the save
  // and this load: the productions of those steps are read off the tanks.
  std::optional<Violation> AfterProcess(double now, int steps, double dt);
  // Ships whose block in the loaded file has no scan-phase line: as at the
  // start, they take nobody standing in their boxes at their first look
  // before she has walked out.
  void LoadedWithoutScanLines(const std::set<std::string>& ships);
  // The loaded file's UMMULEFT lines: each ship takes the crew vessels they
  // name only once it has seen them outside its box, whoever wrote the file.
  void LoadedLeaverLines(const std::map<std::string, std::set<std::string>>& leavers);
  // What the world shows just before a step, for the checks of the keys.
  void BeforeStep();
  std::optional<Violation> AfterStep(double now, const StepInput& input);

  // The driver made a vessel (a crew vessel makes a new member, a unit one
  // more unit), or asked the host to delete one: what it held leaves the
  // census once it is gone.
  void Created(const std::string& name, const std::string& className);
  void DeletionAsked(const std::string& name);
  // A cargo definition file was rewritten; `readable` false when the host
  // and the cargo client may both refuse it.
  void DefinitionEdited(const std::string& cargo, bool readable, double now);

  unsigned properties() const { return properties_; }

 private:
  struct ShipWait {
    bool seenOutside = false;  // outside this ship's box for a scan interval since it was made
    bool glimpsed = false;     // outside it at some step: the ship may have seen her outside
    double outsideSince = -1;  // s; outside since then, without a break; -1 = inside
    bool noted = false;        // the ship must see it outside before it takes it
    double since = -1;         // s; waiting inside with a seat free since then; -1 = not
  };
  struct CrewWatch {
    std::string member;
    std::map<std::string, ShipWait> ships;
  };
  struct Census {
    std::map<std::string, int> units;                         // per cargo name
    std::map<std::string, std::vector<std::string>> at;       // member -> places
    std::map<std::string, std::string> where;                 // member -> vessel holding her
    std::map<std::string, std::string> aboard;                // member -> ship
    std::map<std::string, std::map<std::string, int>> slots;  // ship -> cargo -> units aboard
    std::map<std::string, std::string> loose;                 // unit vessel -> cargo
    std::vector<std::string> unknown;                         // places of unknown members
  };
  // A ship just before a step.
  struct ShipBefore {
    int crew = 0;
    int occupied = 0;
    bool transferDue = false;  // E would hand the first member over to `receiver`
    std::string receiver;
    bool grappleDue = false;   // C would take a loose unit
    std::string unitNear;      // the nearest one, for the report
    bool releaseDue = false;   // Shift+C would set a unit down
    std::string releaseCargo;  // the one it would set down: the first slot's that holds one
    double releaseStowed = 0;  // s: when that unit came aboard
  };
  // A unit in a slot, and when it came aboard (its definition read then).
  struct Stowed {
    std::string cargo;  // empty: the slot is empty
    double since = 0;
  };
  struct Fill {
    bool produced = false;  // a production filled the slot (else a grapple or a load)
    double at = 0;          // s: when (the clock the production read)
  };

  Census Take() const;
  std::optional<Violation> CheckCensus(const Census& c) const;
  std::optional<Violation> CheckMasses() const;
  std::optional<Violation> CountProductions(double now, const StepInput& input);
  std::optional<Violation> CheckWaiting(double now, const Census& c);
  std::optional<Violation> CheckTransfers(double now);
  std::optional<Violation> CheckKeys(double now, const StepInput& input);
  std::optional<Violation> CheckSlots(double now, const StepInput& input);
  // Notes the units now in the ships' slots; `loaded`: all came aboard now.
  void NoteStowed(double now, bool loaded);
  void ForgetDeleted(const Census& now, const StepInput& input);
  // Watches the crew vessels not watched yet; with `noteInside`, the ships
  // that look note those standing in their boxes (of `among` when given).
  void WatchCrewVessels(bool noteInside, const std::set<std::string>* among = nullptr);
  double Allowance(double since) const;
  bool Quiet(const StepInput& input) const;

  unsigned properties_;
  std::set<std::string> members_;
  std::set<std::string> lookalikes_;
  std::map<std::string, int> expectedUnits_;
  std::map<std::string, double> tanks_;  // ship -> ore level after the last step
  std::map<std::string, CrewWatch> crewVessels_;
  std::map<std::string, double> transfers_;     // transfer vessel -> first seen, s
  std::vector<std::pair<double, int>> faults_;  // when operations failed, how many
  std::set<std::string> deleting_;              // vessels the driver asked to delete
  std::map<std::string, ShipBefore> before_;
  std::map<std::string, int> occupied_;                // ship -> units aboard after the last step
  std::map<std::string, Fill> fills_;                  // ship -> what last filled its slot
  std::map<std::string, double> edited_;               // cargo -> when its definition changed
  std::set<std::string> unreadable_;                   // cargo names whose definition is unreadable
  std::map<std::string, double> autoSince_;            // ship -> autospawn counted from, s
  std::map<std::string, double> lastAuto_;             // ship -> last automatic production, s
  std::map<std::string, bool> autoOn_;                 // ship -> autospawn on after the last step
  std::map<std::string, int> produced_;                // ship -> units produced in this step
  std::map<std::string, std::vector<Stowed>> stowed_;  // ship -> its slots, in order
  std::set<std::string> loadedShips_;                  // ships of the last load (not made since)
  std::set<std::string> loadedHandOvers_;              // transfer vessels the last load made
  bool noteInside_ = false;          // the ships look into their boxes at the next step
  std::set<std::string> noteShips_;  // the ships that look; empty = every ship loaded
  // The look of the step under way, made by the ships' post-steps, after the
  // step's motion, of the crew vessels there before it (not those the step's
  // keys sent out).
  bool lookInStep_ = false;
  std::set<std::string> lookAmong_;
  bool loaded_ = false;  // the start has been loaded
  Census last_;
};

}  // namespace conservation
