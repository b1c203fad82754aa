// The estimate of a ship's next automatic production: switched on at t, the
// first attempt comes at the whole second cut from t + interval, and each
// attempt sets the next one an interval later.
#include "app/autospawn_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(AutospawnClock, SwitchedOnByKeyCountsFromTheKeysTime) {
  app::AutospawnClock clock;
  clock.Observe(10, false, 300, -1);
  EXPECT_FALSE(clock.known());
  // Seen on at 12.4; the 4 key went at 10.3: the first attempt at 310.
  clock.Observe(12.4, true, 300, 10.3);
  ASSERT_TRUE(clock.known());
  EXPECT_EQ(clock.next(), 310);
  clock.Observe(309.9, true, 300, 10.3);
  EXPECT_EQ(clock.next(), 310);
  clock.Observe(310.1, true, 300, 10.3);
  EXPECT_EQ(clock.next(), 610);
}

TEST(AutospawnClock, FoundOnCountsFromTheFirstLookAndOffForgetsIt) {
  app::AutospawnClock clock;
  // On from the scenario, no key: one interval after it is first seen.
  clock.Observe(0.1, true, 60, -1);
  EXPECT_EQ(clock.next(), 60);
  clock.Observe(61, false, 60, 61);
  EXPECT_FALSE(clock.known());
  // A key older than the look that found it off does not count.
  clock.Observe(70.5, true, 60, 61);
  EXPECT_EQ(clock.next(), 130);
}

}  // namespace
