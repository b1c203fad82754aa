// Class set-up, cockpit callbacks and module entries of the vessel.
#include <gtest/gtest.h>

#include <string>

#include "crew/module_state.h"
#include "sim/objects.h"
#include "support/dynamic_library.h"
#include "support/vector_checks.h"
#include "support/world_probe.h"
#include "vessel/module_state.h"
#include "vorkel_world.h"

using vorkel_test::VorkelWorld;

// The checks read the host's own record of Miner1, not the Vorkel object, so they cover what the
// vessel has really handed to the host once the scenario is loaded.
TEST(VesselSetUp, ShapeMassCameraAndMeshes) {
  VorkelWorld w;
  ASSERT_NE(w.LoadMiner(), nullptr);
  sim::Vessel* host = w.tw.world().FindVessel("Miner1");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->size, 5);
  EXPECT_EQ(host->emptyMass, 2000);
  vorkel_test::ExpectVectorEq(host->cameraOffset, VECTOR3{1.7, 1.8, -0.2}, "camera");
  vorkel_test::ExpectVectorEq(host->touchdown[0], VECTOR3{0, -0.00001, 2}, "touchdown 0");
  vorkel_test::ExpectVectorEq(host->touchdown[1], VECTOR3{-1, -0.00001, -1.5}, "touchdown 1");
  vorkel_test::ExpectVectorEq(host->touchdown[2], VECTOR3{1, -0.00001, -1.5}, "touchdown 2");
  // Asserted, not just expected: the lookups by index below need both meshes to be there, and a
  // missing one ends the test here.
  ASSERT_EQ(host->meshes.count(0), 1u);
  ASSERT_EQ(host->meshes.count(1), 1u);
  EXPECT_EQ(host->meshes[0].name, "kv_OstrumUnpacked");
  EXPECT_EQ(host->meshes[0].mode, MESHVIS_ALWAYS);
  vorkel_test::ExpectVectorEq(host->meshes[0].offset, VECTOR3{0, 0, 0}, "mesh 0");
  EXPECT_EQ(host->meshes[1].name, "UMmu/UMmu");
  EXPECT_EQ(host->meshes[1].mode, MESHVIS_NEVER);
  vorkel_test::ExpectVectorEq(host->meshes[1].offset, VECTOR3{1.7, 1.17, -0.2}, "mesh 1");
}

TEST(VesselSetUp, ManagersAreSetUpWithTheVesselsSettings) {
  VorkelWorld w;
  Vorkel* v = w.LoadMiner();
  ASSERT_NE(v, nullptr);
  const CargoSlot& slot0 = v->cargo.slots[0];
  EXPECT_EQ(slot0.declared, 1);
  vorkel_test::ExpectVectorEq(slot0.position, VECTOR3{0, 0, 1.65}, "slot 0");
  vorkel_test::ExpectVectorEq(slot0.rotation, VECTOR3{0, 0, 0}, "slot 0 rotation");
  EXPECT_EQ(slot0.meshMode, 3);
  // Slot 0 is the only declared slot, so 1 to 39 must still read 0; the slot number is printed on
  // a failure.
  for (int s = 1; s < 40; ++s) EXPECT_EQ(v->cargo.slots[s].declared, 0) << s;
  EXPECT_EQ(v->cargo.maxCargoMass, 10000000);
  EXPECT_EQ(v->cargo.grappleRange, 50);

  EXPECT_EQ(v->crew.setupState, 3);
  EXPECT_EQ(v->crew.seatLimit, 1);
  EXPECT_EQ(v->crew.doorOpen, 1);
  vorkel_test::ExpectVectorEq(v->crew.evaPosition, VECTOR3{1.7, 1.2, -0.2}, "EVA position");
  vorkel_test::ExpectVectorEq(v->crew.evaRotation, VECTOR3{0, 0, 0}, "EVA rotation");
}

TEST(VesselSetUp, CockpitViewsAndPanels) {
  VorkelWorld w;
  Vorkel* v = w.LoadMiner();
  ASSERT_NE(v, nullptr);
  sim::Vessel* host = w.tw.world().FindVessel("Miner1");
  vorkel_test::CockpitSettings session = vorkel_test::Cockpit(w.tw.world());
  // Values other than 0 are planted first, so the zeros checked below can come only from
  // clbkLoadGenericCockpit.
  session.defNavDisplay = 2;
  session.defRcsDisplay = 3;
  EXPECT_FALSE(v->clbkLoadGenericCockpit());
  vorkel_test::ExpectVectorEq(host->cameraDirection, VECTOR3{-0.5, -0.5, 0}, "generic cockpit");
  EXPECT_EQ(session.defNavDisplay, 0);
  EXPECT_EQ(session.defRcsDisplay, 0);
  // The flag is cleared and nmesh set to 9, a value the vessel's record does not hold, so an
  // earlier registration cannot satisfy the checks after clbkLoadVC.
  session.vcHudRegistered = false;
  session.vcHud.nmesh = 9;
  EXPECT_FALSE(v->clbkLoadVC(0));
  vorkel_test::ExpectVectorEq(host->cameraDirection, VECTOR3{0, -0.5, -0.5}, "virtual cockpit");
  EXPECT_TRUE(session.vcHudRegistered);
  EXPECT_EQ(session.vcHud.nmesh, -1);  // the vessel's own record, which names no mesh
  for (int id : {-1, 0, 1, 99}) EXPECT_TRUE(v->clbkLoadPanel(id)) << id;
  // The registered virtual-cockpit HUD names no mesh surface.
  EXPECT_EQ(v->vcHud.nmesh, -1);
  EXPECT_EQ(v->vcHud.ngroup, -1);
  EXPECT_EQ(v->vcHud.size, 0);
}

TEST(ModuleEntries, ExitWithNullDoesNothingAndInitGivesAVesselOfTheHandle) {
  VorkelWorld w;
  Vorkel* miner = w.LoadMiner();  // the host has loaded the module now
  ASSERT_NE(miner, nullptr);
  const std::string path =
      std::string(VORKEL_BINARY_DIR) + "/bin/Vorkel" + vorkel_test::DynamicLibrarySuffix();
  vorkel_test::DynamicLibrary module(path);
  ASSERT_TRUE(module.loaded()) << module.error();
  // The lookup gives an untyped address, so it is cast to the entry's function type; the null
  // checks come before the first call.
  auto init = reinterpret_cast<OvcInitFn>(module.Entry("ovcInit"));
  auto exit = reinterpret_cast<OvcExitFn>(module.Entry("ovcExit"));
  ASSERT_NE(module.Entry("InitModule"), nullptr);
  ASSERT_NE(init, nullptr);
  ASSERT_NE(exit, nullptr);
  exit(nullptr);
  // This makes a second object for a handle that already has one. The host did not ask for it, so
  // the test owns it and must give it back through ovcExit, which deletes it inside the module
  // that allocated it.
  VESSEL* extra = init(miner->GetHandle(), 1);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetHandle(), miner->GetHandle());
  exit(extra);
}

// Both values are moved off their defaults before the reset, or the final checks would pass even
// if ResetModuleState did nothing.
TEST(ModuleState, ResetClearsTheInstanceAndTheCrewState) {
  // Only the address of place is used, as a non-null value to compare; nothing here reads through
  // the handle.
  int place = 0;
  HINSTANCE marker = reinterpret_cast<HINSTANCE>(&place);  // a handle type of its own on Windows
  SetModuleInstance(marker);
  EXPECT_EQ(ModuleInstance(), marker);
  CrewState().nextAirlockIndex = 5;
  ResetModuleState();
  EXPECT_EQ(ModuleInstance(), nullptr);
  EXPECT_EQ(CrewState().nextAirlockIndex, 0);
}
