// Scenario lines that neither the Vorkel nor the host took, with the reason,
// on a real load of the module.
#include "app/untaken_lines.h"

#include <gtest/gtest.h>

#include "support/temp_world.h"

namespace {

class UntakenLines : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.CopyFromSampleWorld("config");
    tw.CopyFromSampleWorld("Meshes");
    tw.CopyFromSampleWorld("Modules");
    tw.WriteFile("config/vessels/Crate.cfg", "MeshName = Crate\nMass = 150\nSize = 0.5\n");
    tw.WriteFile("Meshes/Crate.msh", "VORKEL-MESH 1\nGROUPS 1\n");
  }

  // The warnings of a scenario whose ships section holds `ships`.
  std::vector<std::string> Load(const std::string& ships) {
    tw.WriteFile(
        "Scenarios/Lines.scn",
        "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\nBEGIN_SHIPS\n" + ships + "END_SHIPS\n");
    std::string error;
    EXPECT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios/Lines.scn"), error)) << error;
    return app::UntakenLineWarnings(tw.world());
  }

  std::string Where(int line) const {
    return tw.Path("Scenarios/Lines.scn") + ":" + std::to_string(line);
  }

  vorkel_test::TempWorld tw;
};

// A Vorkel's own keys count as taken when their value is one it reads
// (a number; a whole number for SpawnTime and Autospawn, hexadecimal too),
// and so do the crew and cargo lines its managers took.
TEST_F(UntakenLines, EveryLineAVorkelReadsIsTaken) {
  EXPECT_EQ(Load("Miner1:Vorkel\n  STATUS Landed Vesta\n  POS 1 2\n  HEADING 30\n"
                 "  UMMUCREW Capt-Ann_Lee-34-70-62\n  UCGO @@0,1,0,0,\n  OreTankLevel 40\n"
                 "  oretanklevel 12.5e0\n  Autospawn 1\n  SpawnTime 0x10\n  RefillRate -0.5\n"
                 "END\n"),
            std::vector<std::string>());
}

// The lines a user met: a crew member that does not board, a
// tank that reads 0, a misspelt key; and a generic vessel's unknown line.
TEST_F(UntakenLines, EachLineNobodyTookIsNamedWithItsReason) {
  std::vector<std::string> warnings = Load(
      "Miner1:Vorkel\n"            // 5
      "  STATUS Landed Vesta\n"    // 6
      "  UMMUCREW Capt-Ann_Lee\n"  // 7: no age, pulse, weight
      "  OreTankLevel lots\n"      // 8
      "  SpawnTime soon\n"         // 9
      "  Autospawn on\n"           // 10
      "  RefilRate 1\n"            // 11
      "  OreTankLevel inf\n"       // 12: not finite
      "END\n"
      "Crate1:Crate\n"           // 14
      "  STATUS Landed Vesta\n"  // 15
      "  HEADNIG 30\n"           // 16
      "END\n");
  ASSERT_EQ(warnings.size(), 7u);
  const struct {
    int line;
    const char* start;  // the warning after "<file>:<line>: "
  } expected[] = {
      {7, "Miner1: UMMUCREW Capt-Ann_Lee: the crew manager did not take it"},
      {8, "Miner1: OreTankLevel lots: OreTankLevel needs a number"},
      {9, "Miner1: SpawnTime soon: SpawnTime needs a whole number"},
      {10, "Miner1: Autospawn on: Autospawn needs a whole number"},
      {11,
       "Miner1: RefilRate 1: the Vorkel and the host read no key \"RefilRate\" (did you mean "
       "RefillRate?)"},
      {12, "Miner1: OreTankLevel inf: OreTankLevel needs a number"},
      {16,
       "Crate1: HEADNIG 30: the host reads no key \"HEADNIG\" of a Crate (did you mean "
       "HEADING?)"},
  };
  for (size_t i = 0; i < warnings.size(); ++i) {
    std::string prefix = Where(expected[i].line) + ": " + expected[i].start;
    EXPECT_EQ(warnings[i].compare(0, prefix.size(), prefix), 0) << warnings[i];
  }
}

}  // namespace

// A ship of another class of the module (more seats and slots) is a Vorkel:
// its own keys and its managers' lines are taken as a Vorkel's, and a line
// nobody read is named as a Vorkel's line. Its third member has a seat.
TEST_F(UntakenLines, AShipOfAnotherClassOfTheModuleIsAVorkel) {
  std::vector<std::string> warnings = Load(
      "Wide1:VorkelWide\n"                        // 5
      "  STATUS Landed Vesta\n"                   // 6
      "  UMMUCREW Capt-Ann_Lee-34-70-62\n"        // 7
      "  UMMUCREW Tech-Bo_Kim-41-72-81\n"         // 8
      "  UMMUCREW -Cy_Dale-28-66-70\n"            // 9
      "  UCGO @@0,1,0,0,@@2,1,1,20,CargoRock,\n"  // 10
      "  OreTankLevel 40\n"                       // 11
      "  SpawnTime 0x10\n"                        // 12
      "  RefilRate 1\n"                           // 13
      "END\n");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], Where(13) +
                             ": Wide1: RefilRate 1: the Vorkel and the host read no key "
                             "\"RefilRate\" (did you mean RefillRate?)");
}
