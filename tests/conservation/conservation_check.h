// The properties every step of a random run must keep, checked after each
// step against what the world shows:
//   cargo   every unit in exactly one place (a slot or one loose unit vessel),
//           per cargo name as many as at the start plus those produced; a
//           production is read off the tank, the only way a unit appears
//   crew    every member in exactly one place: a roster, one crew vessel on
//           EVA, or one hand-over in progress (transfer vessel + its record)
//   mass    every ship's empty mass is its base plus its crew and its cargo
//   waiting nobody waits outside for good while a seat is free for them, and
//           nobody comes aboard without having walked in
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
  kAllProperties = 15,
};

// "cargo,crew" -> kCargo | kCrew; unknown names are ignored; empty = all.
unsigned ParseProperties(const std::string& names);

struct Violation {
  std::string property;  // "cargo", "crew", "mass" or "waiting"
  std::string kind;      // which way it broke ("duplicate", "transfer"...); shrinking keeps it
  std::string what;      // what the world showed
};

// What one step of the run did that the check must know.
struct StepInput {
  std::map<std::string, int> miningKeys;  // 6 keys delivered, per ship
  int faults = 0;                         // host operations that failed in this step
};

class ConservationCheck {
 public:
  ConservationCheck(const StartSpec& start, unsigned properties);

  // The world as loaded from a scenario the module saved, at the start and
  // after every reload. The census must still hold. The ships keep, through
  // the file, whom they had not seen outside yet, so the watches go on as if
  // nothing had happened.
  std::optional<Violation> AfterLoad(double now);
  std::optional<Violation> AfterStep(double now, const StepInput& input);

 private:
  struct ShipWait {
    bool seenOutside = false;  // outside this ship's box since it was made
    double since = -1;         // s; waiting inside with a seat free since then; -1 = not
  };
  struct CrewWatch {
    std::string member;
    std::string sender;  // ship that sent the member out; empty when it did not leave one
    std::map<std::string, ShipWait> ships;
  };
  struct Census {
    std::map<std::string, int> units;                    // per cargo name
    std::map<std::string, std::vector<std::string>> at;  // member -> places
    std::map<std::string, std::string> aboard;           // member -> ship
    std::vector<std::string> unknown;                    // places of unknown members
  };

  Census Take() const;
  std::optional<Violation> CheckCensus(const Census& c) const;
  std::optional<Violation> CheckMasses() const;
  std::optional<Violation> CountProductions(const StepInput& input);
  std::optional<Violation> CheckWaiting(double now, const Census& c);
  std::optional<Violation> CheckTransfers(double now);
  double Allowance(double since) const;

  unsigned properties_;
  std::set<std::string> members_;
  std::map<std::string, int> expectedUnits_;
  std::map<std::string, double> tanks_;  // ship -> ore level after the last step
  std::map<std::string, CrewWatch> crewVessels_;
  std::map<std::string, double> transfers_;     // transfer vessel -> first seen, s
  std::vector<std::pair<double, int>> faults_;  // when operations failed, how many
  Census last_;
};

}  // namespace conservation
