// When a key's work is due: a key belongs to the moment before the clock
// moves, so the Vorkel's 7 at a step boundary produces a rock unit with that
// boundary's whole second, and the unit is set down at the first step whose
// whole second is at least 10 s later, at every step length.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// A world whose scenario starts at `start` s with Miner1 on the ground and
// rock enough for one unit; steps of `step` s.
struct StartedWorld {
  StartedWorld(double start, double step, const std::string& extraLines = "") : tw(Config(step)) {
    tw.CopyFromSampleWorld("config");
    tw.CopyFromSampleWorld("Meshes");
    tw.CopyFromSampleWorld("Modules");
    char time[64];
    std::snprintf(time, sizeof time, "%.17g", start);
    tw.WriteFile("s.scn", std::string("BEGIN_ENVIRONMENT\n  Time ") + time +
                              "\nEND_ENVIRONMENT\n"
                              "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n"
                              "BEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n"
                              "  POS 12.5 -3.25\n  HEADING 45\n  OreTankLevel 50\n"
                              "  RefillRate 0\n" +
                              extraLines + "END\nEND_SHIPS\n");
    std::string error;
    EXPECT_TRUE(tw.world().LoadScenario(tw.Path("s.scn"), error)) << error;
  }
  static sim::WorldConfig Config(double step) {
    sim::WorldConfig config;
    config.step = step;
    return config;
  }
  // Steps until `until` s; the time stamped on the first "create <name> "
  // event, or -1.
  double StepUntilCreated(const std::string& name, double until) {
    while (tw.world().SimTime() < until) {
      tw.world().Step();
      for (const sim::World::Event& e : tw.world().TakeEvents())
        if (e.kind == sim::EventKind::Create && e.vessel == name) return e.time;
    }
    return -1;
  }
  vorkel_test::TempWorld tw;
};

// A unit made before the ship's first step, whatever the clock reads then,
// is set down at the first step whose whole second is 10 more than the
// clock's whole second at the key.
TEST(KeyTiming, AUnitMadeBeforeTheFirstStepCountsFromTheClock) {
  const struct {
    double start;  // s, the scenario's time
    double step;   // s
    double createdAt;
  } cases[] = {
      {5, 0.1, 15},                       // a scenario saved at 5 s, loaded again
      {1000, 0.1, 1010},                  // a scenario that starts late
      {1000.5, 0.25, 1010},               // whole second 1000
      {2147483647.5, 0.5, 2147483657},    // the last 32-bit whole second
      {3000000000.25, 0.25, 3000000010},  // past it
      {1e12, 0.5, 1e12 + 10},
  };
  for (const auto& c : cases) {
    StartedWorld w(c.start, c.step);
    w.tw.world().QueueKey("7", OAPI_KEY_7, {});
    EXPECT_EQ(w.StepUntilCreated("CARG01", c.start + 30), c.createdAt) << "start " << c.start;
  }
}

// A Vorkel made in the middle of a run counts from the clock too.
TEST(KeyTiming, AUnitOfAVorkelMadeLateIsSetDownTenWholeSecondsAfterItsKey) {
  StartedWorld w(0, 0.1);
  while (w.tw.world().SimTime() < 50) w.tw.world().Step();
  ASSERT_EQ(w.tw.world().SimTime(), 50);
  sim::Vessel* late = w.tw.world().CreateVesselAt("Miner2", "Vorkel",
                                                  *w.tw.world().FindVessel("Miner1"), {40, 0, 0});
  ASSERT_NE(late, nullptr);
  w.tw.world().SetFocus(late);
  // Two mining presses fill the new ship's empty tank to the 20 % of a unit.
  w.tw.world().QueueKey("6", OAPI_KEY_6, {});
  w.tw.world().QueueKey("6", OAPI_KEY_6, {});
  w.tw.world().QueueKey("7", OAPI_KEY_7, {});
  EXPECT_EQ(w.StepUntilCreated("CARG01", 80), 60);
}

// Past 2^31 s autospawn makes one attempt an interval, not one every step,
// and each unit is set down 10 s after its attempt.
TEST(KeyTiming, AutospawnKeepsItsIntervalAtLargeTimes) {
  const double kStarts[] = {2147483000, 3000000000, 1e12};
  for (double start : kStarts) {
    StartedWorld w(start, 0.5, "  OreTankLevel 100\n  Autospawn 1\n  SpawnTime 300\n");
    std::vector<double> created;
    while (w.tw.world().SimTime() < start + 911) {
      w.tw.world().Step();
      for (const sim::World::Event& e : w.tw.world().TakeEvents())
        if (e.kind == sim::EventKind::Create) created.push_back(e.time - start);
    }
    // The first attempt comes one interval after the first step (at 0.5 s).
    EXPECT_EQ(created, (std::vector<double>{310, 610, 910})) << "start " << start;
  }
}

}  // namespace
