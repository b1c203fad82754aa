#include "app/autospawn_clock.h"

#include <cmath>

namespace app {

void AutospawnClock::Observe(double now, bool on, long interval, double toggleKeyTime) {
  if (!on) {
    known_ = false;
    offSince_ = now;
    return;
  }
  if (!known_) {
    // A key pressed since the last look that found it off switched it on.
    bool byKey = toggleKeyTime >= 0 && toggleKeyTime <= now && toggleKeyTime > offSince_;
    double base = byKey ? toggleKeyTime : now;
    next_ = static_cast<long>(std::floor(base + static_cast<double>(interval)));
    known_ = true;
  }
  if (interval <= 0) {
    next_ = static_cast<long>(std::floor(now));  // an attempt at every step
    return;
  }
  while (now >= static_cast<double>(next_)) next_ += interval;
}

}  // namespace app
