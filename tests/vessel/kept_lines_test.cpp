// Crew and cargo lines that no manager took: kept as read and written back
// where their managers' lines stand, so that a load and a save lose nothing.
#include "vessel/kept_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/objects.h"
#include "vorkel_world.h"

using vorkel_test::VorkelWorld;

namespace {

const char kCargoProbe[] = "Meshes/UniversalCars/bin/ConfigDarkScreen.msh";
const char kCrewModule[] = "Modules/UMmu.dll";

// The lines after the host's three standard lines of a landed block.
// The block after the host's lines, without the arrivals scan's phase and
// leaver lines, which are the scan's and not what these tests are about.
std::vector<std::string> AfterHostLines(const std::vector<std::string>& block) {
  if (block.size() < 3) return {};
  EXPECT_EQ(block[0].rfind("STATUS ", 0), 0u) << block[0];
  EXPECT_EQ(block[1].rfind("POS ", 0), 0u) << block[1];
  EXPECT_EQ(block[2].rfind("HEADING ", 0), 0u) << block[2];
  std::vector<std::string> rest;
  for (size_t i = 3; i < block.size(); ++i)
    if (block[i].rfind("UMMUSCAN ", 0) != 0 && block[i].rfind("UMMULEFT ", 0) != 0)
      rest.push_back(block[i]);
  return rest;
}

// The vessel's own four keys at their set-up values, as the host writes them.
const std::vector<std::string> kDefaultKeys = {"OreTankLevel 0", "Autospawn 0", "SpawnTime 300",
                                               "RefillRate 0.5"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A world with the sample world's files, less the named add-on files.
struct World {
  explicit World(std::initializer_list<const char*> removed) {
    for (const char* file : removed) w.tw.RemoveFile(file);
    w.tw.world().SetHudOn(false);
  }
  // Loads a block and returns what one save writes after the host's lines.
  std::vector<std::string> LoadAndSave(const std::vector<std::string>& lines) {
    v = w.LoadMiner(lines);
    EXPECT_NE(v, nullptr);
    return v ? AfterHostLines(w.SavedBlock()) : std::vector<std::string>{};
  }
  VorkelWorld w;
  Vorkel* v = nullptr;
};

// The block of the tests: the crew and cargo lines in the forms a user may
// have written them, between the host's lines and the keys.
const std::vector<std::string> kCrewLines = {"ummucrew  Capt-Ann_Lee-34-70-62",
                                             "UMMUCREW\tTech-Bob-40-65-80"};
const std::vector<std::string> kCargoLines = {"UCGO @@0,1,1,20,CargoRock,", "x UCGO @@1,0,0,0,"};

std::vector<std::string> Mixed() {
  return {kCargoLines[0], kCrewLines[0], "OreTankLevel 0", kCrewLines[1], kCargoLines[1]};
}

}  // namespace

TEST(KeptLines, WithoutEitherAddOnTheBlockSavesItsCrewAndCargoLinesAsRead) {
  World world({kCrewModule, kCargoProbe});
  std::vector<std::string> saved = world.LoadAndSave(Mixed());
  EXPECT_EQ(world.v->crew.CrewCount(), 0);
  EXPECT_EQ(world.v->cargo.CargoCount(), 0);
  EXPECT_EQ(saved, Join(Join(kCrewLines, kCargoLines), kDefaultKeys));
}

TEST(KeptLines, WithOneAddOnMissingItsLinesStandWhereItsManagerWritesThem) {
  {
    // Crew add-on missing: the cargo manager restores and writes its unit.
    World world({kCrewModule});
    std::vector<std::string> saved = world.LoadAndSave(Mixed());
    EXPECT_EQ(world.v->cargo.CargoCount(), 1);
    EXPECT_EQ(saved, Join(Join(kCrewLines, {"UCGO @@0,1,1,20,CargoRock,"}), kDefaultKeys));
  }
  {
    // Cargo add-on missing: the one seat takes Ann Lee; Bob, beyond the seat,
    // was read and refused by a working manager, and is not written back.
    World world({kCargoProbe});
    std::vector<std::string> saved = world.LoadAndSave(Mixed());
    EXPECT_EQ(world.v->crew.CrewCount(), 1);
    EXPECT_EQ(saved, Join({"UMMUCREW Capt-Ann_Lee-34-70-62"}, Join(kCargoLines, kDefaultKeys)));
  }
}

TEST(KeptLines, LoadAndSaveTwiceIsStableAndTheAddOnsTakeTheLinesBack) {
  World first({kCrewModule, kCargoProbe});
  std::vector<std::string> saved = first.LoadAndSave(Mixed());
  const std::string text = first.w.tw.ReadFile("Scenarios/Saved.scn");
  ASSERT_FALSE(text.empty());

  World second({kCrewModule, kCargoProbe});
  second.w.tw.WriteFile("Scenarios/Saved.scn", text);
  std::string error;
  ASSERT_TRUE(second.w.tw.world().LoadScenario(second.w.tw.Path("Scenarios/Saved.scn"), error))
      << error;
  EXPECT_EQ(AfterHostLines(second.w.SavedBlock()), saved);

  // With both add-ons back, the members and the units return: the first
  // crew line takes the one seat, and slot 0 holds the 20 kg unit.
  World back({});
  back.w.tw.WriteFile("Scenarios/Saved.scn", text);
  ASSERT_TRUE(back.w.tw.world().LoadScenario(back.w.tw.Path("Scenarios/Saved.scn"), error))
      << error;
  Vorkel* v = VorkelWorld::Find("Miner1");
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->crew.CrewCount(), 1);
  EXPECT_STREQ(v->crew.roster[0].name, "Ann Lee");
  EXPECT_STREQ(v->crew.roster[0].roleCode, "Capt");
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
  EXPECT_STREQ(v->cargo.slots[0].cargoName, "CargoRock");
  EXPECT_EQ(back.w.tw.world().FindVessel("Miner1")->emptyMass, 2000 + 62 + 20);
  // Bob is beyond the seat of a working manager now: refused and not kept.
  std::vector<std::string> again = AfterHostLines(back.w.SavedBlock());
  EXPECT_EQ(again,
            Join({"UMMUCREW Capt-Ann_Lee-34-70-62", "UCGO @@0,1,1,20,CargoRock,"}, kDefaultKeys));
}

TEST(KeptLines, CrewLinesThatAWorkingManagerRefusesAreDropped) {
  // Malformed lines (age 0, no name, no numbers) and a line beyond the one
  // seat: the manager read them all, so none is written back; nor are the
  // vessel's own keys or the host's lines kept.
  World world({});
  std::vector<std::string> saved = world.LoadAndSave(
      {"UMMUCREW Capt-Old-0-70-62", "UMMUCREW Tech--40-65-80", "UMMUCREW -Ann_Lee-34-70-62",
       "UMMUCREW", "UMMUCREW Doc-Eve-30-60-55", "Something else", "OreTankLevel 0"});
  EXPECT_EQ(world.v->crew.CrewCount(), 1);
  EXPECT_EQ(saved, Join({"UMMUCREW -Ann_Lee-34-70-62", "UCGO @@0,1,0,0,"}, kDefaultKeys));
}

// One seat and two crew lines: the second is refused. Once the member aboard
// has gone out on EVA and walked away, a save and a load bring nobody aboard:
// the refused line must not come back as a member who never was aboard.
TEST(KeptLines, ARefusedCrewLineDoesNotComeAboardAfterTheSeatIsFree) {
  World world({});
  ASSERT_NE(world.LoadAndSave(kCrewLines).size(), 0u);
  Vorkel* v = world.v;
  sim::World& sim = world.w.tw.world();
  ASSERT_EQ(v->crew.CrewCount(), 1);
  vorkel_test::KeyState keys;
  EXPECT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
  sim::Vessel* ann = sim.FindVessel("UMmu_Capt-Ann_Lee");
  ASSERT_NE(ann, nullptr);
  sim.PlaceVessel(*ann, *sim.FindVessel("Miner1"), _V(0, 0, 200));
  world.w.Run(10, 0.1);
  EXPECT_EQ(sim.FindVessel("Miner1")->emptyMass, 2000);

  world.w.SavedBlock();
  const std::string text = world.w.tw.ReadFile("Scenarios/Saved.scn");

  World loaded({});
  loaded.w.tw.WriteFile("Scenarios/Saved.scn", text);
  std::string error;
  sim::World& again = loaded.w.tw.world();
  ASSERT_TRUE(again.LoadScenario(loaded.w.tw.Path("Scenarios/Saved.scn"), error)) << error;
  v = VorkelWorld::Find("Miner1");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->crew.CrewCount(), 0);
  EXPECT_EQ(again.FindVessel("Miner1")->emptyMass, 2000);
  EXPECT_NE(again.FindVessel("UMmu_Capt-Ann_Lee"), nullptr);  // still out there, once
  // E finds nobody aboard to send out.
  EXPECT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
  EXPECT_STREQ(v->crewLine.text, "Error, no one on board, unable to EVA");
}

TEST(KeptLines, ALineThatDoesNotFitIsLostWholeAndTheSaveSaysSo) {
  // A line longer than the room left is not cut: it is counted, the lines
  // after it that fit are still kept, and the save notes the loss in a
  // comment line, which a reader passes over.
  World world({kCrewModule});
  const std::string huge = "UMMUCREW " + std::string(KeptLines::kTextSize, 'x');
  std::vector<std::string> saved = world.LoadAndSave({kCrewLines[0], huge, kCrewLines[1]});
  EXPECT_EQ(world.v->keptCrewLines.Lost(), 1);
  ASSERT_EQ(saved.size(), 3u + 1u + 4u);
  EXPECT_EQ(saved[0], kCrewLines[0]);
  EXPECT_EQ(saved[1], kCrewLines[1]);
  EXPECT_EQ(saved[2].rfind("; 1 crew line", 0), 0u) << saved[2];
  EXPECT_EQ(saved[3], "UCGO @@0,1,0,0,");  // the cargo manager's line of its empty slot
}

TEST(KeptLinesBuffer, KeepsWholeLinesUpToItsSizeAndNeverCutsOne) {
  KeptLines kept;
  kept.Clear();
  // Lines of 99 characters plus terminator: the room holds 81 of them and
  // 92 bytes are left, too few for the 82nd.
  const std::string line(99, 'a');
  int stored = 0;
  while (kept.Keep(line.c_str())) ++stored;
  EXPECT_EQ(stored, KeptLines::kTextSize / 100);
  EXPECT_EQ(kept.Lost(), 1);
  const int left = KeptLines::kTextSize - stored * 100;
  // A line of exactly the room left less its terminator still fits; the
  // next empty line does not.
  EXPECT_TRUE(kept.Keep(std::string(left - 1, 'b').c_str()));
  EXPECT_FALSE(kept.Keep(""));
  EXPECT_EQ(kept.Count(), stored + 1);
  EXPECT_EQ(kept.Lost(), 2);
  EXPECT_EQ(std::string(kept.Line(0)), line);
  EXPECT_EQ(std::string(kept.Line(stored)), std::string(left - 1, 'b'));
  EXPECT_EQ(kept.Line(stored + 1), nullptr);
  EXPECT_EQ(kept.Line(-1), nullptr);
  kept.Clear();
  EXPECT_EQ(kept.Count(), 0);
  EXPECT_EQ(kept.Lost(), 0);
  EXPECT_TRUE(kept.Keep(line.c_str()));
}
