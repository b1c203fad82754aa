// The vessel's scenario block: its four keys read and written, in the block order.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include "sim/objects.h"
#include "vorkel_world.h"

using vorkel_test::VorkelWorld;

namespace {

// The last four lines of a saved block, which must be the vessel's own keys.
std::vector<std::string> LastFour(const std::vector<std::string>& block) {
  if (block.size() < 4) return {};
  return std::vector<std::string>(block.end() - 4, block.end());
}

// The key and the number of a saved line.
struct KeyValue {
  std::string key;
  double value;
};

KeyValue Split(const std::string& line) {
  size_t space = line.find(' ');
  KeyValue kv{line.substr(0, space), 0};
  if (space != std::string::npos) kv.value = std::strtod(line.c_str() + space, nullptr);
  return kv;
}

}  // namespace

TEST(ScenarioState, SetUpDefaultsWhenTheBlockHasNoKeys) {
  VorkelWorld w;
  Vorkel* v = w.LoadMiner();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->oreLevel, 0);
  EXPECT_EQ(v->refillRate, 0.5);
  EXPECT_EQ(v->autospawn, 0);
  EXPECT_EQ(v->spawnTime, 300);
  EXPECT_EQ(v->selectedSlot, -1);
  EXPECT_EQ(v->selectedMember, 0);
  EXPECT_EQ(v->offsetIndex, 0);
  EXPECT_EQ(v->releaseTime, 0);
  EXPECT_EQ(v->stepTime, 0);
  EXPECT_EQ(v->nextSpawnTime, 0);
}

TEST(ScenarioState, KeysAreReadIgnoringCaseOverTheirOwnLength) {
  const struct {
    const char* line;
    double ore;
    int autospawn;
    int spawnTime;
    double refill;
  } cases[] = {
      {"OreTankLevel 42.5", 42.5, 0, 300, 0.5},
      {"oretanklevel 42.5", 42.5, 0, 300, 0.5},
      {"ORETANKLEVEL\t17", 17, 0, 300, 0.5},
      {"OreTankLevelX 3", 0, 0, 300, 0.5},  // the key by prefix, but no number after it
      {"OreTankLevel3", 3, 0, 300, 0.5},
      {"OreTankLevel", 0, 0, 300, 0.5},
      {"OreTankLevel nan", 0, 0, 300, 0.5},
      {"OreTankLevel -inf", 0, 0, 300, 0.5},
      {"OreTankLevel 1e999", 0, 0, 300, 0.5},
      {"Autospawn 1", 0, 1, 300, 0.5},
      {"AUTOSPAWN 2", 0, 2, 300, 0.5},
      {"Autospawn 0", 0, 0, 300, 0.5},
      {"Autospawn 257", 0, 1, 300, 0.5},  // the low 8 bits
      {"Autospawn -1", 0, 255, 300, 0.5},
      {"Autospawn x", 0, 0, 300, 0.5},
      {"spawntime 120.000", 0, 0, 120, 0.5},
      {"SpawnTime 2147483647", 0, 0, 2147483647, 0.5},
      {"SpawnTime 99999999999", 0, 0, INT32_MAX, 0.5},
      {"SpawnTime -99999999999", 0, 0, INT32_MIN, 0.5},
      {"SpawnTime", 0, 0, 300, 0.5},
      {"refillrate 0.25", 0, 0, 300, 0.25},
      {"RefillRate inf", 0, 0, 300, 0.5},
      {"RefillRate -2", 0, 0, 300, -2},
      {"Refill 3", 0, 0, 300, 0.5},  // shorter than the key
  };
  for (const auto& c : cases) {
    VorkelWorld w;
    Vorkel* v = w.LoadMiner({c.line});
    ASSERT_NE(v, nullptr) << c.line;
    EXPECT_EQ(v->oreLevel, c.ore) << c.line;
    EXPECT_EQ(v->autospawn, c.autospawn) << c.line;
    EXPECT_EQ(v->spawnTime, c.spawnTime) << c.line;
    EXPECT_EQ(v->refillRate, c.refill) << c.line;
  }
}

TEST(ScenarioState, AKeyWithoutANumberKeepsTheEarlierValue) {
  VorkelWorld w;
  Vorkel* v = w.LoadMiner({"OreTankLevel 30", "OreTankLevel", "OreTankLevel nan", "RefillRate 0.75",
                           "RefillRate inf", "SpawnTime 60", "SpawnTime abc"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->oreLevel, 30);
  EXPECT_EQ(v->refillRate, 0.75);
  EXPECT_EQ(v->spawnTime, 60);
}

TEST(ScenarioState, StandardLinesAroundTheKeysStillReachTheHost) {
  // The key lines sit between the host's lines; the host must still see the
  // heading after them, and the key line itself does not stop the block.
  VorkelWorld w;
  Vorkel* v = w.LoadMiner({"OreTankLevel", "Autospawn 1", "HEADING 90"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->autospawn, 1);
  std::vector<std::string> block = w.SavedBlock();
  bool heading = false;
  for (const std::string& line : block) {
    if (line.rfind("HEADING", 0) == 0) heading = std::strtod(line.c_str() + 7, nullptr) == 90;
  }
  EXPECT_TRUE(heading);
}

TEST(ScenarioState, KeyLinesReachTheHostsParserButManagerLinesDoNot) {
  // Every line that no manager took goes on to the host, the vessel's own key
  // lines included, with or without a number; crew and cargo lines stop at
  // their manager.
  VorkelWorld w;
  const std::vector<std::string> keys = {"OreTankLevel",    "oretanklevel 42.5",
                                         "Autospawn 1",     "SpawnTime 120.000",
                                         "RefillRate 0.25", "Something else"};
  std::vector<std::string> block = keys;
  block.push_back("UMMUCREW Capt-Ann_Lee-34-70-62");
  block.push_back("UCGO @@0,1,1,20,CargoRock,");
  Vorkel* v = w.LoadMiner(block);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->oreLevel, 42.5);
  sim::Vessel* host = w.tw.world().FindVessel("Miner1");
  ASSERT_NE(host, nullptr);
  std::vector<std::string> seen;
  for (const std::string& line : host->parsedLines) {
    if (line.rfind("STATUS", 0) != 0 && line.rfind("POS", 0) != 0 && line.rfind("HEADING", 0) != 0)
      seen.push_back(line);
  }
  EXPECT_EQ(seen, keys);
}

TEST(ScenarioState, BlockOrderIsHostCrewCargoThenTheFourKeys) {
  VorkelWorld w;
  Vorkel* v =
      w.LoadMiner({"OreTankLevel 42.5", "Autospawn 2", "SpawnTime 120.000", "RefillRate 0.25",
                   "UMMUCREW Capt-Ann_Lee-34-70-62", "UCGO @@0,1,1,20,CargoRock,"});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->crew.CrewCount(), 1);
  ASSERT_EQ(v->cargo.SlotContentState(0), 1);
  std::vector<std::string> block = w.SavedBlock();
  int lastHost = -1, firstCrew = -1, lastCrew = -1, firstCargo = -1, lastCargo = -1;
  for (int i = 0; i < static_cast<int>(block.size()); ++i) {
    const std::string& line = block[i];
    if (line.rfind("STATUS", 0) == 0 || line.rfind("POS", 0) == 0 ||
        line.rfind("HEADING", 0) == 0) {
      lastHost = i;
    }
    if (line.rfind("UMMUCREW", 0) == 0) {
      if (firstCrew < 0) firstCrew = i;
      lastCrew = i;
    }
    if (line.rfind("UCGO", 0) == 0) {
      if (firstCargo < 0) firstCargo = i;
      lastCargo = i;
    }
  }
  ASSERT_GE(lastHost, 0);
  ASSERT_GE(firstCrew, 0);
  ASSERT_GE(firstCargo, 0);
  EXPECT_LT(lastHost, firstCrew);
  EXPECT_LT(lastCrew, firstCargo);
  EXPECT_EQ(lastCargo, static_cast<int>(block.size()) - 5);

  std::vector<std::string> keys = LastFour(block);
  ASSERT_EQ(keys.size(), 4u);
  const struct {
    const char* key;
    double value;
  } expected[] = {
      {"OreTankLevel", 42.5}, {"Autospawn", 2}, {"SpawnTime", 120}, {"RefillRate", 0.25}};
  for (int i = 0; i < 4; ++i) {
    KeyValue kv = Split(keys[i]);
    EXPECT_EQ(kv.key, expected[i].key) << keys[i];
    EXPECT_EQ(kv.value, expected[i].value) << keys[i];
  }
  EXPECT_EQ(keys[1], "Autospawn 2");  // an integer line
}

TEST(ScenarioState, LinesTakenByAManagerGoNoFurther) {
  // The cargo manager sees every line first: a line holding a cargo entry is
  // its own, even when it begins like a crew line or one of the vessel's keys.
  VorkelWorld w;
  Vorkel* v = w.LoadMiner({"OreTankLevel 50 UCGO @@0,1,0,0,",
                           "UMMUCREW Capt-Ann_Lee-34-70-62 UCGO @@0,1,1,20,CargoRock,"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->oreLevel, 0);
  EXPECT_EQ(v->crew.CrewCount(), 0);
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
}

TEST(ScenarioState, SavedValuesReadBackRoundedToSinglePrecision) {
  VorkelWorld w;
  Vorkel* v = w.LoadMiner();
  ASSERT_NE(v, nullptr);
  v->oreLevel = 33.333333333333333;
  v->refillRate = 0.1;
  v->autospawn = 1;
  v->spawnTime = 2147483647;
  std::vector<std::string> block = w.SavedBlock();
  std::vector<std::string> keys = LastFour(block);
  ASSERT_EQ(keys.size(), 4u);

  VorkelWorld again;
  Vorkel* back = again.LoadMiner(keys);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->oreLevel, static_cast<double>(33.333333333333333f));
  EXPECT_EQ(back->refillRate, static_cast<double>(0.1f));
  EXPECT_EQ(back->autospawn, 1);
  EXPECT_EQ(back->spawnTime, 2147483647);
}

TEST(ScenarioState, SpawnTimeSurvivesASaveAndReload) {
  // The spawn time is written as a floating-point number and read back by its
  // leading integer digits, so the host's text must begin with all of them.
  for (int32_t spawnTime : {300, 120, 45, 0, -5, 2147483647}) {
    VorkelWorld w;
    Vorkel* v = w.LoadMiner();
    ASSERT_NE(v, nullptr);
    v->spawnTime = spawnTime;
    std::vector<std::string> keys = LastFour(w.SavedBlock());
    ASSERT_EQ(keys.size(), 4u);
    VorkelWorld again;
    Vorkel* back = again.LoadMiner(keys);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->spawnTime, spawnTime) << "saved as \"" << keys[2] << "\"";
  }
}

TEST(ScenarioState, OutOfSingleRangeLevelIsSavedAsTheLargestSingle) {
  VorkelWorld w;
  Vorkel* v = w.LoadMiner({"OreTankLevel 1e300"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->oreLevel, 1e300);
  KeyValue kv = Split(LastFour(w.SavedBlock())[0]);
  EXPECT_EQ(kv.key, "OreTankLevel");
  EXPECT_EQ(kv.value, static_cast<double>(FLT_MAX));
}

TEST(ScenarioState, HugeLevelStaysInsideTheStatusLine) {
  VorkelWorld w;
  w.tw.world().SetHudOn(false);
  Vorkel* v = w.LoadMiner({"OreTankLevel 1e300"});
  ASSERT_NE(v, nullptr);
  w.tw.world().Step(0.1);
  // The status text shows the level from before the step's refill, cut to the line.
  const std::string prefix = "Status: Autospawn disabled. Rock tanks at 1";
  EXPECT_EQ(std::strlen(v->statusLine.text), 255u);
  EXPECT_EQ(std::string(v->statusLine.text).rfind(prefix, 0), 0u);
  EXPECT_EQ(v->oreLevel, 100);  // and the step cut the level to a full tank
}
