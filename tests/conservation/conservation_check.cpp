#include "conservation_check.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "name_bits.h"
#include "vessel/vorkel.h"
#include "world_view.h"

namespace conservation {

namespace {

const double kShipBaseMass = 2000;  // kg, the vessel without crew and cargo
const double kMassTolerance = 1e-6;
const double kScanInterval = 0.3;  // s: the longest time between a ship's airlock scans
const double kWaitLimit = 1.0;     // s a seat may stay free for someone waiting in its box
const double kFaultDelay = 0.35;   // s one failed host operation may delay a scan's work
const double kFaultMemory = 1.0;   // s before a wait began that a failure still counts

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

bool HasFreeSeat(const Vorkel& ship) {
  const CrewManager& c = ship.crew;
  return c.IsWorking() && c.doorOpen == 1 && c.crewCount < c.seatLimit;
}

Violation Fail(const char* property, const char* kind, const std::string& what) {
  return Violation{property, kind, what};
}

}  // namespace

unsigned ParseProperties(const std::string& names) {
  static const std::pair<const char*, unsigned> kNames[] = {
      {"cargo", kCargo},     {"crew", kCrew},       {"mass", kMass},
      {"waiting", kWaiting}, {"restore", kRestore}, {"transfer", kTransfer},
      {"release", kRelease}, {"grapple", kGrapple}, {"autospawn", kAutospawn}};
  return ParseNameBits(names, kNames, kAllProperties);
}

void ReadStepEvents(const std::vector<sim::World::Event>& events, StepInput& in) {
  for (const sim::World::Event& e : events) {
    if (e.kind == sim::EventKind::Key) {
      in.keys[e.vessel].push_back(e.label);
      if (e.label == "6") ++in.miningKeys[e.vessel];
    } else if (e.kind == sim::EventKind::Create) {
      in.created[e.vessel] = e.className;
    } else if (e.kind == sim::EventKind::Delete) {
      in.deleted.insert(e.vessel);
    }
  }
}

ConservationCheck::ConservationCheck(const StartSpec& start, unsigned properties)
    : properties_(properties) {
  for (const Placement& p : start.crew) members_.insert(p.member.name);
  for (const Member& m : start.flyerCrew) members_.insert(m.name);
  for (const LooseUnit& u : start.units) ++expectedUnits_[u.cargo];
  for (const SlotUnit& u : start.aboard) ++expectedUnits_[u.cargo];
  lookalikes_.insert(start.lookalikes.begin(), start.lookalikes.end());
}

void ConservationCheck::Created(const std::string& name, const std::string& className) {
  if (className == "UMmu" && StartsWith(name, "UMmu_")) {
    members_.insert(MemberFrom(name));
  } else if (className == "UMmu") {
    lookalikes_.insert(name);
  } else if (StartsWith(className, kCargoClassPrefix)) {
    std::string cargo = className.substr(std::strlen(kCargoClassPrefix));
    ++expectedUnits_[cargo];
    last_.loose[name] = cargo;
  }
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = s.name == name ? AsShip(s) : nullptr;
    if (!ship) continue;
    tanks_[name] = ship->oreLevel;
    occupied_[name] = 0;
    autoOn_[name] = ship->autospawn == 1;
  }
}

void ConservationCheck::DeletionAsked(const std::string& name) {
  deleting_.insert(name);
}

void ConservationCheck::DefinitionEdited(const std::string& cargo, bool readable, double now) {
  edited_[cargo] = now;
  if (readable) {
    unreadable_.erase(cargo);
  } else {
    unreadable_.insert(cargo);
  }
}

ConservationCheck::Census ConservationCheck::Take() const {
  Census c;
  // The transfer file is read only for a world with a hand-over in it.
  std::optional<HandOverRecord> file;
  for (const Seen& s : LiveVessels()) {
    std::vector<std::pair<std::string, std::string>> held;  // member, place
    if (Vorkel* ship = AsShip(s)) {
      std::map<std::string, int>& slots = c.slots[s.name];
      for (const CargoSlot& slot : ship->cargo.slots)
        if (slot.occupied) ++c.units[slot.cargoName], ++slots[slot.cargoName];
      // Lines no manager took hold what an add-on that is missing would have.
      if (ship->cargo.active != 1)
        for (const std::string& cargo : KeptCargoNames(ship->keptCargoLines))
          ++c.units[cargo], ++slots[cargo];
      for (int i = 0; i < ship->crew.crewCount && i < kMaxCrew; ++i) {
        held.push_back({ship->crew.roster[i].name, "aboard " + s.name});
        c.aboard[ship->crew.roster[i].name] = s.name;
      }
      if (!ship->crew.IsWorking())
        for (const std::string& name : KeptCrewNames(ship->keptCrewLines))
          if (members_.count(name)) held.push_back({name, "in a kept crew line of " + s.name});
    } else if (StartsWith(s.className, kCargoClassPrefix)) {
      std::string cargo = s.className.substr(std::strlen(kCargoClassPrefix));
      ++c.units[cargo];
      c.loose[s.name] = cargo;
    } else if (IsTransferVessel(s) && !lookalikes_.count(s.name)) {
      // Without the transfer file, or with a record that is not its member's,
      // the hand-over names nobody: an emptied one, or one whose record another
      // hand-over or another run overwrote.
      // One without its point yet holds the file's member only when this
      // world made it: one the load found without it is an emptied one.
      bool stale = !CarriesMember(*s.v) && loadedHandOvers_.count(s.name);
      if (!file) file = TransferRecordMember();
      const HandOverRecord& record = *file;
      if (!record.member.empty() && HoldsRecordMember(*s.v, record) && !stale)
        held.push_back({record.member, "in hand-over as " + s.name});
    } else if (IsCrewVessel(s)) {
      held.push_back({MemberFrom(s.name), "on EVA as " + s.name});
    }
    for (const auto& [member, place] : held) {
      if (members_.count(member)) {
        c.at[member].push_back(place);
        c.where[member] = s.name;
      } else {
        c.unknown.push_back(place + " holds \"" + member + "\", who is no member of the run");
      }
    }
  }
  return c;
}

std::optional<Violation> ConservationCheck::CheckCensus(const Census& c) const {
  if (properties_ & kCargo) {
    std::map<std::string, int> names = expectedUnits_;
    for (const auto& [name, n] : c.units) names[name] += 0;
    for (const auto& [name, unused] : names) {
      int want = expectedUnits_.count(name) ? expectedUnits_.at(name) : 0;
      int have = c.units.count(name) ? c.units.at(name) : 0;
      if (want != have)
        return Fail("cargo", "count",
                    std::to_string(have) + " units of " + name + " in the world, " +
                        std::to_string(want) + " expected (start plus produced)");
    }
  }
  if (properties_ & kCrew) {
    if (!c.unknown.empty()) return Fail("crew", "unknown", c.unknown.front());
    for (const std::string& m : members_) {
      auto it = c.at.find(m);
      if (it == c.at.end())
        return Fail("crew", "missing", m + " is nowhere: no roster, crew vessel or hand-over");
      if (it->second.size() > 1) {
        std::string places;
        for (const std::string& p : it->second) places += (places.empty() ? "" : ", ") + p;
        return Fail("crew", "duplicate",
                    m + " is in " + std::to_string(it->second.size()) + " places: " + places);
      }
    }
  }
  return std::nullopt;
}

// What the driver deleted is gone with what it held: the members aboard a
// deleted ship or in a deleted crew vessel, the units in its slots or the
// deleted unit. A ship deleted in a step may have taken aboard, in that
// step's post-step, a unit or a crew vessel that went too.
void ConservationCheck::ForgetDeleted(const Census& now, const StepInput& input) {
  std::set<std::string> live;
  for (const Seen& s : LiveVessels()) live.insert(s.name);
  std::set<std::string> gone, shipsGone;
  for (auto it = deleting_.begin(); it != deleting_.end();) {
    if (live.count(*it)) {
      ++it;
      continue;
    }
    gone.insert(*it);
    if (last_.slots.count(*it)) shipsGone.insert(*it);
    it = deleting_.erase(it);
  }
  if (gone.empty()) return;
  // A member handed over in the step to a ship deleted at its end went with it.
  bool handedToGone = false;
  for (const std::string& ship : shipsGone) handedToGone |= input.created.count("UMmuT" + ship) > 0;
  // So did a member whose crew vessel was made in the step (by the script,
  // or sent out by a key from where the last census had her) and taken
  // aboard by it.
  std::set<std::string> madeAndTaken;
  for (const std::string& vessel : input.deleted)
    if (!shipsGone.empty() && input.created.count(vessel) && StartsWith(vessel, "UMmu_"))
      madeAndTaken.insert(MemberFrom(vessel));
  for (auto it = members_.begin(); it != members_.end();) {
    auto was = last_.where.find(*it);
    bool fromShip = was != last_.where.end() && last_.slots.count(was->second);
    bool lost =
        !now.at.count(*it) &&
        ((was != last_.where.end() &&
          (gone.count(was->second) || (!shipsGone.empty() && input.deleted.count(was->second)) ||
           (handedToGone && fromShip))) ||
         madeAndTaken.count(*it));
    it = lost ? members_.erase(it) : std::next(it);
  }
  std::map<std::string, int> allowance;
  for (const std::string& ship : shipsGone)
    for (const auto& [cargo, n] : last_.slots.at(ship)) allowance[cargo] += n;
  for (const auto& [vessel, cargo] : last_.loose)
    if (gone.count(vessel) || (!shipsGone.empty() && input.deleted.count(vessel)))
      ++allowance[cargo];
  for (const auto& [cargo, most] : allowance) {
    int have = now.units.count(cargo) ? now.units.at(cargo) : 0;
    int deficit = expectedUnits_[cargo] - have;
    if (deficit > 0 && deficit <= most) expectedUnits_[cargo] -= deficit;
  }
  // A deleted ship's productions of its last step are not read off its tank,
  // but a unit it set down in that step is in the world.
  if (shipsGone.empty()) return;
  std::map<std::string, int> setDown;
  for (const auto& [vessel, className] : input.created)
    if (StartsWith(className, kCargoClassPrefix))
      ++setDown[className.substr(std::strlen(kCargoClassPrefix))];
  for (const auto& [cargo, most] : setDown) {
    int have = now.units.count(cargo) ? now.units.at(cargo) : 0;
    int surplus = have - expectedUnits_[cargo];
    if (surplus > 0 && surplus <= most) expectedUnits_[cargo] += surplus;
  }
}

std::optional<Violation> ConservationCheck::CheckMasses() const {
  if (!(properties_ & kMass)) return std::nullopt;
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    double expected = kShipBaseMass;
    for (int i = 0; i < ship->crew.crewCount && i < kMaxCrew; ++i)
      expected += ship->crew.roster[i].weight;
    for (const CargoSlot& slot : ship->cargo.slots)
      if (slot.occupied && slot.mass != 0 && slot.mass != 10000) expected += slot.mass;
    double actual = s.v->GetEmptyMass();
    if (std::fabs(actual - expected) > kMassTolerance)
      return Fail("mass", "ship",
                  s.name + Format(" weighs %.6f kg empty; base, crew and cargo make %.6f", actual,
                                  expected));
  }
  return std::nullopt;
}

double ConservationCheck::Allowance(double since) const {
  int n = 0;
  for (const auto& [when, count] : faults_)
    if (when >= since - kFaultMemory) n += count;
  return kFaultDelay * n;
}

// Starts watching the crew vessels not watched yet. The ship a member was
// aboard in the last census sent her out: it takes her back only once it has
// seen her outside its box. After a load of a scenario written elsewhere the
// same holds for every ship in whose box she stands when it first looks.
void ConservationCheck::WatchCrewVessels(bool noteInside, const std::set<std::string>* among) {
  std::vector<Seen> all = LiveVessels();
  for (const Seen& s : all) {
    if (!IsCrewVessel(s)) continue;
    if (!crewVessels_.count(s.name)) {
      CrewWatch& w = crewVessels_[s.name];
      w.member = MemberFrom(s.name);
      auto from = last_.aboard.find(w.member);
      if (from != last_.aboard.end()) w.ships[from->second].noted = true;
      // Out of a hand-over that her receiver could not take, she steps out
      // of its airlock: it sent her out.
      auto was = last_.where.find(w.member);
      if (was != last_.where.end() && StartsWith(was->second, "UMmuT"))
        w.ships[was->second.substr(5)].noted = true;
    }
    if (!noteInside || (among && !among->count(s.name))) continue;
    for (const Seen& ship : all) {
      if (!AsShip(ship) || !loadedShips_.count(ship.name) ||
          (!noteShips_.empty() && !noteShips_.count(ship.name)) ||
          !InsideBox(OffsetIn(ship.handle, s.handle)))
        continue;
      ShipWait& wait = crewVessels_[s.name].ships[ship.name];
      wait.noted = true;
      wait.seenOutside = false;
      wait.glimpsed = false;
      wait.outsideSince = -1;
    }
  }
}

std::optional<Violation> ConservationCheck::CheckWaiting(double now, const Census& c) {
  std::vector<Seen> all = LiveVessels();
  std::set<std::string> live;
  for (const Seen& s : all)
    if (IsCrewVessel(s)) live.insert(s.name);
  WatchCrewVessels(false);
  for (auto it = crewVessels_.begin(); it != crewVessels_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    const CrewWatch& w = it->second;
    auto aboard = c.aboard.find(w.member);
    if (aboard != c.aboard.end()) {
      auto ship = w.ships.find(aboard->second);
      bool early = ship != w.ships.end() && ship->second.noted && !ship->second.seenOutside &&
                   !ship->second.glimpsed;
      if (early && (properties_ & kWaiting))
        return Fail("waiting", "early",
                    it->first + " came aboard " + aboard->second +
                        " without having been outside its airlock box since it was sent out"
                        " or found standing in it at a load");
    }
    it = crewVessels_.erase(it);
  }
  // A ship takes one member a scan: one that took somebody aboard in this
  // step is at work, and whoever else stands in its box waits afresh.
  std::map<std::string, int> aboardBefore, aboardNow;
  for (const auto& [member, ship] : last_.aboard) ++aboardBefore[ship];
  for (const auto& [member, ship] : c.aboard) ++aboardNow[ship];
  std::set<std::string> tookAboard;
  for (const auto& [ship, n] : aboardNow)
    if (n > aboardBefore[ship]) tookAboard.insert(ship);
  for (const Seen& crew : all) {
    auto watch = crewVessels_.find(crew.name);
    if (!IsCrewVessel(crew) || watch == crewVessels_.end()) continue;
    bool takeable = CarriesMember(*crew.v);
    for (const Seen& s : all) {
      Vorkel* ship = AsShip(s);
      if (!ship) continue;
      ShipWait& wait = watch->second.ships[s.name];
      bool inside = InsideBox(OffsetIn(s.handle, crew.handle));
      if (inside) {
        wait.outsideSince = -1;
      } else {
        // Outside for a whole scan interval, the ship's scans have seen her
        // there; outside for less (a ship in flight moving past her, a box
        // edge), they may or may not have.
        wait.glimpsed = true;
        if (wait.outsideSince < 0) wait.outsideSince = now;
        if (now - wait.outsideSince >= kScanInterval - 1e-9) wait.seenOutside = true;
      }
      bool noted = wait.noted && !wait.seenOutside;
      if (!inside || noted || !HasFreeSeat(*ship) || !takeable || deleting_.count(s.name)) {
        wait.since = -1;
        continue;
      }
      if (wait.since < 0 || tookAboard.count(s.name)) wait.since = now;
      if (now - wait.since > kWaitLimit + Allowance(wait.since) + 1e-9 && (properties_ & kWaiting))
        return Fail("waiting", "box",
                    crew.name + " has stood in the open airlock box of " + s.name +
                        Format(" for %.2f s with a seat free", now - wait.since));
    }
  }
  return std::nullopt;
}

// A hand-over lasts until the receiver's next scan: while the receiver
// cannot scan, or no ship can (the crew add-on missing), the wait starts anew.
std::optional<Violation> ConservationCheck::CheckTransfers(double now) {
  std::set<std::string> live;
  std::vector<Seen> all = LiveVessels();
  for (const Seen& s : all) {
    if (!IsTransferVessel(s) || lookalikes_.count(s.name)) continue;
    // One that carries nobody and is meant for no ship that exists (an
    // emptied hand-over whose receiver was deleted since) is no hand-over
    // any more: a look-alike, which nothing waits for.
    bool receiverExists = false;
    for (const Seen& r : all) receiverExists |= AsShip(r) && r.name == s.name.substr(5);
    if (!receiverExists && !CarriesMember(*s.v)) continue;
    live.insert(s.name);
    double& first = transfers_.emplace(s.name, now).first->second;
    bool anyWorking = false;
    for (const Seen& r : all) {
      Vorkel* ship = AsShip(r);
      if (!ship) continue;
      anyWorking |= ship->crew.IsWorking();
      if (r.name == s.name.substr(5) && !ship->crew.IsWorking()) first = now;
    }
    if (!anyWorking) first = now;
    if (now - first > kWaitLimit + Allowance(first) + 1e-9 && (properties_ & kWaiting))
      return Fail("waiting", "transfer",
                  "transfer vessel " + s.name + Format(" still waits after %.2f s", now - first));
  }
  for (auto it = transfers_.begin(); it != transfers_.end();)
    it = live.count(it->first) ? std::next(it) : transfers_.erase(it);
  return std::nullopt;
}

std::optional<Violation> ConservationCheck::AfterLoad(double now) {
  // What the crew vessels did is the world's that is gone: the one loaded
  // (saved earlier, or run on by another process) may hold another vessel
  // under a name watched. Whom a ship counts as not yet outside comes from
  // the file's lines and the ships' first look.
  crewVessels_.clear();
  loadedHandOvers_.clear();
  for (const Seen& s : LiveVessels())
    if (IsTransferVessel(s)) loadedHandOvers_.insert(s.name);
  Census c = Take();
  ForgetDeleted(c, StepInput{});
  deleting_.clear();
  if (auto v = CheckCensus(c)) return v;
  if (auto v = CheckMasses()) return v;
  // A look still to come when the file was saved (no step since the last
  // load) is made by the ships' saved lines: they wrote whom it would note,
  // those standing in their boxes then, and no one who walks in later.
  if (noteInside_ && loaded_) WatchCrewVessels(true);
  // The release timer and the autospawn schedule start afresh at a load.
  tanks_.clear();
  occupied_.clear();
  loadedShips_.clear();
  fills_.clear();
  lastAuto_.clear();
  autoSince_.clear();
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    tanks_[s.name] = ship->oreLevel;
    loadedShips_.insert(s.name);
    int n = 0;
    for (const CargoSlot& slot : ship->cargo.slots) n += slot.occupied ? 1 : 0;
    occupied_[s.name] = n;
    autoOn_[s.name] = ship->autospawn == 1;
    if (ship->autospawn == 1) autoSince_[s.name] = now;
  }
  NoteStowed(now, true);
  last_ = c;
  // The ships look into their boxes at their first step after the load.
  noteInside_ = !loaded_;
  noteShips_.clear();
  loaded_ = true;
  return std::nullopt;
}

void ConservationCheck::LoadedLeaverLines(
    const std::map<std::string, std::set<std::string>>& leavers) {
  if (leavers.empty()) return;
  WatchCrewVessels(false);
  for (const auto& [ship, crew] : leavers) {
    for (const std::string& name : crew) {
      auto watch = crewVessels_.find(name);
      if (watch == crewVessels_.end()) continue;  // no such crew vessel now
      ShipWait& wait = watch->second.ships[ship];
      wait.noted = true;
      wait.seenOutside = false;
      wait.glimpsed = false;
      wait.outsideSince = -1;
    }
  }
}

void ConservationCheck::LoadedWithoutScanLines(const std::set<std::string>& ships) {
  if (ships.empty()) return;
  noteInside_ = true;
  noteShips_ = ships;
}

std::optional<Violation> ConservationCheck::AfterProcess(double now, int steps, double dt) {
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    auto before = ship ? tanks_.find(s.name) : tanks_.end();
    if (before == tanks_.end()) continue;
    // Without keys the tank grows by the refill, cut at full, and loses a
    // whole unit for each automatic production.
    double grown = std::fmin(before->second + steps * ship->refillRate * dt, 100.0);
    double units = (grown - ship->oreLevel) / 20;
    if (units > -1e-6 && std::fabs(units - std::round(units)) < 1e-6)
      expectedUnits_["CargoRock"] += static_cast<int>(std::round(units));
  }
  return AfterLoad(now);
}

std::optional<Violation> ConservationCheck::AfterStep(double now, const StepInput& input) {
  if (input.faults > 0) faults_.push_back({now, input.faults});
  // A hand-over made since the load is this world's, though it bears the
  // name of one the load found (the same sender and receiver again).
  for (const auto& [name, className] : input.created) loadedHandOvers_.erase(name);
  if (auto v = CountProductions(now, input)) return v;
  if (lookInStep_) WatchCrewVessels(true, &lookAmong_);
  lookInStep_ = false;
  Census c = Take();
  ForgetDeleted(c, input);
  if (auto v = CheckCensus(c)) return v;
  if (auto v = CheckMasses()) return v;
  if (auto v = CheckWaiting(now, c)) return v;
  if (auto v = CheckTransfers(now)) return v;
  if (auto v = CheckKeys(now, input)) return v;
  if (auto v = CheckSlots(now, input)) return v;
  last_ = c;
  return std::nullopt;
}

}  // namespace conservation
