// Grappling: which loose unit is found, every result code, and what stays
// where when a grapple fails.
#include <gtest/gtest.h>

#include <string>

#include "cargo/cargo_manager.h"
#include "cargo_world.h"

namespace cargo_test {
namespace {

const char kRockClass[] = "UCGO\\Cargos\\TestRock";

// The ship flies, and units are set at exact points of its frame moving
// with it, so that distances are what the test gives.
class Grapple : public CargoWorld {
 protected:
  void SetUp() override {
    LoadShip(false, _V(10, 20, 30));
    SetUpManager();
  }
  // A unit of its own class, built from `definition`.
  VESSEL* Unit(const std::string& name, const std::string& cargoName, const std::string& definition,
               VECTOR3 at) {
    WriteDefinition(cargoName, definition);
    return CreateNearShip(name, "UCGO\\Cargos\\" + cargoName, at);
  }
  // Runs the step in which deletions take effect.
  void Step() { tw.world().Step(0.01); }
};

TEST_F(Grapple, TheNearestUnitComesAboardAndIsDeleted) {
  CreateNearShip("Far", kRockClass, _V(20, 0, 0));
  CreateNearShip("Near", kRockClass, _V(0, 6, 8));  // 10 m
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  Step();
  EXPECT_EQ(oapiGetObjectByName("Near"), nullptr);
  EXPECT_NE(oapiGetObjectByName("Far"), nullptr);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_STREQ(cargo.slots[0].cargoName, "TestRock");
  EXPECT_EQ(cargo.CargoCount(), 1);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
  EXPECT_NE(ShipMesh(24), nullptr);
}

TEST_F(Grapple, TheRangeLimitsTheSearch) {
  cargo.SetGrappleRange(20);
  CreateNearShip("Beyond", kRockClass, _V(0, 0, 20.001));
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoNothing);
  CreateNearShip("Edge", kRockClass, _V(0, 0, -19.999));
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  Step();
  EXPECT_EQ(oapiGetObjectByName("Edge"), nullptr);
  EXPECT_NE(oapiGetObjectByName("Beyond"), nullptr);
}

TEST_F(Grapple, ATieGoesToTheLaterVessel) {
  CreateNearShip("First", kRockClass, _V(5, 0, 5));
  CreateNearShip("Second", kRockClass, _V(5, 0, 5));
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  Step();
  EXPECT_NE(oapiGetObjectByName("First"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("Second"), nullptr);
}

TEST_F(Grapple, OnlyTheExactIdMarksAUnit) {
  const std::string rest = "MeshName = TestRock\nUcDescription = x\nMass = 1\n";
  Unit("Lower", "Lower",
       rest + "BEGIN_ATTACHMENT\nP 0 0 0  0 -1 0  0 0 1  ucgocg\nEND_ATTACHMENT\n", _V(3, 0, 0));
  Unit("Longer", "Longer",
       rest + "BEGIN_ATTACHMENT\nP 0 0 0  0 -1 0  0 0 1  UCGOCGX\nEND_ATTACHMENT\n", _V(4, 0, 0));
  Unit("Child", "Child",
       rest + "BEGIN_ATTACHMENT\nC 0 0 0  0 -1 0  0 0 1  UCGOCG\nEND_ATTACHMENT\n", _V(5, 0, 0));
  CreateNearShip("Plain", "TestShip", _V(2, 0, 0));
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoNothing);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
}

// A unit hanging from another vessel's attachment is not loose. The host's
// interface has no call to attach, so the test attaches it in the host's record.
TEST_F(Grapple, AHeldUnitIsPassedOver) {
  CreateNearShip("Held", kRockClass, _V(3, 0, 0));
  CreateNearShip("Other", "TestShip", _V(-30, 0, 0));
  sim::Vessel* held = Record("Held");
  ASSERT_NE(held, nullptr);
  ASSERT_FALSE(held->attachments.empty());
  held->attachments[0]->attached = oapiGetObjectByName("Other");
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoNothing);
  held->attachments[0]->attached = nullptr;
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
}

TEST_F(Grapple, TheAddonsOwnUnitsArePassedOver) {
  Unit("Own", "Own", Definition("TestRock", 1, "ADCtrlMode = 24\n"), _V(3, 0, 0));
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoNothing);
  // Either bit alone does not mark the add-on's own units.
  Unit("Half", "Half", Definition("TestRock", 1, "ADCtrlMode = 16\n"), _V(6, 0, 0));
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  EXPECT_STREQ(cargo.slots[0].cargoName, "Half");
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  Step();
  ASSERT_TRUE(tw.world().DeleteVessel("CARG01"));
  Unit("Other", "Other", Definition("TestRock", 1, "ADCtrlMode = 8\n"), _V(5, 0, 0));
  Step();
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  EXPECT_STREQ(cargo.slots[0].cargoName, "Other");
}

TEST_F(Grapple, SlotResults) {
  CreateNearShip("Unit", kRockClass, _V(3, 0, 0));
  EXPECT_EQ(cargo.GrappleNearestCargo(-2), kCargoBadConfig);
  EXPECT_EQ(cargo.GrappleNearestCargo(40), kCargoBadConfig);
  EXPECT_EQ(cargo.GrappleNearestCargo(5), kCargoBadConfig);  // undeclared
  cargo.slots[0].doorOpen = 0;
  EXPECT_EQ(cargo.GrappleNearestCargo(0), kCargoDoorClosed);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoShipFull);
  cargo.slots[0].doorOpen = 1;
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  EXPECT_EQ(cargo.GrappleNearestCargo(0), kCargoSlotOccupied);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoShipFull);
  Step();
  EXPECT_NE(oapiGetObjectByName("Unit"), nullptr);
}

// Every refusal leaves the loose unit where it is and the slot empty.
TEST_F(Grapple, DefinitionRefusalsLeaveTheUnitLoose) {
  struct Case {
    const char* cargoName;
    std::string definition;
    int result;
  } cases[] = {
      {"NoText",
       "MeshName = TestRock\nMass = 1\nBEGIN_ATTACHMENT\nP 0 0 0  0 -1 0  0 0 1  UCGOCG\n"
       "END_ATTACHMENT\n",
       kCargoBadConfig},
      {"NoMesh", Definition("Missing", 1), kCargoBadConfig},
      {"Big,Box", Definition("TestRock", 1), kCargoNothing},  // a ',' cannot be saved
      {"TooHeavy", Definition("TestRock", 10001), kCargoMassRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cargoName);
    ASSERT_NE(Unit("Loose", c.cargoName, c.definition, _V(3, 0, 0)), nullptr);
    EXPECT_EQ(cargo.GrappleNearestCargo(-1), c.result);
    Step();
    EXPECT_NE(oapiGetObjectByName("Loose"), nullptr);
    EXPECT_EQ(cargo.SlotContentState(0), 0);
    EXPECT_EQ(ShipMesh(24), nullptr);
    EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
    ASSERT_TRUE(tw.world().DeleteVessel("Loose"));
    Step();
  }
}

TEST_F(Grapple, AUnitWhoseDefinitionWasRemovedStaysLoose) {
  CreateNearShip("Unit", kRockClass, _V(3, 0, 0));
  tw.RemoveFile("config\\vessels\\UCGO\\Cargos\\TestRock.cfg");
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoNothing);
  Step();
  EXPECT_NE(oapiGetObjectByName("Unit"), nullptr);
}

TEST_F(Grapple, TheDefinitionMassMustFitTheLimit) {
  cargo.SetCargoMassLimit(20);
  CreateNearShip("Unit", kRockClass, _V(3, 0, 0));
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoMassRefused);
  Step();
  EXPECT_NE(oapiGetObjectByName("Unit"), nullptr);
}

// The unit's own mass is what the ship carries once it is aboard; it is
// tested before anything is stowed.
TEST_F(Grapple, TheUnitsOwnMassMustFitToo) {
  VESSEL* unit = CreateNearShip("Unit", kRockClass, _V(3, 0, 0));
  ASSERT_NE(unit, nullptr);
  unit->SetEmptyMass(10000.5);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoMassRefused);
  cargo.SetCargoMassLimit(100);
  unit->SetEmptyMass(100.5);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoMassRefused);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(ShipMesh(24), nullptr);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
  unit->SetEmptyMass(100);  // the limit exactly
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
}

TEST_F(Grapple, TheShipCarriesTheUnitsActualMass) {
  VESSEL* unit = CreateNearShip("Unit", kRockClass, _V(3, 0, 0));
  ASSERT_NE(unit, nullptr);
  unit->SetEmptyMass(33);
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  EXPECT_DOUBLE_EQ(cargo.slots[0].mass, 33);
  EXPECT_DOUBLE_EQ(cargo.TotalCargoMass(), 33);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 33);
}

// If the host keeps the loose vessel, taking the unit aboard as well would
// double it: the stow is undone.
TEST_F(Grapple, AFailedDeletionLeavesTheUnitLoose) {
  CreateNearShip("Unit", kRockClass, _V(3, 0, 0));
  tw.world().InjectFault(sim::FaultKind::Delete, 1);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoGrappleFailed);
  Step();
  EXPECT_NE(oapiGetObjectByName("Unit"), nullptr);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(ShipMesh(24), nullptr);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
}

// Deletion takes effect at the end of the step, so a unit taken aboard is
// still listed while the step lasts: grapple, release, grapple in one step
// must not take it a second time.
TEST_F(Grapple, AUnitIsTakenOnceInAStep) {
  CreateNearShip("Box", kRockClass, _V(0, 0, 1));  // nearer than the slot's 1.65 m
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(-1), 1);  // in flight, at the slot: CARG01
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  Step();
  // One unit in all: the released one came back aboard, the box is gone.
  EXPECT_EQ(oapiGetObjectByName("Box"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("CARG01"), nullptr);
  EXPECT_EQ(cargo.CargoCount(), 1);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
}

TEST_F(Grapple, ReleasedUnitsCanBeGrappledBack) {
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  Step();
  ASSERT_EQ(cargo.GrappleNearestCargo(-1), kCargoDone);
  Step();
  EXPECT_EQ(oapiGetObjectByName("CARG01"), nullptr);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
}

}  // namespace
}  // namespace cargo_test
