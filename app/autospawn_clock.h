// When a ship's next automatic rock cargo production comes, as far as it can
// be told from outside: the ship keeps that time to itself, but the rule is
// known. Switched on (by the 4 key at time t, or found on), the first attempt
// comes at the whole second cut from t + interval, and every attempt sets the
// next one interval later.
#pragma once

namespace app {

class AutospawnClock {
 public:
  // One look at the ship at simulation time `now`: whether autospawn is on,
  // its interval (s), and the time of the latest 4 key sent to the ship (< 0:
  // none seen), which is when a switch seen now happened.
  void Observe(double now, bool on, long interval, double toggleKeyTime);

  bool known() const { return known_; }  // on, with a next time
  long next() const { return next_; }    // whole simulation second

 private:
  bool known_ = false;
  long next_ = 0;
  double offSince_ = -1;  // the latest look that found it off
};

}  // namespace app
