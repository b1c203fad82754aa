// When a key's work is due: a key belongs to the moment before the clock
// moves, so the Vorkel's 7 at a step boundary produces a rock unit with that
// boundary's whole second, and the unit is set down at the first step whose
// whole second is at least 10 s later, at every step length.
#include <gtest/gtest.h>

#include <string>

#include "app/event_text.h"
#include "sim_fixture.h"

namespace {

// A Vorkel with rock enough for one unit and a tank that stays as it is.
const char kScenario[] =
    "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
    "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n"
    "BEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n"
    "  OreTankLevel 50\n  RefillRate 0\nEND\nEND_SHIPS\n";

struct Stamped {
  double keyAt = -1;      // time stamped on the key's line
  double createdAt = -1;  // time stamped on the unit's "create" line
};

// Presses 7 at the first step boundary at or after 20 s and runs until the
// unit is set down (or 50 s pass).
Stamped PressSevenAtTwenty(double step) {
  sim::WorldConfig config;
  config.step = step;
  vorkel_test::TempWorld tw(config);
  tw.CopyFromSampleWorld("config");
  tw.CopyFromSampleWorld("Meshes");
  tw.CopyFromSampleWorld("Modules");
  tw.WriteFile("s.scn", kScenario);
  std::string error;
  EXPECT_TRUE(tw.world().LoadScenario(tw.Path("s.scn"), error)) << error;
  Stamped out;
  bool pressed = false;
  while (tw.world().SimTime() < 50 && out.createdAt < 0) {
    if (!pressed && tw.world().SimTime() >= 20) {
      tw.world().QueueKey("7", OAPI_KEY_7, {});
      pressed = true;
    }
    tw.world().Step();
    for (const sim::World::Event& e : tw.world().TakeEvents()) {
      if (app::EventText(e) == "key Miner1 7 taken") out.keyAt = e.time;
      if (app::EventText(e).rfind("create CARG01 ", 0) == 0) out.createdAt = e.time;
    }
  }
  return out;
}

TEST(KeyTiming, AUnitIsSetDownTenWholeSecondsAfterItsKey) {
  const struct {
    double step;  // s
    double keyAt;
    double createdAt;
  } cases[] = {
      // Step lengths that divide 10 s: pressed at 20, set down at 30.
      {0.1, 20, 30},
      {0.5, 20, 30},
      {1, 20, 30},
      {2, 20, 30},
      {2.5, 20, 30},
      {5, 20, 30},
      {10, 20, 30},
      {0.25, 20, 30},
      // Others: the first boundary past 20 s, then the first step whose
      // whole second is 10 more than the boundary's.
      {0.3, 20.1, 30},    // 20.1 -> 20; 29.7 is 29, 30.0 is 30
      {0.7, 20.3, 30.1},  // 20.3 -> 20; 29.4, then 30.1
      {1.5, 21, 31.5},    // 21 -> 21; 30, then 31.5
      {3, 21, 33},        // 21 -> 21; 30, then 33
      {4, 20, 32},        // 28, then 32
      {15, 30, 45},       // 30 -> 30; the step ending at 45 is the first at 40 or later
  };
  for (const auto& c : cases) {
    Stamped s = PressSevenAtTwenty(c.step);
    EXPECT_EQ(s.keyAt, c.keyAt) << "step " << c.step;
    EXPECT_EQ(s.createdAt, c.createdAt) << "step " << c.step;
  }
}

}  // namespace
