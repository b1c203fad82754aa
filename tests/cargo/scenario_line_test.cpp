// The "UCGO" scenario line: reading it back into slots.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cargo/cargo_manager.h"
#include "cargo_world.h"
#include "support/world_probe.h"

namespace cargo_test {
namespace {

// Feeds scenario text to ParseScenarioLine and checks the slots, the ship's empty mass and its
// meshes, and captures what SaveToScenario writes for the way back. An entry reads slot, door,
// occupied, mass and, for a unit, its name: "@@2,0,1,20,TestRock," puts 20 kg of TestRock behind
// the closed door of slot 2, while "@@1,1,0,0," is an empty slot with an open door. Slots must be
// declared before a line is read. The result 1 only says that the line was a cargo line, even when
// a faulty entry ended it early; 0 leaves it to others.
class ScenarioLine : public CargoWorld {
 protected:
  void SetUp() override {
    LoadShip(true);
    SetUpSlots();
  }
  // Slots 0 to 3 declared and empty.
  void SetUpSlots() {
    SetUpManager();
    for (int s = 1; s < 4; ++s) cargo.DeclareCargoSlot(s, _V(s, 0, 1.65), _V(0, 0, 0));
  }
  int Parse(const std::string& text) {
    // The parser writes into the buffer it is given, so it gets a copy and the caller's text,
    // often a literal, stays whole.
    std::string copy = text;
    return cargo.ParseScenarioLine(&copy[0]);
  }
  // The cargo lines that SaveToScenario writes, without leading blanks.
  std::vector<std::string> Save(CargoManager& m) {
    vorkel_test::ScenarioCapture scn(tw.world());
    m.SaveToScenario(scn.handle());
    std::vector<std::string> lines;
    std::istringstream in(scn.text());
    for (std::string line; std::getline(in, line);) {
      // Needs a non-blank character in each captured line: for a blank one the search gives npos
      // and substr throws.
      lines.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return lines;
  }
  int MeshCount() const {
    int n = 0;
    // Each slot has its own mesh index from the base up, so going through the whole range also
    // finds a mesh left under a slot the test did not name.
    for (int i = kCargoMeshBase; i < kCargoMeshBase + kCargoSlotCount; ++i)
      n += ShipMesh(i) != nullptr;
    return n;
  }
};

TEST_F(ScenarioLine, TheSavedMassHoldsOverTheDefinitions) {
  ASSERT_EQ(Parse("UCGO @@0,1,1,20,TestRock,@@1,1,0,0,"), 1);
  EXPECT_EQ(cargo.SlotContentState(0), 1);
  EXPECT_DOUBLE_EQ(cargo.slots[0].mass, 20);  // the definition says 20.5
  EXPECT_DOUBLE_EQ(cargo.TotalCargoMass(), 20);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 20);
  EXPECT_NE(ShipMesh(24), nullptr);
  EXPECT_EQ(cargo.SlotContentState(1), 0);
}

TEST_F(ScenarioLine, EntriesRestoreDoorsAndUnitsInAnyOrder) {
  // Each entry carries its slot number, so 2, 1, 0 works as well as rising order. The ship gains
  // 20 + 7 = 27 kg.
  ASSERT_EQ(Parse("UCGO @@2,0,1,20,TestRock,@@1,0,0,0,@@0,1,1,7,TestRock,"), 1);
  EXPECT_EQ(cargo.slots[2].occupied, 1);
  EXPECT_EQ(cargo.slots[2].doorOpen, 0);  // a closed door
  EXPECT_EQ(cargo.slots[1].doorOpen, 0);
  EXPECT_EQ(cargo.slots[0].occupied, 1);
  EXPECT_DOUBLE_EQ(cargo.slots[0].mass, 7);
  EXPECT_EQ(cargo.CargoCount(), 2);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 27);
}

TEST_F(ScenarioLine, LinesThatAreNoCargoLines) {
  EXPECT_EQ(Parse("UCGO"), 0);
  EXPECT_EQ(Parse("UCGO 0,1,1,20,TestRock,"), 0);
  EXPECT_EQ(Parse("ucgo @@0,1,1,20,TestRock,"), 0);
  EXPECT_EQ(Parse("OreTankLevel 20"), 0);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  // Without Init even a well-formed line is turned down with 0.
  CargoManager notReady;
  std::string line = "UCGO @@0,1,1,20,TestRock,";
  EXPECT_EQ(notReady.ParseScenarioLine(&line[0]), 0);
}

// In the rows with three entries the second is at fault and the third is good, so an empty slot 3
// shows that reading stopped. Slot 2's door starts open (1). Only "@@2,0,3," leaves it at 0: its
// door value is valid and is set before the occupied value 3 is refused.
TEST_F(ScenarioLine, FaultyEntriesEndTheLineAndKeepEarlierOnes) {
  struct Case {
    const char* line;
    int restoredSlot1;  // slot 1 restored before the fault
    int door2;          // slot 2's door afterwards
  } cases[] = {
      {"UCGO @@abc", 0, 1},
      {"UCGO @@1,1,1,20,TestRock,@@2,2,1,20,TestRock,@@3,1,1,20,TestRock,", 1, 1},  // door 2
      {"UCGO @@1,1,1,20,TestRock,@@2,0,3,", 1, 0},
      {"UCGO @@1,1,1,20,TestRock,@@2,1,1,10001,TestRock,@@3,1,1,20,TestRock,", 1, 1},
      {"UCGO @@1,1,1,20,TestRock,@@2,1,1,-1,TestRock,@@3,1,1,20,TestRock,", 1, 1},
      {"UCGO @@1,1,1,20,TestRock,@@2,1,1,20,Gone,@@3,1,1,20,TestRock,", 1, 1},
      {"UCGO @@1,1,1,20,TestRock,@@2,1,1,20,TestRock", 1, 1},  // no ',' after the name
      {"UCGO @@1,1,1,20,TestRock,@@40,1,1,20,TestRock,@@3,1,1,20,TestRock,", 1, 1},
      {"UCGO @@1,1,1,20,TestRock,@@9,1,1,20,TestRock,@@3,1,1,20,TestRock,", 1, 1},  // undeclared
      {"UCGO @@1,1,1,20,TestRock,@@99999999999999999999,1,1,20,TestRock,@@3,1,1,20,TestRock,", 1,
       1},
  };
  for (const Case& c : cases) {
    // The unit restored by the previous row is released through the old manager first. A new
    // manager would not know of it, and its mass and mesh would stay on the ship.
    SCOPED_TRACE(c.line);
    while (cargo.ReleaseSlotCargo(-1) == kCargoDone) {
    }
    cargo = CargoManager();
    SetUpSlots();
    EXPECT_EQ(Parse(c.line), 1);
    EXPECT_EQ(cargo.slots[1].occupied, c.restoredSlot1);
    EXPECT_EQ(cargo.slots[2].occupied, 0);
    EXPECT_EQ(cargo.slots[2].doorOpen, c.door2);
    EXPECT_EQ(cargo.slots[3].occupied, 0);
    EXPECT_EQ(cargo.slots[9].occupied, 0);
    EXPECT_EQ(cargo.CargoCount(), c.restoredSlot1);
  }
}

// A second entry for a slot that holds a unit must neither replace the unit
// nor leave a second mesh behind.
TEST_F(ScenarioLine, AnEntryForAnOccupiedSlotEndsTheLine) {
  WriteDefinition("Box", Definition("TestRock", 100));
  ASSERT_EQ(Parse("UCGO @@0,1,1,20,TestRock,"), 1);
  ASSERT_EQ(Parse("UCGO @@0,0,1,100,Box,@@1,1,1,100,Box,"), 1);
  EXPECT_STREQ(cargo.slots[0].cargoName, "TestRock");
  // The refused entry asks for door 0. The door is still open, so an occupied slot is turned down
  // before anything in it is changed.
  EXPECT_EQ(cargo.slots[0].doorOpen, 1);
  EXPECT_EQ(cargo.slots[1].occupied, 0);
  EXPECT_EQ(MeshCount(), 1);
  EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + 20);
}

TEST_F(ScenarioLine, NamesOfUpTo98CharactersAreRestored) {
  std::string name98(98, 'r');
  WriteDefinition(name98, Definition("TestRock", 3));
  // The 99-character name has a definition too, so its refusal below comes from the length and not
  // from a missing file.
  WriteDefinition(name98 + "s", Definition("TestRock", 3));
  ASSERT_EQ(Parse("UCGO @@0,1,1,3," + name98 + ",@@1,1,1,3," + name98 + "s,@@2,1,1,3,TestRock,"),
            1);
  EXPECT_EQ(std::string(cargo.slots[0].cargoName), name98);
  EXPECT_EQ(cargo.slots[1].occupied, 0);  // 99 characters: not restored, the line ends
  EXPECT_EQ(cargo.slots[2].occupied, 0);
}

TEST_F(ScenarioLine, NamesThatLeaveTheCargoFolderAreNotRestored) {
  // The file that "..\Escape" leads to does exist, so only the check of the name can keep the unit
  // out. CON is a Windows device name, not a file.
  tw.WriteFile("config\\vessels\\UCGO\\Escape.cfg", Definition("TestRock", 5));
  EXPECT_EQ(Parse("UCGO @@0,1,1,5,..\\Escape,"), 1);
  EXPECT_EQ(Parse("UCGO @@0,1,1,5,CON,"), 1);
  EXPECT_EQ(cargo.SlotContentState(0), 0);
  EXPECT_EQ(MeshCount(), 0);
}

TEST_F(ScenarioLine, TheNameEndIsCutInTheCallersBuffer) {
  std::string line = "UCGO @@0,1,1,20,TestRock,tail";
  ASSERT_EQ(cargo.ParseScenarioLine(&line[0]), 1);
  // The comma after the name becomes the terminating zero. The string object keeps its size, so
  // the comparison goes through c_str.
  EXPECT_STREQ(line.c_str(), "UCGO @@0,1,1,20,TestRock");
}

TEST_F(ScenarioLine, TheMassIsSavedAsAWholeNumber) {
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);  // 20.5 kg
  cargo.slots[2].doorOpen = 0;
  std::vector<std::string> lines = Save(cargo);
  ASSERT_EQ(lines.size(), 1u);
  // Declared slots are written even when empty, which keeps the closed door of slot 2. Undeclared
  // slots are left out.
  EXPECT_EQ(lines[0], "UCGO @@0,1,1,20,TestRock,@@1,1,0,0,@@2,0,0,0,@@3,1,0,0,");
}

TEST_F(ScenarioLine, ANewLineStartsPast70Characters) {
  // The 70 characters are counted without the leading "UCGO ": seven entries make exactly 70,
  // which is not past it, and the eighth makes 80.
  for (int s = 4; s < 12; ++s) cargo.DeclareCargoSlot(s, _V(0, 0, 0), _V(0, 0, 0));
  std::vector<std::string> lines = Save(cargo);
  ASSERT_EQ(lines.size(), 2u);
  // Eight entries of 10 characters: the line grows past 70 with the eighth.
  EXPECT_EQ(
      lines[0],
      "UCGO @@0,1,0,0,@@1,1,0,0,@@2,1,0,0,@@3,1,0,0,@@4,1,0,0,@@5,1,0,0,@@6,1,0,0,@@7,1,0,0,");
  EXPECT_EQ(lines[1], "UCGO @@8,1,0,0,@@9,1,0,0,@@10,1,0,0,@@11,1,0,0,");
}

TEST_F(ScenarioLine, ALineEndsWithTheWholeEntryThatPassed70) {
  std::string name60(60, 'n');
  WriteDefinition(name60, Definition("TestRock", 3));
  ASSERT_EQ(cargo.StowNamedCargo(name60.c_str(), 3), kCargoDone);
  std::vector<std::string> lines = Save(cargo);
  ASSERT_EQ(lines.size(), 1u);
  // Three entries give 30 characters and the last one 10 + 60 + 1 = 71, so 101 in all. The length
  // is looked at after an entry is added, so an entry is not split, and no empty line follows.
  EXPECT_EQ(lines[0], "UCGO @@0,1,0,0,@@1,1,0,0,@@2,1,0,0,@@3,1,1,3," + name60 + ",");
}

TEST_F(ScenarioLine, NothingIsSavedWithoutADeclaredSlot) {
  CargoManager fresh;
  EXPECT_TRUE(Save(fresh).empty());
  ASSERT_EQ(fresh.Init(ShipHandle()), 1);
  EXPECT_TRUE(Save(fresh).empty());
  // Nothing to compare here: the call only has to return.
  cargo.SaveToScenario(nullptr);
}

// What one ship saves, another ship of the same set-up reads back.
TEST_F(ScenarioLine, SavedSlotsReadBack) {
  WriteDefinition("Big.Box", Definition("TestRock", 150));
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 0), kCargoDone);
  ASSERT_EQ(cargo.StowNamedCargo("Big.Box", 2), kCargoDone);
  cargo.slots[1].doorOpen = 0;
  std::vector<std::string> lines = Save(cargo);
  ASSERT_FALSE(lines.empty());
  CreateNearShip("Ship2", "TestShip", _V(50, 0, 0));
  CargoManager other;
  ASSERT_EQ(other.Init(oapiGetObjectByName("Ship2")), 1);
  // The same slots must be declared first, since an entry for an undeclared slot ends the line.
  for (int s = 0; s < 4; ++s) other.DeclareCargoSlot(s, _V(s, 0, 1.65), _V(0, 0, 0));
  for (std::string& line : lines) EXPECT_EQ(other.ParseScenarioLine(&line[0]), 1);
  EXPECT_STREQ(other.slots[0].cargoName, "TestRock");
  EXPECT_DOUBLE_EQ(other.slots[0].mass, 20);
  EXPECT_EQ(other.slots[1].occupied, 0);
  EXPECT_EQ(other.slots[1].doorOpen, 0);
  EXPECT_STREQ(other.slots[2].cargoName, "Big.Box");
  EXPECT_DOUBLE_EQ(other.slots[2].mass, 150);
  EXPECT_EQ(other.CargoCount(), 2);
  // TestRock comes back with its saved 20 kg, not 20.5, so the sum is 20 + 150.
  EXPECT_DOUBLE_EQ(VesselNamed("Ship2")->GetEmptyMass(), kShipMass + 170);
}

TEST_F(ScenarioLine, ARemovedDefinitionEmptiesItsSlotAndEndsTheLine) {
  WriteDefinition("Box", Definition("TestRock", 100));
  ASSERT_EQ(cargo.StowNamedCargo("Box", 0), kCargoDone);
  ASSERT_EQ(cargo.StowNamedCargo("TestRock", 1), kCargoDone);
  std::vector<std::string> lines = Save(cargo);
  // Both units must stand on one line, or slot 1 would not show that the missing Box ends the
  // reading.
  ASSERT_EQ(lines.size(), 1u);
  tw.RemoveFile("config\\vessels\\UCGO\\Cargos\\Box.cfg");
  CreateNearShip("Ship2", "TestShip", _V(50, 0, 0));
  CargoManager other;
  ASSERT_EQ(other.Init(oapiGetObjectByName("Ship2")), 1);
  for (int s = 0; s < 4; ++s) other.DeclareCargoSlot(s, _V(s, 0, 1.65), _V(0, 0, 0));
  EXPECT_EQ(other.ParseScenarioLine(&lines[0][0]), 1);
  EXPECT_EQ(other.slots[0].occupied, 0);
  EXPECT_EQ(other.slots[1].occupied, 0);  // the rest of the line is not read
  EXPECT_DOUBLE_EQ(VesselNamed("Ship2")->GetEmptyMass(), kShipMass);
}

}  // namespace
}  // namespace cargo_test
