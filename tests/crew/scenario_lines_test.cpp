// Crew lines "UMMUCREW role-name-age-pulse-weight" in the ship's scenario block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crew/crew_manager.h"
#include "crew_world.h"

namespace crew_test {
namespace {

using ScenarioLinesTest = OneShipWorld;

// One line has to reach everything that depends on the roster: the member's fields, the ship's
// empty mass and the seat count shown at the port. The underscore in the name is read as a blank.
TEST_F(ScenarioLinesTest, ReadsTheDocumentedExample) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship");
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Capt-Ann_Lee-34-70-62"), 1);
  ASSERT_EQ(crew.CrewCount(), 1);
  EXPECT_STREQ(crew.MemberNameAt(0), "Ann Lee");
  EXPECT_STREQ(crew.RoleOfMember("Ann Lee"), "Capt");
  EXPECT_EQ(crew.AgeOfMember("Ann Lee"), 34);
  EXPECT_EQ(crew.roster[0].pulse, 70);
  EXPECT_DOUBLE_EQ(crew.roster[0].weight, 62);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass + 62);
  EXPECT_EQ(AirlockPoints("Ship")[0].rotation.z, 0);  // the one seat is taken
  EXPECT_EQ(crew.loadedLines, 1);
}

// Accepted are ages 1 to 140, pulses 0 to 180 and weights 5 to 300, ends included. Numbers are
// digits only: leading zeros pass, a blank or letter does not, and a huge number is refused, not
// wrapped into range. A name may not be empty, yet one of underscores alone counts as a name.
TEST_F(ScenarioLinesTest, RangeBoundaries) {
  struct Case {
    const char* value;
    bool taken;
  } cases[] = {
      {"-Kim-1-70-62", true},    {"-Kim-0-70-62", false},
      {"-Kim-140-70-62", true},  {"-Kim-141-70-62", false},
      {"-Kim-34-0-62", true},    {"-Kim-34-180-62", true},
      {"-Kim-34-181-62", false}, {"-Kim-34--1-62", false},
      {"-Kim-34-70-5", true},    {"-Kim-34-70-4", false},
      {"-Kim-34-70-300", true},  {"-Kim-34-70-301", false},
      {"-Kim-34-70", false},     {"Kim", false},
      {"--34-70-62", false},     {"-___-34-70-62", true},
      {"-Kim-x-70-62", false},   {"-Kim- 34-70-62", false},
      {"-Kim-034-70-62", true},  {"-Kim-99999999999-70-62", false},
  };
  for (const Case& c : cases) {
    double before = oapiGetEmptyMass(ship);  // earlier managers' members stay in it
    CrewManager crew;
    // Two seats, so that Bob finds room even when the line under test was taken.
    SetUpLikeVessel(crew, "Ship", 2);
    std::string line = std::string("UMMUCREW ") + c.value;
    EXPECT_EQ(crew.ParseScenarioLine(line.c_str()), c.taken ? 1 : 0) << c.value;
    EXPECT_EQ(crew.CrewCount(), c.taken ? 1 : 0) << c.value;
    // A dropped line leaves its slot for the next one.
    EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Tech-Bob-40-65-80"), 1) << c.value;
    EXPECT_STREQ(crew.MemberNameAt(c.taken ? 1 : 0), "Bob") << c.value;
    // A refused line must add no weight: the ship gains Bob's 80 alone, or 142 when a Kim of 62
    // came first.
    EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), before + crew.crewMass) << c.value;
  }
}

// A role keeps 4 characters and a name 25. Each field is cut after the line is split, so the
// numbers behind a long name are still read.
TEST_F(ScenarioLinesTest, FieldsAreCut) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 5);
  EXPECT_EQ(crew.ParseScenarioLine("ummucrew   Technician-Ann-30-70-60"), 1);
  EXPECT_STREQ(crew.roster[0].roleCode, "Tech");
  EXPECT_STREQ(crew.roster[0].name, "Ann");
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW -ABCDEFGHIJKLMNOPQRSTUVWXYZ1234-30-70-60"), 1);
  EXPECT_STREQ(crew.roster[1].roleCode, "");
  EXPECT_STREQ(crew.roster[1].name, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(crew.roster[1].age, 30);
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Doc-J.R._Smith-50-70-90"), 1);
  // The "." and the "_" each become a blank, hence two blanks before "Smith".
  EXPECT_STREQ(crew.roster[2].name, "J R  Smith");
  // A value longer than 399 characters is cut: its numbers are gone with it.
  std::string longValue = "UMMUCREW -" + std::string(420, 'a') + "-30-70-60";
  // What is kept is the "-" and 398 letters, with no further "-" to split at. The refusal is not
  // for want of room, as two of the five seats are free.
  EXPECT_EQ(crew.ParseScenarioLine(longValue.c_str()), 0);
  EXPECT_EQ(crew.CrewCount(), 3);
}

// Members added before loading give way to the scenario, even if it has no crew line at all. Their
// weight must leave the ship with them, or the empty mass would stay 90 too high.
TEST_F(ScenarioLinesTest, TheFirstLineReplacesTheRosterWhateverItIs) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 3);
  ASSERT_EQ(crew.AddMember("Early", 30, 70, 90), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass + 90);
  EXPECT_EQ(crew.ParseScenarioLine("STATUS Landed Vesta"), 0);
  EXPECT_EQ(crew.CrewCount(), 0);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass);
  // The port's rotation.z shows the free seats, so all three are open again.
  EXPECT_EQ(AirlockPoints("Ship")[0].rotation.z, 3);
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW -Kim-34-70-62"), 1);
  EXPECT_EQ(crew.ParseScenarioLine("HEADING 45"), 0);
  EXPECT_EQ(crew.CrewCount(), 1);  // only the first line empties the roster
}

// A refused line uses no seat, so Ann still gets the only one; Bob's line is valid but finds the
// ship full.
TEST_F(ScenarioLinesTest, TheSeatLimitStopsFurtherLines) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 1);
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW -Bad-0-70-62"), 0);
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Capt-Ann_Lee-34-70-62"), 1);
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Tech-Bob-40-65-80"), 0);
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass + 62);
}

// Init alone is not enough: until the rest of the set-up is done, lines are refused and the ship's
// mass is untouched. A vessel must therefore finish its set-up before it hands over its scenario
// block.
TEST_F(ScenarioLinesTest, RefusedWhileNotWorking) {
  CrewManager crew;
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Capt-Ann_Lee-34-70-62"), 0);
  ASSERT_EQ(crew.Init(ship), 1);
  EXPECT_EQ(crew.ParseScenarioLine("UMMUCREW Capt-Ann_Lee-34-70-62"), 0);
  EXPECT_EQ(crew.SaveToScenario(nullptr), 0);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass);
}

// Save and load through a real ship of the class: the vessel hands its block
// to the crew manager, which writes and reads the lines.
class CrewPersistenceTest : public CrewWorld {
 protected:
  // The ship class and its meshes must be in the temporary folder before LoadMiner creates a ship
  // from them.
  void SetUp() override {
    tw.CopyFromSampleWorld("config/vessels/Vorkel.cfg");
    tw.CopyFromSampleWorld("Meshes");
  }
  // Each result runs from the tag to the end of its line, so the indentation is left out and tests
  // can compare whole lines.
  std::vector<std::string> SavedCrewLines(const std::string& file) {
    std::string error;
    EXPECT_TRUE(world().SaveScenario(tw.Path(file), error)) << error;
    std::vector<std::string> lines;
    std::string text = tw.ReadFile(file);
    size_t at = 0;
    while ((at = text.find("UMMUCREW", at)) != std::string::npos) {
      size_t end = text.find('\n', at);
      // On a last line without a newline, end is npos: substr then takes the rest of the text and
      // the next find ends the loop.
      lines.push_back(text.substr(at, end - at));
      at = end;
    }
    return lines;
  }
  // The text goes in directly before "END", so each crew line must bring its own newline.
  void LoadMiner(const std::string& crewLines) {
    LoadShips({"Miner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n" +
               crewLines + "END\n"});
  }
};

TEST_F(CrewPersistenceTest, AMemberSurvivesSaveAndLoad) {
  LoadMiner("  UMMUCREW Capt-Ann_Lee-34-70-62\n  UMMUCREW Tech-Bob-40-65-80\n");
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Miner1")), 2000 + 62);
  std::vector<std::string> saved = SavedCrewLines("Scenarios/Saved.scn");
  // One seat: the second line is refused and, read by a working manager,
  // not written back.
  ASSERT_EQ(saved.size(), 1u);
  // The blank in the name is written as an underscore again, which gives back the very line that
  // was loaded.
  EXPECT_EQ(saved[0], "UMMUCREW Capt-Ann_Lee-34-70-62");
  EXPECT_EQ(AirlockPoints("Miner1")[0].rotation.z, 0);
}

// Zero is a valid pulse and must not be taken for a missing value. The empty role also comes back
// as nothing before the first "-".
TEST_F(CrewPersistenceTest, PulseZeroSurvivesSaveAndLoad) {
  LoadMiner("  UMMUCREW -Bob_Ray-40-0-80\n");
  std::vector<std::string> saved = SavedCrewLines("Scenarios/Saved.scn");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], "UMMUCREW -Bob_Ray-40-0-80");
}

// The block's other lines still pass through the manager, but they must create no member, add no
// mass and leave the seat free.
TEST_F(CrewPersistenceTest, NoCrewLineLeavesTheShipEmpty) {
  LoadMiner("");
  EXPECT_TRUE(SavedCrewLines("Scenarios/Saved.scn").empty());
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Miner1")), 2000);
  EXPECT_EQ(AirlockPoints("Miner1")[0].rotation.z, 1);
}

}  // namespace
}  // namespace crew_test
