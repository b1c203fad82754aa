#include "app/release_schedule.h"

#include <cmath>

namespace app {

namespace {

const int kProduceKey = 0x08;  // the 7 key's scan code
const int kGrappleKey = 0x2E;  // C: plain, a grapple (with Shift, a release)
// A unit takes a fifth of the tank; the refill of the same step (at most a
// few percent) may hide part of the drop.
const double kMadeDrop = 10;   // percent
const int kReleaseDelay = 10;  // s from making a unit to setting it down
const int kPlaces = 6;

int WholeSeconds(double t) {
  return static_cast<int>(std::floor(t));
}

}  // namespace

void ReleaseSchedule::OnEvent(const sim::Event& e) {
  if (e.kind != sim::EventKind::Key || !e.flag) return;
  if (e.number == kGrappleKey && e.label.find("shift") == std::string::npos)
    ships_[e.vessel].grappleKey = true;
  if (e.number != kProduceKey) return;
  Ship& s = ships_[e.vessel];
  ++s.attempts;
  s.keyTime = e.time;
}

void ReleaseSchedule::Observe(const std::string& ship, double now, double tank, bool slotFull,
                              bool autospawn) {
  Ship& s = ships_[ship];
  if (autospawn) s.placesKnown = false;
  // A unit was made when a 7 or autospawn could have made one and the slot
  // filled without a grapple, or the tank lost a unit's rock (a full slot's
  // unit is set down for the new one). Its time: the key's when a 7 made it
  // (the key is handled before the clock moves), else the step's end
  // (autospawn makes it in the post-step).
  bool couldMake = s.keyTime >= 0 || autospawn;
  bool filled = !s.slotFull && slotFull && !s.grappleKey;
  bool made = s.seen && couldMake && (filled || s.tank - tank >= kMadeDrop);
  if (made) s.releaseTime = WholeSeconds(s.keyTime >= 0 ? s.keyTime : now) + kReleaseDelay;
  s.keyTime = -1;
  s.grappleKey = false;
  s.tank = tank;
  s.slotFull = slotFull;
  s.seen = true;
}

bool ReleaseSchedule::SetDownTime(const std::string& ship, int& out) const {
  auto it = ships_.find(ship);
  if (it == ships_.end() || !it->second.slotFull) return false;
  out = it->second.releaseTime;
  return true;
}

bool ReleaseSchedule::SlotPlace(const std::string& ship, int& out) const {
  auto it = ships_.find(ship);
  if (it == ships_.end() || !it->second.slotFull || !it->second.placesKnown ||
      it->second.attempts == 0)
    return false;
  out = (it->second.attempts - 1) % kPlaces + 1;
  return true;
}

bool ReleaseSchedule::NextPlace(const std::string& ship, int& out) const {
  auto it = ships_.find(ship);
  if (it != ships_.end() && !it->second.placesKnown) return false;
  out = (it == ships_.end() ? 0 : it->second.attempts) % kPlaces + 1;
  return true;
}

}  // namespace app
