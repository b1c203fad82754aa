// Releasing: slot choice, names, ground and flight placement, turning,
// masses, and host failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cargo/cargo_manager.h"
#include "cargo_world.h"
#include "support/vector_checks.h"

namespace cargo_test {
namespace {

using vorkel_test::ExpectMatrixNear;
using vorkel_test::kPi;
using vorkel_test::Product;

using Release = CargoWorld;

TEST_F(Release, NothingToReleaseGivesZero) {
  StartLanded();
  EXPECT_EQ(cargo.ReleaseSlotCargo(-1), kCargoNothing);
  EXPECT_EQ(cargo.ReleaseSlotCargo(-2), kCargoNothing);
  EXPECT_EQ(cargo.ReleaseSlotCargo(40), kCargoNothing);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNothing);
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  cargo.slots[0].doorOpen = 0;
  EXPECT_EQ(cargo.ReleaseSlotCargo(-1), kCargoNothing);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNothing);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_EQ(oapiGetObjectByName("CARG01"), nullptr);
}

TEST_F(Release, OnTheGroundTheUnitLandsBelowTheReleasePoint) {
  StartLanded();
  cargo.SetReleaseOffset(_V(2.0, 0, 3.3));  // slot 0: (-0.1, 0, 3.3)
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", -1), kCargoDone);
  ASSERT_NE(ShipMesh(24), nullptr);
  ASSERT_EQ(cargo.ReleaseSlotCargo(-1), kCargoDone);
  VESSEL* unit = VesselNamed("CARG01");
  ASSERT_NE(unit, nullptr);
  EXPECT_STREQ(unit->GetClassNameA(), "UCGO\\Cargos\\TestRock");
  VESSELSTATUS vs{};
  unit->GetStatus(vs);
  EXPECT_EQ(vs.status, 1);
  // The surface point lies in the direction of r + 720 q from the body's
  // centre, q being the release point relative to the body (r plus the
  // turned offset): r + (720 / 721) times the offset, so the unit lands a
  // little short of the release point.
  VECTOR3 at = InShipFrame("CARG01");
  EXPECT_NEAR(at.x, -0.1 * 720 / 721, 1e-3);
  EXPECT_NEAR(at.z, 3.3 * 720 / 721, 1e-3);
  // Facing the ship's heading: the same axes, up to the curvature over 3 m.
  MATRIX3 shipRot, unitRot;
  Ship()->GetRotationMatrix(shipRot);
  unit->GetRotationMatrix(unitRot);
  ExpectMatrixNear(unitRot, shipRot, 1e-3);
  EXPECT_DOUBLE_EQ(unit->GetEmptyMass(), kRockMass);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
  EXPECT_EQ(ShipMesh(24), nullptr);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(cargo.CargoCount(), 0);
  EXPECT_STREQ(cargo.slots[0].cargoName, "");
}

// A slot turned about y does not turn a unit set down on the ground: it
// faces the ship's heading.
TEST_F(Release, OnTheGroundTheSlotRotationIsNotApplied) {
  LoadShip(true);
  SetUpManager(_V(0, 90, 0));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  VESSEL* unit = VesselNamed("CARG01");
  ASSERT_NE(unit, nullptr);
  MATRIX3 shipRot, unitRot;
  Ship()->GetRotationMatrix(shipRot);
  unit->GetRotationMatrix(unitRot);
  ExpectMatrixNear(unitRot, shipRot, 1e-3);
}

TEST_F(Release, NamesSkipVesselsThatExistAndUseThePrefix) {
  StartLanded();
  WriteDefinition("Rocky", Definition("TestRock", 5, "ucForceName = Rock\n"));
  CreateNearShip("CARG01", "TestShip", _V(30, 0, 0));
  CreateNearShip("CARG02", "TestShip", _V(-30, 0, 0));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  EXPECT_STREQ(VesselNamed("CARG03")->GetClassNameA(), "UCGO\\Cargos\\TestRock");
  ASSERT_EQ(cargo.StowNamedCargo("Rocky", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  ASSERT_NE(VesselNamed("Rock01"), nullptr);
  EXPECT_STREQ(VesselNamed("Rock01")->GetClassNameA(), "UCGO\\Cargos\\Rocky");
}

TEST_F(Release, AStoredNameWithADotIsFoundAgain) {
  StartLanded();
  WriteDefinition("Big.Box", Definition("TestRock", 5));
  ASSERT_EQ(cargo.StowNamedCargo("Big.Box", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  VESSEL* unit = VesselNamed("CARG01");
  ASSERT_NE(unit, nullptr);
  EXPECT_STREQ(unit->GetClassNameA(), "UCGO\\Cargos\\Big.Box");
}

// Reusing a taken name would clash with the vessel that has it.
TEST_F(Release, WhenAll399NamesAreTakenTheUnitStays) {
  StartLanded();
  WriteDefinition("Zed", Definition("TestRock", 5, "ucForceName = Z\n"));
  for (int i = 1; i <= 399; ++i) {
    char name[16];
    snprintf(name, sizeof name, "Z%02i", i);
    ASSERT_NE(CreateNearShip(name, "TestShip", _V(40, 0, i * 0.01)), nullptr) << name;
  }
  ASSERT_EQ(cargo.StowNamedCargo("Zed", 0), kCargoDone);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNoReleaseName);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_NE(ShipMesh(24), nullptr);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 5);
}

// The first free name is found again whenever vessels have come and gone
// since the last release: a name freed below the ones used, a name freed
// after all were taken, and a vessel of another party taking the next name.
TEST_F(Release, TheFirstFreeNameIsChosenAfterTheWorldChanged) {
  StartLanded();
  WriteDefinition("Zed", Definition("TestRock", 5, "ucForceName = Z\n"));
  auto remove = [&](const char* name) {
    ASSERT_TRUE(tw.world().DeleteVessel(name)) << name;
    tw.world().Step();
  };
  for (const char* name : {"Z01", "Z02", "Z03"}) {
    ASSERT_EQ(cargo.StowNamedCargo("Zed", 0), kCargoDone);
    ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
    EXPECT_NE(VesselNamed(name), nullptr) << name;
  }
  remove("Z02");
  EXPECT_NE(VesselNamed("Z03"), nullptr);
  ASSERT_EQ(cargo.StowNamedCargo("Zed", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  EXPECT_NE(VesselNamed("Z02"), nullptr);
  EXPECT_EQ(VesselNamed("Z04"), nullptr);
  // Another party takes Z04 between two releases: the next one is Z05.
  ASSERT_NE(CreateNearShip("Z04", "TestShip", _V(40, 0, 0)), nullptr);
  ASSERT_EQ(cargo.StowNamedCargo("Zed", 0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  EXPECT_NE(VesselNamed("Z05"), nullptr);
  // All taken: the unit stays, also on a second try; once one goes, it is used.
  for (int i = 6; i <= 399; ++i) {
    char name[16];
    snprintf(name, sizeof name, "Z%02i", i);
    ASSERT_NE(CreateNearShip(name, "TestShip", _V(40, 0, i * 0.01)), nullptr) << name;
  }
  ASSERT_EQ(cargo.StowNamedCargo("Zed", 0), kCargoDone);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNoReleaseName);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNoReleaseName);
  remove("Z250");
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  EXPECT_NE(VesselNamed("Z250"), nullptr);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
}

// When the host does not create the vessel, the unit stays aboard, on the
// ground as in flight: emptying the slot would lose it.
void ExpectFailedCreationKeepsTheUnit(CargoWorld& w, CargoManager& cargo) {
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  w.tw.world().InjectFault(sim::FaultKind::Create, 1);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNotCreated);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_NE(w.ShipMesh(24), nullptr);
  EXPECT_DOUBLE_EQ(w.ShipEmptyMass(), kShipMass + kRockMass);
  EXPECT_EQ(oapiGetObjectByName("CARG01"), nullptr);
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);  // the next try succeeds
  EXPECT_NE(oapiGetObjectByName("CARG01"), nullptr);
}

TEST_F(Release, AFailedCreationOnTheGroundKeepsSlotMeshAndMass) {
  StartLanded();
  ExpectFailedCreationKeepsTheUnit(*this, cargo);
}

TEST_F(Release, AFailedCreationInFlightKeepsSlotMeshAndMass) {
  LoadShip(false);
  SetUpManager();
  ExpectFailedCreationKeepsTheUnit(*this, cargo);
}

TEST_F(Release, AMissingClassFileIsAFailedCreation) {
  StartLanded();
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  tw.RemoveFile("config\\vessels\\UCGO\\Cargos\\TestRock.cfg");
  EXPECT_EQ(cargo.ReleaseSlotCargo(0), kCargoNotCreated);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
}

// In flight the unit is put at the slot's position, turned like its mesh
// (M times the rotation about y by -90 degrees), with the ship's velocity,
// and pushed along its own +y.
TEST_F(Release, InFlightTheUnitIsTurnedByTheSlotRotation) {
  LoadShip(false, _V(10, 20, 30));
  SetUpManager(_V(0, 90, 0));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  MATRIX3 m;
  Ship()->GetRotationMatrix(m);
  VESSELSTATUS ship{};
  Ship()->GetStatus(ship);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  VESSEL* unit = VesselNamed("CARG01");
  ASSERT_NE(unit, nullptr);
  VESSELSTATUS vs{};
  unit->GetStatus(vs);
  EXPECT_EQ(vs.status, 0);
  VECTOR3 at = InShipFrame("CARG01");
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);
  EXPECT_NEAR(at.z, 1.65, 1e-3);
  EXPECT_NEAR(vs.rvel.x, ship.rvel.x, 1e-9);
  EXPECT_NEAR(vs.rvel.y, ship.rvel.y, 1e-9);
  EXPECT_NEAR(vs.rvel.z, ship.rvel.z, 1e-9);
  const MATRIX3 r = _M(0, 0, -1, 0, 1, 0, 1, 0, 0);
  MATRIX3 turned;
  unit->GetRotationMatrix(turned);
  ExpectMatrixNear(turned, Product(m, r), 1e-6);
  EXPECT_DOUBLE_EQ(unit->GetEmptyMass(), kRockMass);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
  EXPECT_EQ(ShipMesh(24), nullptr);

  // The push: 10 N per kilogram for one step along the unit's +y, on top of
  // the gravity that both share.
  const double dt = 0.1;
  tw.world().Step(dt);
  Ship()->GetStatus(ship);
  unit->GetStatus(vs);
  VECTOR3 up{turned.m12, turned.m22, turned.m32};  // the unit's +y in global axes
  EXPECT_NEAR(vs.rvel.x - ship.rvel.x, 10 * dt * up.x, 0.02);
  EXPECT_NEAR(vs.rvel.y - ship.rvel.y, 10 * dt * up.y, 0.02);
  EXPECT_NEAR(vs.rvel.z - ship.rvel.z, 10 * dt * up.z, 0.02);
}

TEST_F(Release, TurnsAboutXAndZUseTheirOwnRows) {
  LoadShip(false, _V(10, 20, 30));
  SetUpManager(_V(30, 0, 60));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  MATRIX3 m;
  Ship()->GetRotationMatrix(m);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  double a = -30 * kPi / 180, c = -60 * kPi / 180;
  MATRIX3 rx = _M(1, 0, 0, 0, cos(a), sin(a), 0, -sin(a), cos(a));
  MATRIX3 rz = _M(cos(c), sin(c), 0, -sin(c), cos(c), 0, 0, 0, 1);
  MATRIX3 turned;
  VesselNamed("CARG01")->GetRotationMatrix(turned);
  ExpectMatrixNear(turned, Product(Product(m, rx), rz), 1e-6);
}

// The rows about one axis for an angle of -degrees, taken at single
// precision as the turn takes it.
MATRIX3 TurnRows(int axis, double degrees) {
  double a = static_cast<float>(-degrees * kPi / 180);
  double c = cos(a), s = sin(a);
  if (axis == 0) return _M(1, 0, 0, 0, c, s, 0, -s, c);
  if (axis == 1) return _M(c, 0, s, 0, 1, 0, -s, 0, c);
  return _M(c, s, 0, -s, c, 0, 0, 0, 1);
}

// With all three angles set, the turns come about x, then y, then z, each
// with its angle at single precision.
TEST_F(Release, TurnsComeAboutXThenYThenZAtSinglePrecision) {
  LoadShip(false, _V(10, 20, 30));
  SetUpManager(_V(30, 45, 60));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  MATRIX3 m;
  Ship()->GetRotationMatrix(m);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  MATRIX3 turned;
  VesselNamed("CARG01")->GetRotationMatrix(turned);
  MATRIX3 expected =
      Product(Product(Product(m, TurnRows(0, 30)), TurnRows(1, 45)), TurnRows(2, 60));
  ExpectMatrixNear(turned, expected, 1e-12);
  // Angles at double precision would differ by about 1e-8: the tolerance
  // above tells them apart, as it does the other orders of the turns.
  double a = -30 * kPi / 180;
  EXPECT_GT(fabs(cos(a) - cos(static_cast<double>(static_cast<float>(a)))), 1e-10);
}

}  // namespace
}  // namespace cargo_test
