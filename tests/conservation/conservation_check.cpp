#include "conservation_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "vessel/vorkel.h"

namespace conservation {

namespace {

const char kCargoClassPrefix[] = "UCGO\\Cargos\\";
const char kTransferFile[] = "config/UMmutmpT.cfg";
const double kShipBaseMass = 2000;  // kg, the vessel without crew and cargo
const double kMassTolerance = 1e-6;
const double kTransferChunk = 20;  // percent of the tank that make one unit
const double kMiningGain = 10;     // percent per mining key
const double kFullTank = 100;
const double kWaitLimit = 1.0;    // s a seat may stay free for someone waiting in its box
const double kFaultDelay = 0.35;  // s one failed host operation may delay a scan's work
const double kFaultMemory = 1.0;  // s before a wait began that a failure still counts

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A member's name from "UMmu" + one character + [role "-"] + name, '_' as blanks.
std::string MemberFrom(const std::string& text) {
  std::string rest = text.size() > 5 ? text.substr(5) : "";
  size_t dash = rest.find('-');
  if (dash != std::string::npos) rest = rest.substr(dash + 1);
  for (char& c : rest)
    if (c == '_') c = ' ';
  return rest;
}

// The member named in the 104-byte hand-over record (empty when none), and
// her age, pulse and weight (little-endian at 80, 84 and 92).
struct HandOverRecord {
  std::string member;
  double age = 0, pulse = 0, weight = 0;
};

HandOverRecord TransferRecordMember() {
  std::ifstream in(kTransferFile, std::ios::binary);
  unsigned char record[104];
  if (!in.read(reinterpret_cast<char*>(record), sizeof record)) return {};
  auto at = [&record](int offset) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
    return static_cast<double>(static_cast<int32_t>(u));
  };
  record[39] = '\0';
  return {MemberFrom(reinterpret_cast<char*>(record)), at(80), at(84), at(92)};
}

// A hand-over holds the member of the record only when the record fits its
// member's point, as a receiver reads it; one without the point yet (its
// point still to come) holds whoever the file names.
bool HoldsRecordMember(const VESSEL& v, const HandOverRecord& record) {
  DWORD n = v.AttachmentCount(true);
  if (n < 2) return true;
  ATTACHMENTHANDLE last = v.GetAttachmentHandle(true, n - 1);
  const char* id = v.GetAttachmentId(last);
  if (!id || std::strcmp(id, "U-Mm") != 0) return true;
  VECTOR3 data, dir, rot;
  v.GetAttachmentParams(last, data, dir, rot);
  return std::trunc(data.x) == record.age && std::trunc(data.y) == record.pulse &&
         std::trunc(data.z) == record.weight;
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

struct Seen {
  OBJHANDLE handle;
  VESSEL* v;
  std::string name, className;
};

std::vector<Seen> LiveVessels() {
  std::vector<Seen> all;
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
    VESSEL* v = h ? oapiGetVesselInterface(h) : nullptr;
    if (!v) continue;
    const char* cls = v->GetClassNameA();
    all.push_back({h, v, v->GetName(), cls ? cls : ""});
  }
  return all;
}

// A crew vessel can be taken only when it carries its member as every
// receiver reads her: at least two points towards a parent, the last "U-Mm".
// One the host kept without them (both the point and its deletion refused)
// waits for its point; until then no ship is expected to take it.
bool CarriesMember(const VESSEL& v) {
  DWORD n = v.AttachmentCount(true);
  if (n < 2) return false;
  const char* id = v.GetAttachmentId(v.GetAttachmentHandle(true, n - 1));
  return id && std::strcmp(id, "U-Mm") == 0;
}

// Every vessel of the class is the module's Vorkel object.
Vorkel* AsShip(const Seen& s) {
  return s.className == "Vorkel" ? static_cast<Vorkel*>(s.v) : nullptr;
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
  if (names.empty()) return kAllProperties;
  unsigned set = 0;
  std::stringstream in(names);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (name == "cargo") set |= kCargo;
    if (name == "crew") set |= kCrew;
    if (name == "mass") set |= kMass;
    if (name == "waiting") set |= kWaiting;
  }
  return set;
}

ConservationCheck::ConservationCheck(const StartSpec& start, unsigned properties)
    : properties_(properties) {
  for (const Placement& p : start.crew) members_.insert(p.member.name);
  for (const LooseUnit& u : start.units) ++expectedUnits_[u.cargo];
}

ConservationCheck::Census ConservationCheck::Take() const {
  Census c;
  HandOverRecord handedOver = TransferRecordMember();
  for (const Seen& s : LiveVessels()) {
    std::vector<std::pair<std::string, std::string>> held;  // member, place
    if (Vorkel* ship = AsShip(s)) {
      for (const CargoSlot& slot : ship->cargo.slots)
        if (slot.occupied) ++c.units[slot.cargoName];
      for (int i = 0; i < ship->crew.crewCount && i < kMaxCrew; ++i) {
        held.push_back({ship->crew.roster[i].name, "aboard " + s.name});
        c.aboard[ship->crew.roster[i].name] = s.name;
      }
    } else if (StartsWith(s.className, kCargoClassPrefix)) {
      ++c.units[s.className.substr(std::strlen(kCargoClassPrefix))];
    } else if (s.className == "UMmu" && StartsWith(s.name, "UMmuT")) {
      // Without the transfer file, or with a record that is not its member's,
      // the hand-over names nobody: an emptied one.
      if (!handedOver.member.empty() && HoldsRecordMember(*s.v, handedOver))
        held.push_back({handedOver.member, "in hand-over as " + s.name});
    } else if (s.className == "UMmu" && StartsWith(s.name, "UMmu_")) {
      held.push_back({MemberFrom(s.name), "on EVA as " + s.name});
    }
    for (const auto& [member, place] : held) {
      if (members_.count(member)) {
        c.at[member].push_back(place);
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

// With no refill, mining and production are the only changes of a tank:
// the mining keys first (delivered before the post-step), then whole units.
std::optional<Violation> ConservationCheck::CountProductions(const StepInput& input) {
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    double before = tanks_.count(s.name) ? tanks_[s.name] : ship->oreLevel;
    auto keys = input.miningKeys.find(s.name);
    double mined = before;
    for (int k = keys == input.miningKeys.end() ? 0 : keys->second; k > 0; --k)
      if (mined < kFullTank) mined = std::fmin(mined + kMiningGain, kFullTank);
    double units = (mined - ship->oreLevel) / kTransferChunk;
    tanks_[s.name] = ship->oreLevel;
    if (units < -1e-9 || std::fabs(units - std::round(units)) > 1e-9) {
      if (properties_ & kCargo)
        return Fail(
            "cargo", "tank",
            "the tank of " + s.name +
                Format(" went from %g to %g with %g mining keys: no whole "
                       "number of productions",
                       before, ship->oreLevel, keys == input.miningKeys.end() ? 0 : keys->second));
      continue;
    }
    expectedUnits_["CargoRock"] += static_cast<int>(std::round(units));
  }
  return std::nullopt;
}

double ConservationCheck::Allowance(double since) const {
  int n = 0;
  for (const auto& [when, count] : faults_)
    if (when >= since - kFaultMemory) n += count;
  return kFaultDelay * n;
}

std::optional<Violation> ConservationCheck::CheckWaiting(double now, const Census& c) {
  std::vector<Seen> all = LiveVessels();
  std::set<std::string> live;
  for (const Seen& s : all) {
    if (s.className != "UMmu" || !StartsWith(s.name, "UMmu_")) continue;
    live.insert(s.name);
    if (!crewVessels_.count(s.name)) {
      CrewWatch w;
      w.member = MemberFrom(s.name);
      auto from = last_.aboard.find(w.member);
      if (from != last_.aboard.end()) w.sender = from->second;
      crewVessels_[s.name] = w;
    }
  }
  for (auto it = crewVessels_.begin(); it != crewVessels_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    const CrewWatch& w = it->second;
    auto aboard = c.aboard.find(w.member);
    if (aboard != c.aboard.end() && aboard->second == w.sender) {
      auto ship = w.ships.find(aboard->second);
      bool walkedIn = ship != w.ships.end() && ship->second.seenOutside;
      if (!walkedIn && (properties_ & kWaiting))
        return Fail("waiting", "early",
                    it->first + " came aboard " + aboard->second +
                        " without having been outside its airlock box since it was sent out");
    }
    it = crewVessels_.erase(it);
  }
  for (const Seen& crew : all) {
    auto watch = crewVessels_.find(crew.name);
    if (crew.className != "UMmu" || watch == crewVessels_.end()) continue;
    bool takeable = CarriesMember(*crew.v);
    for (const Seen& s : all) {
      Vorkel* ship = AsShip(s);
      if (!ship) continue;
      ShipWait& wait = watch->second.ships[s.name];
      bool inside = InsideBox(OffsetIn(s.handle, crew.handle));
      if (!inside) wait.seenOutside = true;
      if (!inside || !wait.seenOutside || !HasFreeSeat(*ship) || !takeable) {
        wait.since = -1;
        continue;
      }
      if (wait.since < 0) wait.since = now;
      if (now - wait.since > kWaitLimit + Allowance(wait.since) + 1e-9 && (properties_ & kWaiting))
        return Fail("waiting", "box",
                    crew.name + " has stood in the open airlock box of " + s.name +
                        Format(" for %.2f s with a seat free", now - wait.since));
    }
  }
  return std::nullopt;
}

std::optional<Violation> ConservationCheck::CheckTransfers(double now) {
  std::set<std::string> live;
  for (const Seen& s : LiveVessels()) {
    if (s.className != "UMmu" || !StartsWith(s.name, "UMmuT")) continue;
    live.insert(s.name);
    double first = transfers_.emplace(s.name, now).first->second;
    if (now - first > kWaitLimit + Allowance(first) + 1e-9 && (properties_ & kWaiting))
      return Fail("waiting", "transfer",
                  "transfer vessel " + s.name + Format(" still waits after %.2f s", now - first));
  }
  for (auto it = transfers_.begin(); it != transfers_.end();)
    it = live.count(it->first) ? std::next(it) : transfers_.erase(it);
  return std::nullopt;
}

std::optional<Violation> ConservationCheck::AfterLoad(double /*now*/) {
  Census c = Take();
  if (auto v = CheckCensus(c)) return v;
  if (auto v = CheckMasses()) return v;
  tanks_.clear();
  for (const Seen& s : LiveVessels())
    if (Vorkel* ship = AsShip(s)) tanks_[s.name] = ship->oreLevel;
  last_ = c;
  return std::nullopt;
}

std::optional<Violation> ConservationCheck::AfterStep(double now, const StepInput& input) {
  if (input.faults > 0) faults_.push_back({now, input.faults});
  if (auto v = CountProductions(input)) return v;
  Census c = Take();
  if (auto v = CheckCensus(c)) return v;
  if (auto v = CheckMasses()) return v;
  if (auto v = CheckWaiting(now, c)) return v;
  if (auto v = CheckTransfers(now)) return v;
  last_ = c;
  return std::nullopt;
}

}  // namespace conservation
