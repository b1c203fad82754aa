// Set-up, limits, queries, the release grid, mesh modes and mass bookkeeping.
#include "cargo/cargo_manager.h"

#include <gtest/gtest.h>

#include "cargo_world.h"

namespace cargo_test {
namespace {

using CargoManagerSetUp = CargoWorld;

// A manager that never saw Init can already be queried: it reports no cargo and an empty slot, and
// -1 stands for no notice running.
TEST(CargoManagerZeroed, StartsInactiveWithNoNotice) {
  CargoManager m;
  EXPECT_EQ(m.active, 0);
  EXPECT_EQ(m.setupMark, 0u);
  EXPECT_EQ(m.noticeEnd, -1);
  for (const CargoSlot& s : m.slots) EXPECT_EQ(s.declared, 0);
  EXPECT_EQ(m.CargoCount(), 0);
  EXPECT_EQ(m.SlotContentState(0), 0);
}

// SetUpManager asks for mesh mode 3 on slots 0 to 5 but declares only slot 0, so slots 1 to 5 must
// still show the initial mode 1.
TEST_F(CargoManagerSetUp, TheVesselsSetUpDeclaresSlotZeroOnly) {
  StartLanded();
  EXPECT_EQ(cargo.active, 1);
  EXPECT_EQ(cargo.setupMark, kCargoReadyMark);
  const CargoSlot& s0 = cargo.slots[0];
  EXPECT_EQ(s0.declared, 1);
  EXPECT_EQ(s0.doorOpen, 1);
  EXPECT_EQ(s0.meshMode, 3);
  EXPECT_DOUBLE_EQ(s0.position.z, 1.65);
  EXPECT_DOUBLE_EQ(cargo.maxCargoMass, 10000000);
  EXPECT_DOUBLE_EQ(cargo.grappleRange, 50);
  for (int s = 1; s < kCargoSlotCount; ++s) {
    EXPECT_EQ(cargo.slots[s].declared, 0) << s;
    EXPECT_EQ(cargo.slots[s].meshMode, 1) << s;  // undeclared slots take no mode
  }
  EXPECT_EQ(cargo.noticeEnd, -1);
}

TEST_F(CargoManagerSetUp, WithoutTheProbeFileTheManagerStaysInactive) {
  LoadShip(true);
  tw.RemoveFile("Meshes\\UniversalCars\\bin\\ConfigDarkScreen.msh");
  // No world step runs between this reading and Init, so the notice must end exactly 30 s after
  // it.
  double now = oapiGetSysTime();
  EXPECT_EQ(cargo.Init(ShipHandle()), 0);
  EXPECT_EQ(cargo.active, 0);
  EXPECT_DOUBLE_EQ(cargo.noticeEnd, now + 30);
  cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
  EXPECT_EQ(cargo.slots[0].declared, 0);
  // 20 m lies within the accepted range, so the value stays at 50 only because the manager is
  // inactive.
  cargo.SetGrappleRange(20);
  EXPECT_DOUBLE_EQ(cargo.grappleRange, 50);
  EXPECT_EQ(cargo.CargoCount(), 0);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(cargo.StowNamedCargo("TestRock", -1), kCargoNothing);
  EXPECT_EQ(cargo.GrappleNearestCargo(-1), kCargoBadConfig);  // kept: inactive answers -2
  EXPECT_EQ(cargo.ReleaseSlotCargo(-1), kCargoNothing);
  // The refused stow and release must not have touched the ship's mass either.
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
}

TEST_F(CargoManagerSetUp, AProbeFileThatCannotBeOpenedCountsAsMissing) {
  LoadShip(true);
  // The fault hits one matching open: the first Init takes the file for missing, the second finds
  // it. A failed Init can therefore be repeated.
  tw.world().InjectFault(sim::FaultKind::Open, 1, "*ConfigDarkScreen.msh");
  EXPECT_EQ(cargo.Init(ShipHandle()), 0);
  EXPECT_EQ(cargo.active, 0);
  EXPECT_EQ(cargo.Init(ShipHandle()), 1);
}

TEST_F(CargoManagerSetUp, ADeclarationBeforeInitSwitchesTheManagerOffUntilInit) {
  LoadShip(true);
  // `active` and `setupMark` are separate: the first tells that the add-on was found, the second
  // that a ship was set up too. A null ship gives 1 and 0.
  ASSERT_EQ(cargo.Init(nullptr), 0);  // add-on found, but no ship: not set up
  EXPECT_EQ(cargo.active, 1);
  EXPECT_EQ(cargo.setupMark, 0u);
  // With the add-on found but no ship set up, the declaration is dropped and also clears `active`.
  cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
  EXPECT_EQ(cargo.active, 0);
  EXPECT_EQ(cargo.slots[0].declared, 0);
  // Init runs again inside, this time with the ship, and the same declaration now takes effect.
  SetUpManager();
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(cargo.slots[0].declared, 1);
}

TEST_F(CargoManagerSetUp, LimitsOutsideTheirRangesAreIgnored) {
  StartLanded();
  struct Range {
    int metres;
    // The order matters, as a refused value leaves the one before it: 2 and 10001 must come while
    // the range is still the 50 of the set-up. The bounds 3 and 10000 themselves are accepted.
    double expected;
  } ranges[] = {{2, 50}, {10001, 50}, {3, 3}, {10000, 10000}};
  for (const Range& r : ranges) {
    cargo.SetGrappleRange(r.metres);
    EXPECT_DOUBLE_EQ(cargo.grappleRange, r.expected) << r.metres;
  }
  struct Limit {
    double kg;
    // Here too the refused values come first, while the limit is still 10000000. A limit of 0 is
    // valid.
    double expected;
  } limits[] = {{-1, 10000000}, {10000001, 10000000}, {0, 0}, {10000000, 10000000}};
  for (const Limit& l : limits) {
    cargo.SetCargoMassLimit(l.kg);
    EXPECT_DOUBLE_EQ(cargo.maxCargoMass, l.expected) << l.kg;
  }
}

TEST_F(CargoManagerSetUp, ReleasePointsFormAGridFourSlotsWide) {
  StartLanded();
  cargo.SetReleaseOffset(_V(0, 0, 0));
  struct Case {
    int slot;
    // Columns are 1.4 m apart and centred on the offset, rows go back 1.4 m each: x = -2.1 + 1.4 *
    // (slot % 4), z = -1.4 * (slot / 4). Slot 39 is column 3 of row 9, which gives x = 2.1 and z =
    // -12.6.
    double x, z;
  } cases[] = {{0, -2.1, 0},    {1, -0.7, 0},   {2, 0.7, 0},     {3, 2.1, 0},
               {4, -2.1, -1.4}, {7, 2.1, -1.4}, {39, 2.1, -12.6}};
  for (const Case& c : cases) {
    EXPECT_NEAR(cargo.slots[c.slot].releasePoint.x, c.x, 1e-12) << c.slot;
    EXPECT_NEAR(cargo.slots[c.slot].releasePoint.z, c.z, 1e-12) << c.slot;
  }
  // The six production offsets of the vessel put slot 0's point 2.1 m to
  // the left of each offset.
  const VECTOR3 offsets[6] = {_V(2.0, 0, 3.3), _V(2.0, 0, 4.8), _V(0.5, 0, 3.3),
                              _V(0.5, 0, 4.8), _V(3.5, 0, 3.3), _V(3.5, 0, 4.8)};
  for (const VECTOR3& o : offsets) {
    // Each call replaces the earlier offset instead of adding to it. Slot 5 is column 1 of row 1,
    // hence 0.7 m left of the offset and 1.4 m behind it.
    cargo.SetReleaseOffset(o);
    EXPECT_NEAR(cargo.slots[0].releasePoint.x, o.x - 2.1, 1e-12);
    EXPECT_DOUBLE_EQ(cargo.slots[0].releasePoint.y, 0);
    EXPECT_NEAR(cargo.slots[0].releasePoint.z, o.z, 1e-12);
    EXPECT_NEAR(cargo.slots[5].releasePoint.x, o.x - 0.7, 1e-12);
    EXPECT_NEAR(cargo.slots[5].releasePoint.z, o.z - 1.4, 1e-12);
  }
}

TEST_F(CargoManagerSetUp, QueriesAnswerZeroForBadSlots) {
  StartLanded();
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_EQ(cargo.SlotContentState(-1), 0);
  // Slot 39 is a valid index in the grid test above; 40 is the first one past it.
  EXPECT_EQ(cargo.SlotContentState(40), 0);
  // Slot 1 is a valid index, but it was not declared and holds nothing.
  EXPECT_EQ(cargo.SlotContentState(1), 0);
  EXPECT_EQ(cargo.CargoCount(), 1);
  EXPECT_DOUBLE_EQ(cargo.TotalCargoMass(), kRockMass);
}

// Units of exactly 0 or 10000 kg sit in their slot but are not counted, and
// a release recounts, so neither can drive the count or the mass below zero.
TEST_F(CargoManagerSetUp, BoundaryMassUnitsAreAboardButNotCounted) {
  StartLanded();
  // The set-up declares slot 0 only, and the second unit needs a slot of its own.
  cargo.DeclareCargoSlot(1, _V(1, 0, 1.65), _V(0, 0, 0));
  WriteDefinition("Heavy", Definition("TestRock", 10000));
  WriteDefinition("Empty", Definition("TestRock", 0));
  ASSERT_EQ(cargo.StowNamedCargo("Heavy", 0), kCargoDone);
  ASSERT_EQ(cargo.StowNamedCargo("Empty", 1), kCargoDone);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_EQ(cargo.SlotContentState(1), 1);
  // Both bounds are exclusive: only masses above 0 and below 10000 kg count, and the ship's empty
  // mass leaves these units out as well.
  EXPECT_EQ(cargo.CargoCount(), 0);
  EXPECT_DOUBLE_EQ(cargo.TotalCargoMass(), 0);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  ASSERT_EQ(cargo.ReleaseSlotCargo(1), kCargoDone);
  EXPECT_EQ(cargo.CargoCount(), 0);
  // Subtracting the released unit's mass instead of recounting would end at -10000 kg here.
  EXPECT_DOUBLE_EQ(cargo.TotalCargoMass(), 0);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass);
}

// The crew client changes the ship's empty mass between cargo operations;
// the next stow or release keeps that change.
TEST_F(CargoManagerSetUp, EmptyMassChangesOfOthersSurviveCargoChanges) {
  StartLanded();
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
  Ship()->SetEmptyMass(ShipEmptyMass() + 75);  // a crew member comes aboard
  ASSERT_EQ(cargo.ReleaseSlotCargo(0), kCargoDone);
  // Only the rock's share is taken off. Restoring a ship mass remembered from before the stow
  // would lose the 75 kg.
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 75);
  Ship()->SetEmptyMass(ShipEmptyMass() - 75);  // and leaves
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + kRockMass);
}

}  // namespace
}  // namespace cargo_test
