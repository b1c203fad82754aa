// The current world: the host calls act on the most recently made world
// that is still alive, and fall back to an older one when a newer one ends.
#include <gtest/gtest.h>

#include <memory>

#include "host/api.h"
#include "sim/world.h"

namespace {

sim::BodySpec BodyNamed(const char* name) {
  sim::BodySpec body;
  body.name = name;
  return body;
}

TEST(CurrentWorld, HostCallsFollowTheNewestLiveWorld) {
  ASSERT_EQ(sim::World::Current(), nullptr);
  auto older = std::make_unique<sim::World>(sim::WorldConfig());
  older->SetBody(BodyNamed("Older"));
  older->Step(1.0);
  EXPECT_EQ(sim::World::Current(), older.get());
  {
    sim::World newer{sim::WorldConfig()};
    newer.SetBody(BodyNamed("Newer"));
    EXPECT_EQ(sim::World::Current(), &newer);
    EXPECT_DOUBLE_EQ(oapiGetSimTime(), 0.0);
    EXPECT_NE(oapiGetObjectByName("Newer"), nullptr);
    EXPECT_EQ(oapiGetObjectByName("Older"), nullptr);
  }
  // The newer world has ended: the older one is current again.
  EXPECT_EQ(sim::World::Current(), older.get());
  EXPECT_DOUBLE_EQ(oapiGetSimTime(), 1.0);
  EXPECT_NE(oapiGetObjectByName("Older"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("Newer"), nullptr);
  older.reset();
  EXPECT_EQ(sim::World::Current(), nullptr);
  EXPECT_EQ(oapiGetObjectByName("Older"), nullptr);
  EXPECT_DOUBLE_EQ(oapiGetSimTime(), 0.0);
}

}  // namespace
