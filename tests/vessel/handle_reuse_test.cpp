// The vessel on a host that gives a deleted vessel's handle to the next
// vessel created, driven through the host's frame: keys before the clock
// moves, post-steps after it, deletions at the end of the step.
#include <gtest/gtest.h>

#include "sim/objects.h"
#include "vorkel_world.h"

namespace vorkel_test {
namespace {

// A release that failed in a post-step knew CARG01 as taken. CARG01 goes at
// the end of that step, and in the next frame's keys, before the clock
// moves, the member's crew vessel gets its handle: the list then counts as
// many vessels as before and ends in the same handle. The unit released by
// the next key is CARG01 all the same, the lowest free name.
TEST(VesselReusedHandles, AReleaseNameFreedAtTheStepsEndIsUsedByTheNextKeys) {
  VorkelWorld w(HandlesReused(true));
  sim::World& world = w.tw.world();
  Vorkel* v = w.LoadMiner({"UMMUCREW Capt-Ann_Lee-34-70-62", "OreTankLevel 100", "RefillRate 0"});
  ASSERT_NE(v, nullptr);
  sim::Vessel* miner = world.FindVessel("Miner1");
  ASSERT_NE(world.CreateVesselAt("CARG01", "UCGO\\Cargos\\CargoRock", *miner, _V(30, 0, 0)),
            nullptr);
  OBJHANDLE first = oapiGetObjectByName("CARG01");
  ASSERT_EQ(v->cargo.StowNamedCargo("CargoRock", 0), 1);

  // The post-step sets the unit down, but the host makes no vessel.
  world.InjectFault(sim::FaultKind::Create, 1);
  ASSERT_TRUE(world.DeleteVessel("CARG01"));
  world.Step(0.1);
  ASSERT_EQ(oapiGetObjectByName("CARG01"), nullptr);
  ASSERT_EQ(v->cargo.SlotContentState(0), 1);

  world.SetFocus(miner);
  world.QueueKey("E", OAPI_KEY_E, {});
  world.QueueKey("Shift+C", OAPI_KEY_C, {OAPI_KEY_LSHIFT});
  world.Step(0.1);
  ASSERT_EQ(oapiGetObjectByName("UMmu_Capt-Ann_Lee"), first);  // the handle given again
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  sim::Vessel* unit = world.FindVessel("CARG01");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->className, "UCGO\\Cargos\\CargoRock");
  EXPECT_EQ(world.FindVessel("CARG02"), nullptr);
}

}  // namespace
}  // namespace vorkel_test
