// Cargo in a world whose host gives a deleted vessel's handle to the next
// vessel created: the grapple search and the release names must go by the
// vessels there are, not by handles seen before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cargo/cargo_manager.h"
#include "cargo_world.h"

namespace cargo_test {
namespace {

const char kRockClass[] = "UCGO\\Cargos\\TestRock";

class CargoReusedHandles : public CargoWorld {
 protected:
  CargoReusedHandles() : CargoWorld(vorkel_test::HandlesReused(true)) {}
  void Step() { tw.world().Step(0.1); }
};

// The unit grappled goes at the end of the step; the next unit made gets its
// handle and is a unit like any other: the next grapple takes it, and the
// first one is not taken twice.
TEST_F(CargoReusedHandles, AUnitUnderAGrappledUnitsHandleIsTaken) {
  StartLanded();
  cargo.DeclareCargoSlot(1, _V(0, 0, -1.65), _V(0, 0, 0));
  CreateNearShip("First", kRockClass, _V(4, 0, 0));
  OBJHANDLE first = oapiGetObjectByName("First");
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  Step();
  ASSERT_EQ(oapiGetObjectByName("First"), nullptr);
  CreateNearShip("Second", kRockClass, _V(0, 0, 5));
  ASSERT_EQ(oapiGetObjectByName("Second"), first);  // the host gave the handle again
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  EXPECT_EQ(cargo.CargoCount(), 2);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 2 * kRockMass);
  Step();
  EXPECT_EQ(oapiGetObjectByName("Second"), nullptr);
}

// A release after release names came free while other vessels took their
// handles: the lowest free number is chosen, never one beyond it, and a
// name that came free is never refused as taken.
TEST_F(CargoReusedHandles, AReleaseNameThatCameFreeIsUsed) {
  struct Case {
    int taken;                         // CARG01 .. CARG<taken> stand before the release
    std::vector<std::string> deleted;  // then these are deleted, in this order
    std::vector<std::string> made;     // and these made, each on a handle given again
    const char* expected;              // the name of the next release
  };
  const Case cases[] = {
      {1, {"CARG01"}, {"Other"}, "CARG01"},
      {3, {"CARG03", "CARG02"}, {"Other1", "Other2"}, "CARG02"},
      {399, {"CARG399"}, {"Other"}, "CARG399"},
  };
  StartLanded();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (int i = 1; i <= c.taken; ++i) {
      ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
      ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone) << i;
    }
    // The search that knows every name up to CARG<taken> is taken.
    ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
    if (c.taken == 399) {
      EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNoReleaseName);
    }
    for (const std::string& name : c.deleted) ASSERT_TRUE(tw.world().DeleteVessel(name));
    Step();
    for (const std::string& name : c.made) CreateNearShip(name, "TestShip", _V(0, 0, 100));
    ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
    EXPECT_NE(oapiGetObjectByName(c.expected), nullptr);
    // Clear the site for the next case.
    for (int i = 1; i <= 399; ++i)
      tw.world().DeleteVessel((i < 10 ? "CARG0" : "CARG") + std::to_string(i));
    for (const std::string& name : c.made) tw.world().DeleteVessel(name);
    Step();
  }
}

}  // namespace
}  // namespace cargo_test
