// Stowing by name: slot choice, limits, meshes, and what a failure leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "cargo/cargo_manager.h"
#include "cargo_world.h"
#include "support/vector_checks.h"

namespace cargo_test {
namespace {

class Stow : public CargoWorld {
 protected:
  void SetUp() override { StartLanded(); }
};

TEST_F(Stow, TheFirstFreeSlotTakesTheUnitWithItsMeshAtIndex24) {
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", -1), kCargoDone);
  const CargoSlot& s = cargo.slots[0];
  EXPECT_EQ(s.occupied, 1);
  EXPECT_STREQ(s.cargoName, "TestRock");
  EXPECT_STREQ(s.description, "Test unit");
  EXPECT_STREQ(s.namePrefix, "");
  EXPECT_DOUBLE_EQ(s.mass, kRockMass);
  EXPECT_EQ(cargo.CargoCount(), 1);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
  const sim::MeshEntry* mesh = ShipMesh(24);
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(mesh->mesh, nullptr);
  EXPECT_EQ(mesh->mode, 3);  // the slot's mode, set while the slot was empty
  EXPECT_DOUBLE_EQ(mesh->offset.z, 1.65);
  // With slot 0 taken there is no free slot.
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", -1), kCargoNothing);
}

TEST_F(Stow, ADeclaredSlotTakesItsOwnMeshIndexAndMode) {
  cargo.DeclareCargoSlot(3, _V(1, 2, 3), _V(0, 0, 0));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 3), kCargoDone);
  const sim::MeshEntry* mesh = ShipMesh(27);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mode, 1);  // the default mode
  EXPECT_DOUBLE_EQ(mesh->offset.x, 1);
  cargo.SetSlotMeshMode(3, 2);  // an occupied slot's mesh changes at once
  EXPECT_EQ(ShipMesh(27)->mode, 2);
}

TEST_F(Stow, BadSlotsAndMissingFilesDoNothing) {
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", 5), kCargoNothing);  // undeclared
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", -2), kCargoNothing);
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", 40), kCargoNothing);
  EXPECT_EQ(cargo.StowNamedCargo("NoSuchCargo", 0), kCargoNothing);
  EXPECT_EQ(cargo.StowNamedCargo("..\\..\\TestShip", 0), kCargoNothing);
  EXPECT_EQ(cargo.StowCargo("TestRock", 40), kCargoNothing);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(ShipMesh(24), nullptr);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
}

// Stowing into an occupied slot would lose the unit aboard and leave its
// mesh under the new one: it is refused.
TEST_F(Stow, AnOccupiedSlotKeepsItsUnit) {
  WriteDefinition("Box", Definition("TestRock", 100));
  ASSERT_EQ(cargo.StowCargo("TestRock", 0), kCargoDone);
  EXPECT_EQ(cargo.StowCargo("Box", 0), kCargoNothing);
  EXPECT_EQ(cargo.StowNamedCargo("Box", 0), kCargoNothing);
  EXPECT_STREQ(cargo.slots[0].cargoName, "TestRock");
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
}

TEST_F(Stow, AClosedDoorStillTakesAUnitByName) {
  cargo.slots[0].doorOpen = 0;
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", -1), kCargoDone);
}

TEST_F(Stow, MassLimits) {
  cargo.DeclareCargoSlot(1, _V(1, 0, 1.65), _V(0, 0, 0));
  struct Case {
    double unitMass;
    double limit;
    int result;
  } cases[] = {
      {10000, 10000000, kCargoDone},
      {10000.5, 10000000, kCargoMassRefused},
      {-0.5, 10000000, kCargoMassRefused},
      {100, 120.5, kCargoDone},         // 20.5 aboard + 100 = the limit exactly
      {101, 120.5, kCargoMassRefused},  // one kilogram more
  };
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitMass);
    WriteDefinition("Unit", Definition("TestRock", c.unitMass));
    cargo.SetCargoMassLimit(c.limit);
    EXPECT_EQ(cargo.StowNamedCargo("Unit", 1), c.result);
    if (cargo.slots[1].occupied) {
      ASSERT_EQ(cargo.ReleaseSlotCargo(1), kCargoDone);
    }
    EXPECT_EQ(ShipMesh(25), nullptr);
    EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
  }
}

TEST_F(Stow, IncompleteDefinitionsAndMissingMeshesLeaveNoMesh) {
  WriteDefinition("NoMark", "MeshName = TestRock\nUcDescription = x\nMass = 1\n");
  WriteDefinition("NoMesh", Definition("Missing", 1));
  WriteDefinition("BadMesh", Definition("Broken", 1));
  tw.WriteFile("Meshes\\Broken.msh", "not a mesh\n");
  for (const char* name : {"NoMark", "NoMesh", "BadMesh"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cargo.StowNamedCargo(name, 0), kCargoBadConfig);
    EXPECT_EQ(cargo.SlotContentState(0), 0);
    EXPECT_EQ(ShipMesh(24), nullptr);
  }
  tw.world().InjectFault(sim::FaultKind::Mesh, 1);
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoBadConfig);
  EXPECT_EQ(ShipMesh(24), nullptr);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
}

TEST_F(Stow, APrefixAndALongDescriptionAreCutToTheirFields) {
  WriteDefinition("Long", Definition("TestRock", 1, "ucForceName = Boulders\n") +
                              "UcDescription = 0123456789012345678901234567890123456789\n");
  ASSERT_EQ(cargo.StowNamedCargo("Long.cfg", 0), kCargoDone);
  EXPECT_STREQ(cargo.slots[0].description, "01234567890123456789012345678");
  for (size_t i = strlen(cargo.slots[0].description); i < sizeof cargo.slots[0].description; ++i) {
    EXPECT_EQ(cargo.slots[0].description[i], '\0');
  }
  EXPECT_STREQ(cargo.slots[0].namePrefix, "Boulder");
  EXPECT_STREQ(cargo.slots[0].cargoName, "Long");
}

// A slot's own cargoName handed back to StowCargo (as a reload does) must
// come through intact.
TEST_F(Stow, TheSlotsOwnNameCanBeStowedAgain) {
  ASSERT_EQ(cargo.StowCargo("TestRock", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  snprintf(cargo.slots[0].cargoName, sizeof cargo.slots[0].cargoName, "%s", "TestRock.cfg");
  ASSERT_EQ(cargo.StowCargo(cargo.slots[0].cargoName, 0), kCargoDone);
  EXPECT_STREQ(cargo.slots[0].cargoName, "TestRock");
}

void ExpectTurnedAboutYThenZ(const sim::MeshEntry& mesh) {
  using vorkel_test::kPi;
  ASSERT_EQ(mesh.transforms.size(), 2u);  // no turn about x: its angle is 0
  const MESHGROUP_TRANSFORM& y = mesh.transforms[0];
  EXPECT_EQ(y.transform, MESHGROUP_TRANSFORM::ROTATE);
  EXPECT_EQ(y.nmesh, 25);
  EXPECT_EQ(y.ngrp, -1);
  EXPECT_DOUBLE_EQ(y.P.rotparam.axis.x, 0);
  EXPECT_DOUBLE_EQ(y.P.rotparam.axis.y, 1);
  EXPECT_DOUBLE_EQ(y.P.rotparam.ref.x, 0);
  EXPECT_FLOAT_EQ(y.P.rotparam.angle, static_cast<float>(90 * kPi / 180));
  const MESHGROUP_TRANSFORM& z = mesh.transforms[1];
  EXPECT_EQ(z.nmesh, 25);
  EXPECT_DOUBLE_EQ(z.P.rotparam.axis.z, 1);
  EXPECT_FLOAT_EQ(z.P.rotparam.angle, static_cast<float>(-45 * kPi / 180));
}

// With a visual the unit's mesh is turned by the slot's rotation at once.
TEST_F(Stow, MeshesAreTurnedByTheSlotRotation) {
  cargo.DeclareCargoSlot(1, _V(1, 0, 0), _V(0, 90, -45));
  ASSERT_NE(Record("Ship")->visual, nullptr);
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 1), kCargoDone);
  ASSERT_NE(ShipMesh(25), nullptr);
  ExpectTurnedAboutYThenZ(*ShipMesh(25));
}

// Stowed while the ship has no visual (a scenario loading), the mesh is
// turned when the visual is created.
TEST_F(Stow, WithoutAVisualTheTurnWaitsForIt) {
  cargo.DeclareCargoSlot(1, _V(1, 0, 0), _V(0, 90, -45));
  sim::Vessel* ship = Record("Ship");
  VISHANDLE visual = ship->visual;
  ship->visual = nullptr;
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 1), kCargoDone);
  ASSERT_NE(ShipMesh(25), nullptr);
  EXPECT_TRUE(ShipMesh(25)->transforms.empty());
  ship->visual = visual;
  cargo.OnVisualCreated(nullptr);  // no visual given: nothing happens
  EXPECT_TRUE(ShipMesh(25)->transforms.empty());
  cargo.OnVisualCreated(visual);
  ExpectTurnedAboutYThenZ(*ShipMesh(25));
  EXPECT_TRUE(ShipMesh(24) == nullptr);  // slot 0 is empty: nothing to turn
}

}  // namespace
}  // namespace cargo_test
