// Module vessels: the real Vorkel module, found beside the host library and
// entered through its exported functions.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace {

using sim_test::Iface;
using sim_test::LandedStatus;
using sim_test::Make;

class ModuleVessel : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.CopyFromSampleWorld("config/vessels/Vorkel.cfg");
    tw.CopyFromSampleWorld("Meshes");
  }
  vorkel_test::TempWorld tw;
};

TEST_F(ModuleVessel, ClassFileThenSetUpThenVisual) {
  OBJHANDLE h = Make("Miner1", "Vorkel", LandedStatus(12.5, -3.25, 45));
  ASSERT_NE(h, nullptr);
  sim::Vessel* v = tw.world().FindVessel("Miner1");
  EXPECT_EQ(v->origin, sim::VesselOrigin::Module);
  EXPECT_EQ(oapiGetVesselInterface(h), v->iface);
  // The class file's docking port, and the module's own set-up.
  ASSERT_EQ(v->docks.size(), 1u);
  EXPECT_EQ(v->docks[0]->pos.z, 3.5);
  EXPECT_EQ(v->emptyMass, 2000);
  EXPECT_EQ(v->size, 5);
  ASSERT_EQ(v->meshes.count(0), 1u);
  ASSERT_EQ(v->meshes.count(1), 1u);
  EXPECT_EQ(v->meshes[0].name, "kv_OstrumUnpacked");
  EXPECT_NE(v->meshes[0].mesh, nullptr);
  EXPECT_EQ(v->meshes[0].mode, MESHVIS_ALWAYS);
  EXPECT_EQ(v->meshes[1].name, "UMmu/UMmu");
  EXPECT_EQ(v->meshes[1].mode, MESHVIS_NEVER);
  EXPECT_EQ(Iface(h)->GetCOG_elev(), 0.00001);
  EXPECT_LT(Iface(h)->GetAltitude(), 2 * Iface(h)->GetCOG_elev());  // on the ground
  EXPECT_NE(v->visual, nullptr);
  // Its HUD shows the controls text on row 12 (1024 / 60 = 17 pixels a row).
  tw.world().SetFocus(v);
  tw.world().Step();
  bool controls = false;
  for (const sim::HudText& t : tw.world().HudTexts(*v))
    if (t.y == 12 * 17 && t.text.rfind("Controls:", 0) == 0) controls = true;
  EXPECT_TRUE(controls);
  // Deleted through the module's ovcExit at the end of the step.
  EXPECT_TRUE(oapiDeleteVessel(h, nullptr));
  tw.world().Step();
  EXPECT_EQ(oapiGetVesselInterface(h), nullptr);
  EXPECT_EQ(v->iface, nullptr);
}

TEST_F(ModuleVessel, SavedVorkelReloadsItsBlock) {
  OBJHANDLE h = Make("Miner1", "Vorkel", LandedStatus(12.5, -3.25, 45));
  ASSERT_NE(h, nullptr);
  oapiSetFocusObject(h);
  std::string error;
  ASSERT_TRUE(tw.world().SaveScenario("m.scn", error)) << error;
  std::string text = tw.ReadFile("m.scn");
  EXPECT_NE(text.find("Miner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n"),
            std::string::npos)
      << text;
  vorkel_test::TempWorld other;
  other.CopyFromSampleWorld("config/vessels/Vorkel.cfg");
  other.CopyFromSampleWorld("Meshes");
  other.WriteFile("m.scn", text);
  ASSERT_TRUE(other.world().LoadScenario("m.scn", error)) << error;
  ASSERT_TRUE(other.world().SaveScenario("n.scn", error)) << error;
  EXPECT_EQ(other.ReadFile("n.scn"), text);
}

// A comment line inside a vessel block is the file's: it never reaches the
// vessel, not even a commented-out cargo entry.
TEST_F(ModuleVessel, CommentLinesInABlockStayInTheFile) {
  tw.CopyFromSampleWorld("config/vessels/UCGO");
  tw.WriteFile("c.scn",
               "BEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n"
               "  ; UCGO @@0,1,1,20,CargoRock,\n;OreTankLevel 50\nEND\nEND_SHIPS\n");
  std::string error;
  ASSERT_TRUE(tw.world().LoadScenario("c.scn", error)) << error;
  sim::Vessel* v = tw.world().FindVessel("Miner1");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->emptyMass, 2000);
  EXPECT_EQ(v->meshes.count(24), 0u);
  // The same entry as a line of the block is taken.
  tw.WriteFile("d.scn",
               "BEGIN_SHIPS\nMiner2:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n"
               "  UCGO @@0,1,1,20,CargoRock,\nEND\nEND_SHIPS\n");
  ASSERT_TRUE(tw.world().LoadScenario("d.scn", error)) << error;
  v = tw.world().FindVessel("Miner2");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->emptyMass, 2020);
  EXPECT_EQ(v->meshes.count(24), 1u);
}

TEST_F(ModuleVessel, MissingModuleRefusesTheClass) {
  tw.WriteFile("config\\vessels\\Ghost.cfg", "Module = NoSuchModule\n");
  std::string error;
  EXPECT_EQ(tw.world().CreateVessel("G", "Ghost", LandedStatus(0, 0, 0), &error), nullptr);
  EXPECT_NE(error.find("NoSuchModule"), std::string::npos) << error;
  tw.WriteFile("config\\vessels\\Sneaky.cfg", "Module = ../Vorkel\n");
  EXPECT_EQ(tw.world().CreateVessel("S", "Sneaky", LandedStatus(0, 0, 0), &error), nullptr);
  EXPECT_EQ(oapiGetVesselCount(), 0u);
}

// A module file that the system cannot load is refused with the system's own
// words for why, beside the error's number where the system has one, so that
// a user can tell a damaged file from a missing library.
TEST_F(ModuleVessel, AModuleThatCannotBeLoadedIsReportedInTheSystemsWords) {
#if defined(_WIN32)
  const char kFile[] = "Modules\\Broken.dll";
#else
  const char kFile[] = "Modules/Broken.so";
#endif
  tw.WriteFile(kFile, std::string(4096, 'x'));  // no library at all
  tw.WriteFile("config\\vessels\\Broken.cfg", "Module = Broken\n");
  std::string error;
  EXPECT_EQ(tw.world().CreateVessel("B", "Broken", LandedStatus(0, 0, 0), &error), nullptr);
  std::string::size_type named = error.find("Broken");
  ASSERT_NE(named, std::string::npos) << error;
  std::string::size_type colon = error.find(": ", named);
  ASSERT_NE(colon, std::string::npos) << error;
  std::string why = error.substr(colon + 2);
#if defined(_WIN32)
  // 193: not a valid application for this system.
  EXPECT_NE(why.find("(error 193)"), std::string::npos) << error;
  EXPECT_NE(why.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << error;
  EXPECT_NE(why.rfind("error 193", 0), 0u) << "a bare number: " << error;
  EXPECT_EQ(why.find("%1"), std::string::npos) << "an insert left unfilled: " << error;
#else
  EXPECT_FALSE(why.empty()) << error;
#endif
  EXPECT_EQ(oapiGetVesselCount(), 0u);
}

}  // namespace
