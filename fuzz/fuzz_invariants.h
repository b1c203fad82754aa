// What every step of a fuzzed run must keep, read off the world:
//   cargo  every unit in one place (a slot or one loose unit vessel); per
//          cargo name as many as before plus those produced from the tank
//   crew   every member in one place (a roster or one crew vessel on EVA), or
//          in a hand-over (a transfer vessel with the member's point); as many
//          people as at the start. Two people may share a name (a roster
//          allows it, and an input can name the same member in both exchange
//          files): a name may be in more than one place only as far as the
//          start held namesakes or hand-overs, whose member the census cannot
//          name
//   mass   every Vorkel's empty mass is 2000 kg plus its members' weights and
//          the masses of the counted units in its declared slots
// A violation prints what was seen and aborts, so libFuzzer keeps the input.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "sim/objects.h"
#include "sim/world.h"
#include "vessel/vorkel.h"

namespace vorkel_fuzz {

const char kCargoClassPrefix[] = "UCGO\\Cargos\\";
const double kVorkelBaseMass = 2000;  // kg, the vehicle without crew and cargo

inline Vorkel* AsVorkel(sim::Vessel* v) {
  return v->className == "Vorkel" && v->iface ? static_cast<Vorkel*>(v->iface) : nullptr;
}

// The member a crew vessel on EVA carries: "UMmu_" [role "-"] name with '_'
// for spaces, perhaps followed by digits that made the vessel name unique.
inline std::string MemberOfCrewVessel(const std::string& vesselName) {
  std::string rest = vesselName.substr(5);
  size_t dash = rest.find('-');
  if (dash != std::string::npos) rest = rest.substr(dash + 1);
  while (!rest.empty() && rest.back() >= '0' && rest.back() <= '9') rest.pop_back();
  for (char& c : rest)
    if (c == '_') c = ' ';
  return rest;
}

// A transfer vessel holds a member while the transfer file, which alone names
// her, is there whole; one whose member went out on EVA instead has none.
inline bool TransferFileHeld() {
  std::FILE* f = std::fopen("config/UMmutmpT.cfg", "rb");
  if (!f) return false;
  char record[104];
  bool whole = std::fread(record, 1, sizeof record, f) == sizeof record;
  std::fclose(f);
  return whole;
}

struct Census {
  std::map<std::string, int> units;   // cargo name -> units aboard and loose
  std::map<std::string, int> places;  // member -> rosters and EVA crew vessels holding them
  int transfers = 0;                  // transfer vessels ("UMmuT...") in the world
  std::map<std::string, double> ore;  // Vorkel -> tank level, percent

  int People() const {
    int n = transfers;
    for (const auto& p : places) n += p.second;
    return n;
  }
  // Places beyond the first, over all names: 0 while every name is in one.
  int Namesakes() const {
    int n = 0;
    for (const auto& p : places) n += std::max(0, p.second - 1);
    return n;
  }
  bool SamePlaces(const Census& o) const {
    return units == o.units && places == o.places && transfers == o.transfers;
  }
};

inline Census TakeCensus(sim::World& world) {
  Census c;
  for (sim::Vessel* v : world.Vessels()) {
    if (v->className.rfind(kCargoClassPrefix, 0) == 0) {
      ++c.units[v->className.substr(sizeof kCargoClassPrefix - 1)];
    } else if (v->className == "UMmu") {
      if (v->name.rfind("UMmuT", 0) == 0)
        c.transfers += TransferFileHeld();
      else if (v->name.rfind("UMmu_", 0) == 0)
        ++c.places[MemberOfCrewVessel(v->name)];
    } else if (Vorkel* k = AsVorkel(v)) {
      c.ore[v->name] = k->oreLevel;
      for (const CargoSlot& s : k->cargo.slots)
        if (s.declared && s.occupied) ++c.units[s.cargoName];
      for (int i = 0; i < k->crew.crewCount; ++i) ++c.places[k->crew.roster[i].name];
    }
  }
  return c;
}

[[noreturn]] inline void Violated(const char* property, const std::string& what) {
  std::fprintf(stderr, "invariant %s broken: %s\n", property, what.c_str());
  for (sim::Vessel* v : sim::World::Current()->Vessels()) {
    std::string line = v->name + " (" + v->className + ")";
    for (const auto& a : v->attachments) line += a->toParent ? " P:" + a->id : " C:" + a->id;
    if (Vorkel* k = AsVorkel(v))
      for (int i = 0; i < k->crew.crewCount; ++i)
        line += std::string(" aboard: ") + k->crew.roster[i].name;
    std::fprintf(stderr, "  %s\n", line.c_str());
  }
  std::abort();
}

inline void CheckMasses(sim::World& world) {
  for (sim::Vessel* v : world.Vessels()) {
    Vorkel* k = AsVorkel(v);
    if (!k) continue;
    double expected = kVorkelBaseMass;
    for (int i = 0; i < k->crew.crewCount; ++i) expected += k->crew.roster[i].weight;
    // Counted units only: a unit of 0 kg or 10000 kg and more rides uncounted.
    for (const CargoSlot& s : k->cargo.slots)
      if (s.declared && s.occupied && s.mass > 0 && s.mass < 10000) expected += s.mass;
    if (std::fabs(v->emptyMass - expected) > 1e-6)
      Violated("mass", v->name + " weighs " + std::to_string(v->emptyMass) + " kg, expected " +
                           std::to_string(expected));
  }
}

// Follows a run step by step: `Start` after every load, `AfterStep` after
// every step.
class Invariants {
 public:
  void Start(sim::World& world, bool keepPeople) {
    Census now = TakeCensus(world);
    if (keepPeople && !now.SamePlaces(last_))
      Violated("reload", "the reloaded world holds other units or people than the saved one");
    if (!keepPeople) {
      people_ = now.People();
      namesakes_ = now.transfers + now.Namesakes();
    }
    last_ = now;
    CheckCrew(now);
    CheckMasses(world);
  }

  // `miningKeys` presses of 6 reached `focus` in this step.
  void AfterStep(sim::World& world, const std::string& focus, int miningKeys) {
    Census now = TakeCensus(world);
    // A production takes 20 % off the tank, and nothing but production lowers
    // it; a press of 6 adds up to 10 % (less at the top), the refill a little.
    int fewest = 0, most = 0;
    for (const auto& [ship, level] : now.ore) {
      auto before = last_.ore.find(ship);
      if (before == last_.ore.end()) continue;
      double drop = before->second - level;
      int keys = ship == focus ? miningKeys : 0;
      fewest += std::max(0, static_cast<int>(std::lround(drop / 20)));
      most += std::max(0, static_cast<int>(std::lround((drop + 10 * keys) / 20)));
    }
    for (const auto& u : last_.units) now.units[u.first] += 0;  // every name seen before
    for (const auto& [name, count] : now.units) {
      int before = last_.units.count(name) ? last_.units.at(name) : 0;
      int low = name == "CargoRock" ? fewest : 0;
      int high = name == "CargoRock" ? most : 0;
      if (count - before < low || count - before > high)
        Violated("cargo", name + ": " + std::to_string(before) + " units became " +
                              std::to_string(count) + ", with " + std::to_string(low) + " to " +
                              std::to_string(high) + " produced");
    }
    for (auto it = now.units.begin(); it != now.units.end();)
      it = it->second == 0 ? now.units.erase(it) : std::next(it);
    CheckCrew(now);
    CheckMasses(world);
    last_ = now;
  }

 private:
  void CheckCrew(const Census& c) const {
    if (c.Namesakes() > namesakes_)
      for (const auto& p : c.places)
        if (p.second > 1)
          Violated("crew", p.first + " is in " + std::to_string(p.second) + " places");
    if (c.People() != people_)
      Violated("crew", std::to_string(c.People()) + " people, expected " + std::to_string(people_));
  }

  Census last_;
  int people_ = 0;
  int namesakes_ = 0;  // places beyond the first that a name may have, from the start
};

}  // namespace vorkel_fuzz
