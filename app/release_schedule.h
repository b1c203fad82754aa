// When and where a Vorkel sets down the unit in its slot, worked out from
// what a host sees: the 7 keys it takes, its tank and slot after each step.
//
// The Vorkel keeps neither its release time nor its place counter in the
// scenario: after a load both are zero, so a unit loaded in the slot is set
// down at the first step, and the first unit made goes to place 1. Each
// attempt to make a unit (a 7 key, or autospawn) moves the counter on, made
// or not; a unit made is set down at the first step whose end reaches its
// whole second plus 10 s, at the place counted for it; a unit grappled
// keeps the release time of the last one made. Autospawn's attempts that
// make nothing leave no trace a host can see, so once autospawn has been on
// the places are no longer known; the times still are.
#pragma once

#include <map>
#include <string>

#include "sim/event_list.h"

namespace app {

class ReleaseSchedule {
 public:
  // A key event: a 7 that a ship took is an attempt to make a unit; a plain
  // C it took may grapple one.
  void OnEvent(const sim::Event& event);
  // The ship after a step that ended at `now`: its tank (percent), whether
  // its slot holds a unit, whether autospawn is on. Call it after every step
  // (or at least after every step with a 7 key or a production).
  void Observe(const std::string& ship, double now, double tank, bool slotFull, bool autospawn);

  // The simulation time of the step end at which the unit in the slot is
  // set down, at the earliest (whole seconds); false when the slot is empty
  // or the time is not known.
  bool SetDownTime(const std::string& ship, int& out) const;
  // The place (1 to 6) where the unit in the slot goes, and the one the next
  // unit made will go to; false when not known.
  bool SlotPlace(const std::string& ship, int& out) const;
  bool NextPlace(const std::string& ship, int& out) const;

 private:
  struct Ship {
    int attempts = 0;         // attempts to make a unit since the load
    bool placesKnown = true;  // false once autospawn was on
    int releaseTime = 0;      // whole seconds: the module's, zero after a load
    bool seen = false;        // observed at least once
    double tank = 0;          // percent, at the last observation
    bool slotFull = false;    // at the last observation
    double keyTime = -1;      // time of a 7 key not yet observed, or < 0
    bool grappleKey = false;  // a C key taken since the last observation
  };
  std::map<std::string, Ship> ships_;
};

}  // namespace app
