// The set-down time and places the play panel shows, worked out from what
// the host sees, against what the Vorkel does on the sample Mission.
#include "app/release_schedule.h"

#include <gtest/gtest.h>

#include "app/ship_state.h"
#include "support/temp_world.h"

namespace {

class ReleaseScheduleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(tw.LoadSampleScenario("Mission", error)) << error;
  }

  void Key(const char* label, DWORD code, std::vector<DWORD> modifiers = {}) {
    tw.world().QueueKey(label, code, modifiers);
  }

  // Steps to `until`, observing Miner1 after every step; notes when a
  // loose unit appears (a set-down or a release by hand).
  void StepTo(double until) {
    while (tw.world().SimTime() < until - 1e-6) {
      tw.world().Step();
      for (const sim::Event& e : tw.world().TakeEvents()) {
        schedule.OnEvent(e);
        if (e.kind == sim::EventKind::Create) lastCreate = e.time;
      }
      app::ShipState s;
      ASSERT_TRUE(app::ReadShipState(tw.world(), "Miner1", s));
      schedule.Observe("Miner1", tw.world().SimTime(), s.tank, !s.cargo.empty(), s.autospawn);
    }
  }

  vorkel_test::TempWorld tw;
  app::ReleaseSchedule schedule;
  double lastCreate = -1;
};

// Mission: an empty tank, no refill. A unit made by a 7 at 1.0 is set down
// 10 s later (at 11) at place 1; the next goes to place 2. A unit released
// by hand and grappled back keeps that time.
TEST_F(ReleaseScheduleRun, TheUnitInTheSlotIsSetDownWhenAndWhereItSays) {
  int at = 0, place = 0;
  EXPECT_TRUE(schedule.NextPlace("Miner1", place));
  EXPECT_EQ(place, 1);  // a load starts the places again
  Key("6", 0x07);
  Key("6", 0x07);
  StepTo(1);
  EXPECT_FALSE(schedule.SetDownTime("Miner1", at));  // nothing in the slot
  Key("7", 0x08);
  StepTo(2.5);
  ASSERT_TRUE(schedule.SetDownTime("Miner1", at));
  EXPECT_EQ(at, 11);  // made at 1.0
  ASSERT_TRUE(schedule.SlotPlace("Miner1", place));
  EXPECT_EQ(place, 1);
  ASSERT_TRUE(schedule.NextPlace("Miner1", place));
  EXPECT_EQ(place, 2);
  Key("shift+C", 0x2E, {0x2A});  // out by hand
  StepTo(4);
  EXPECT_FALSE(schedule.SetDownTime("Miner1", at));
  Key("C", 0x2E);  // and back
  StepTo(6);
  ASSERT_TRUE(schedule.SetDownTime("Miner1", at));
  EXPECT_EQ(at, 11);
  lastCreate = -1;
  StepTo(12);
  EXPECT_GE(lastCreate, 11.0);  // the vehicle set it down when the schedule said
  EXPECT_LE(lastCreate, 11.1 + 1e-9);
  EXPECT_FALSE(schedule.SetDownTime("Miner1", at));
  // A 7 on an empty tank makes nothing, yet moves the places on.
  Key("7", 0x08);
  StepTo(13);
  EXPECT_FALSE(schedule.SetDownTime("Miner1", at));
  ASSERT_TRUE(schedule.NextPlace("Miner1", place));
  EXPECT_EQ(place, 3);
  // Autospawn's attempts are not seen: the places are no longer known.
  Key("4", 0x05);
  StepTo(14);
  EXPECT_FALSE(schedule.NextPlace("Miner1", place));
}

}  // namespace
