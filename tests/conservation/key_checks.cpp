// The checks of what the keys and the post-step do with cargo and crew: a
// production read off the tank, the release timer, the autospawn interval,
// and whether C, Shift+C and E did what the world in front of them allowed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "conservation_check.h"
#include "vessel/vorkel.h"
#include "world_view.h"

namespace conservation {

namespace {

const double kTransferChunk = 20;  // percent of the tank that make one unit
const double kMiningGain = 10;     // percent per mining key
const double kFullTank = 100;
const int kReleaseDelay = 10;     // whole seconds from a production to its set-down
const double kRangeMargin = 1.0;  // m kept from the grapple range: ships in flight move
const int kReceiverNameMax = 33;  // "UMmuT" + the receiver's name fit a crew vessel's name

int Count(const std::vector<std::string>& keys, const char* key) {
  return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

int Occupied(const Vorkel& ship) {
  int n = 0;
  for (const CargoSlot& slot : ship.cargo.slots) n += slot.occupied ? 1 : 0;
  return n;
}

bool HasFreeSlot(const Vorkel& ship) {
  for (const CargoSlot& slot : ship.cargo.slots)
    if (slot.declared && !slot.occupied && slot.doorOpen) return true;
  return false;
}

// A hand-over in progress: the module sends one at a time. It counts only a
// crew-class vessel "UMmuT" + a ship that exists, carrying its member's
// point (or still waiting for it), whose record the transfer file still
// holds: a name alone, a
// hand-over for a ship that is gone, or an emptied one hold nobody back.
bool HandOverInProgress(const std::vector<Seen>& all) {
  std::optional<HandOverRecord> file;  // read only when a hand-over is there
  for (const Seen& s : all) {
    if (!IsTransferVessel(s)) continue;
    if (!file) file = TransferRecordMember();
    if (!CarriesMember(*s.v) && !AwaitsMemberPoint(*s.v, *file)) continue;
    if (file->member.empty() || !HoldsRecordMember(*s.v, *file)) continue;
    for (const Seen& r : all)
      if (r.name == s.name.substr(5) && AsShip(r)) return true;
  }
  return false;
}

Violation Fail(const char* property, const char* kind, const std::string& what) {
  return Violation{property, kind, what};
}

std::string Seconds(double t) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2f s", t);
  return text;
}

}  // namespace

bool ConservationCheck::Quiet(const StepInput& input) const {
  return input.pending == 0 && input.faults == 0;
}

// What E, C and Shift+C would find if the ship took them in the next step.
void ConservationCheck::BeforeStep() {
  std::vector<Seen> all = LiveVessels();
  lookInStep_ = noteInside_;
  lookAmong_.clear();
  for (const Seen& s : all)
    if (noteInside_ && IsCrewVessel(s)) lookAmong_.insert(s.name);
  noteInside_ = false;
  before_.clear();
  bool handOver = HandOverInProgress(all);
  for (const Seen& s : all) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    ShipBefore& b = before_[s.name];
    b.crew = ship->crew.crewCount;
    b.occupied = Occupied(*ship);
    bool gone = deleting_.count(s.name) > 0;
    if (ship->cargo.active == 1 && !gone) {
      b.releaseDue = b.occupied > 0;
      // Shift+C takes the first slot that holds a unit; whether it can be
      // set down depends on that unit's definition alone.
      const std::vector<Stowed>& stowed = stowed_[s.name];
      for (int slot = 0; slot < kCargoSlotCount && b.releaseCargo.empty(); ++slot) {
        const CargoSlot& c = ship->cargo.slots[slot];
        if (!c.declared || !c.occupied || c.doorOpen != 1) continue;
        b.releaseCargo = c.cargoName;
        bool known = slot < static_cast<int>(stowed.size()) && stowed[slot].cargo == c.cargoName;
        b.releaseStowed = known ? stowed[slot].since : -1e300;
      }
      if (HasFreeSlot(*ship)) {
        double nearest = 1e300;
        bool blocked = false;
        for (const Seen& u : all) {
          if (!StartsWith(u.className, kCargoClassPrefix)) continue;
          double d = Distance(s.handle, u.handle);
          std::string cargo = u.className.substr(std::strlen(kCargoClassPrefix));
          bool refused = unreadable_.count(cargo) ||
                         u.v->GetMass() > ship->cargo.maxCargoMass - ship->cargo.totalCargoMass;
          if (d < ship->cargo.grappleRange + kRangeMargin && refused) blocked = true;
          if (d < nearest) nearest = d, b.unitNear = u.name;
        }
        b.grappleDue = !blocked && nearest < ship->cargo.grappleRange - kRangeMargin;
      }
    }
    VESSEL* v = s.v;
    OBJHANDLE dockedTo = v->DockCount() > 0 ? v->GetDockStatus(v->GetDockHandle(0)) : nullptr;
    if (!dockedTo || handOver || gone || !ship->crew.IsWorking() || ship->crew.doorOpen != 1 ||
        b.crew == 0)
      continue;
    for (const Seen& r : all) {
      Vorkel* receiver = r.handle == dockedTo ? AsShip(r) : nullptr;
      if (!receiver || deleting_.count(r.name)) continue;
      const CrewManager& c = receiver->crew;
      bool recognisable = r.name.size() <= static_cast<size_t>(kReceiverNameMax) &&
                          r.name.find(' ') == std::string::npos &&
                          !oapiGetObjectByName(("UMmuT" + r.name).c_str());
      b.transferDue = c.IsWorking() && c.doorOpen == 1 && c.crewCount < c.seatLimit && recognisable;
      b.receiver = r.name;
    }
  }
}

// The tank changes by mining (the 6 keys, delivered first), the 7 keys'
// productions, the refill of the post-step (cut at full) and at most one
// automatic production after it, in this order; the change must be one of
// these sums with whole numbers of productions.
std::optional<Violation> ConservationCheck::CountProductions(double /*now*/,
                                                             const StepInput& input) {
  produced_.clear();
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    double before = tanks_.count(s.name) ? tanks_[s.name] : ship->oreLevel;
    tanks_[s.name] = ship->oreLevel;
    auto found = input.keys.find(s.name);
    int mining = 0, sevens = 0;
    if (found != input.keys.end())
      mining = Count(found->second, "6"), sevens = Count(found->second, "7");
    double mined = before;
    for (int k = mining; k > 0; --k)
      if (mined < kFullTank) mined = std::fmin(mined + kMiningGain, kFullTank);
    double dt = input.dt;
    int units = -1;
    for (int byKey = 0; byKey <= sevens && units < 0; ++byKey)
      for (int byItself = 0; byItself <= 1 && units < 0; ++byItself) {
        double level = mined - kTransferChunk * byKey;
        if (level < kFullTank) level += ship->refillRate * dt;
        if (level > kFullTank) level = kFullTank;
        level -= kTransferChunk * byItself;
        if (std::fabs(level - ship->oreLevel) < 1e-6) units = byKey + byItself;
      }
    if (units < 0) {
      if (properties_ & kCargo) {
        char what[200];
        std::snprintf(what, sizeof what,
                      " went from %g to %g with %d mining keys: no whole number of productions",
                      before, ship->oreLevel, mining);
        return Fail("cargo", "tank", "the tank of " + s.name + what);
      }
      continue;
    }
    expectedUnits_["CargoRock"] += units;
    produced_[s.name] = units;
  }
  return std::nullopt;
}

// E, C and Shift+C against what the world allowed when the step began.
std::optional<Violation> ConservationCheck::CheckKeys(double /*now*/, const StepInput& input) {
  if (!Quiet(input)) return std::nullopt;
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    auto b = before_.find(s.name);
    auto keys = input.keys.find(s.name);
    if (!ship || b == before_.end() || keys == input.keys.end()) continue;
    const std::vector<std::string>& k = keys->second;
    // A 7 fills the slot, or sets its unit down to make room: C and Shift+C
    // are judged only without one.
    bool grapples = Count(k, "C") > 0, releases = Count(k, "shift+C") > 0;
    if (Count(k, "7") > 0) grapples = releases = false;
    if ((properties_ & kTransfer) && b->second.transferDue && Count(k, "E") > 0 &&
        !input.created.count("UMmuT" + b->second.receiver))
      return Fail("transfer", "blocked",
                  "E on " + s.name + " handed nobody over to " + b->second.receiver +
                      ", docked with an open airlock and a free seat, while no other hand-over "
                      "was in progress");
    int now = Occupied(*ship);
    // A loose unit went in the step: grappled, perhaps set down again at
    // once by a release timer that is due, as it is for any unit in the slot.
    bool took = false;
    for (const std::string& name : input.deleted) took |= last_.loose.count(name) > 0;
    if ((properties_ & kGrapple) && b->second.grappleDue && grapples && !releases && !took &&
        now <= b->second.occupied)
      return Fail("grapple", "blocked",
                  "C on " + s.name + " took nothing into its free slot with " + b->second.unitNear +
                      " in range");
    if ((properties_ & kRelease) && b->second.releaseDue && releases && !grapples &&
        now >= b->second.occupied) {
      const std::string& cargo = b->second.releaseCargo;
      double stowed = b->second.releaseStowed;
      bool changed = edited_.count(cargo) && edited_[cargo] >= stowed - 1e-9;
      if (!changed)
        return Fail("release", "stuck",
                    "Shift+C on " + s.name + " set none of its units down (" + cargo +
                        " aboard), with no host operation failing");
    }
  }
  return std::nullopt;
}

// The slots after the post-step: what filled them, when a produced unit is
// set down, and how far apart the automatic productions come.
std::optional<Violation> ConservationCheck::CheckSlots(double now, const StepInput& input) {
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    static const std::vector<std::string> kNone;
    auto found = input.keys.find(s.name);
    const std::vector<std::string>& keys = found == input.keys.end() ? kNone : found->second;
    int produced = produced_.count(s.name) ? produced_[s.name] : 0;
    int bySevens = Count(keys, "7");
    if (Count(keys, "4") > 0 && ship->autospawn == 1) autoSince_[s.name] = input.start;
    if (ship->autospawn != 1) autoSince_.erase(s.name);
    if (produced > bySevens && (properties_ & kAutospawn)) {
      double interval = ship->spawnTime;
      auto since = autoSince_.find(s.name);
      auto last = lastAuto_.find(s.name);
      double from = last != lastAuto_.end()     ? last->second
                    : since != autoSince_.end() ? since->second
                                                : -1e300;
      if (now - from < interval - 1 - 1e-9)
        return Fail("autospawn", "early",
                    s.name + " produced by itself at " + Seconds(now) + ", " + Seconds(now - from) +
                        " after autospawn began or its last production; the interval is " +
                        Seconds(interval));
    }
    if (produced > bySevens) lastAuto_[s.name] = now;
    int occupied = Occupied(*ship);
    int before = occupied_.count(s.name) ? occupied_[s.name] : occupied;
    occupied_[s.name] = occupied;
    if (occupied > before) {
      // A key's production reads the clock of the step's start, autospawn its end.
      fills_[s.name] = Fill{produced > 0, produced > 0 && bySevens > 0 ? input.start : now};
    }
    if (occupied >= before) continue;
    auto fill = fills_.find(s.name);
    // Shift+C sets a unit down, and so does 7 when it finds the slot taken.
    bool automatic = Count(keys, "shift+C") == 0 && bySevens == 0;
    if (automatic && fill != fills_.end() && fill->second.produced &&
        std::floor(now) < std::floor(fill->second.at) + kReleaseDelay - 1e-9 &&
        (properties_ & kRelease))
      return Fail(
          "release", "early",
          s.name + " set a unit produced at " + Seconds(fill->second.at) + " down at " +
              Seconds(now) + ", before the whole second " +
              std::to_string(static_cast<long long>(std::floor(fill->second.at)) + kReleaseDelay));
    fills_.erase(s.name);
  }
  NoteStowed(now, false);
  return std::nullopt;
}

void ConservationCheck::NoteStowed(double now, bool loaded) {
  std::map<std::string, std::vector<Stowed>> next;
  for (const Seen& s : LiveVessels()) {
    Vorkel* ship = AsShip(s);
    if (!ship) continue;
    const std::vector<Stowed>& was = stowed_[s.name];
    std::vector<Stowed>& slots = next[s.name];
    for (int slot = 0; slot < kCargoSlotCount; ++slot) {
      const CargoSlot& c = ship->cargo.slots[slot];
      Stowed unit;
      if (c.occupied) {
        // A unit of another cargo than the slot held came aboard in the step.
        bool same =
            !loaded && slot < static_cast<int>(was.size()) && was[slot].cargo == c.cargoName;
        unit = same ? was[slot] : Stowed{c.cargoName, now};
      }
      slots.push_back(unit);
    }
  }
  stowed_ = next;
}

}  // namespace conservation
