// Reading a ship's tank, autospawn, cargo and crew back from its saved block.
#include "app/ship_state.h"

#include <gtest/gtest.h>

#include "app/site_map.h"
#include "support/temp_world.h"

namespace {

// A block as the world hands it out: indented lines, each ending in a line end.
const char kBlock[] =
    "  STATUS Landed Vesta\n"
    "  UMMUCREW Capt-Ann_Lee-34-70-62\n"
    "  UMMUCREW -John_Smith-40-65-80\n"
    "  UCGO @@0,1,1,20,CargoRock,@@1,1,0,0,\n"
    "  OreTankLevel 40\n"
    "  Autospawn 1\n"
    "  SpawnTime 300\n"
    "  RefillRate 0.5\n";

TEST(ShipState, ReadsTankAutospawnCargoAndCrewOfABlock) {
  app::ShipState s = app::ParseShipBlock(app::BlockLines(kBlock));
  ASSERT_TRUE(s.hasTank);
  EXPECT_DOUBLE_EQ(s.tank, 40);
  EXPECT_TRUE(s.hasAutospawn && s.autospawn);
  EXPECT_TRUE(s.hasInterval);
  EXPECT_EQ(s.interval, 300);
  EXPECT_EQ(s.declaredSlots, 2);
  ASSERT_EQ(s.cargo.size(), 1u);
  EXPECT_EQ(s.cargo[0].slot, 0);
  EXPECT_EQ(s.cargo[0].mass, 20);
  EXPECT_EQ(s.cargo[0].name, "CargoRock");
  ASSERT_EQ(s.crew.size(), 2u);
  EXPECT_EQ(app::CrewText(s.crew[0]), "Capt Ann Lee, 62 kg");
  EXPECT_EQ(s.crew[0].age, 34);
  EXPECT_EQ(s.crew[1].role, "");  // a value that begins with "-" has no role code
  EXPECT_EQ(app::CrewText(s.crew[1]), "John Smith, 80 kg");
}

TEST(ShipState, MalformedValuesAreSkipped) {
  app::ShipState s = app::ParseShipBlock({"OreTankLevel", "Autospawn x", "UMMUCREW Capt-Ann",
                                          "UCGO @@0,1,", "OreTankLevelX 5", "Autospawn 2"});
  EXPECT_FALSE(s.hasTank);
  EXPECT_TRUE(s.hasAutospawn);
  EXPECT_FALSE(s.autospawn);  // only 1 switches production on
  EXPECT_TRUE(s.crew.empty());
  EXPECT_EQ(s.declaredSlots, 0);
}

// The ship's own save callback gives what its scenario set: the loop from a
// loaded scenario through the world's block text to the panel's values, with
// no file written on the way.
TEST(ShipState, AShipSavedByTheHostReadsBackAsItsScenarioSetIt) {
  vorkel_test::TempWorld tw;
  tw.CopyFromSampleWorld("config");
  tw.CopyFromSampleWorld("Meshes");
  tw.CopyFromSampleWorld("Modules");
  tw.WriteFile("Scenarios/Panel.scn",
               "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\nBEGIN_FOCUS\n  Ship Miner1\n"
               "END_FOCUS\nBEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n"
               "  HEADING 0\n  UMMUCREW Capt-Ann_Lee-34-70-62\n  OreTankLevel 60\n"
               "  RefillRate 0\n  Autospawn 0\n  SpawnTime 120\nEND\nEND_SHIPS\n");
  std::string error;
  ASSERT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios/Panel.scn"), error)) << error;
  tw.world().Step();
  app::ShipState s;
  ASSERT_TRUE(app::ReadShipState(tw.world(), "Miner1", s));
  EXPECT_FALSE(app::ReadShipState(tw.world(), "Miner2", s));
  EXPECT_DOUBLE_EQ(s.tank, 60);
  EXPECT_FALSE(s.autospawn);
  EXPECT_EQ(s.interval, 120);
  EXPECT_EQ(s.declaredSlots, 1);  // the Vorkel has one cargo slot
  EXPECT_TRUE(s.cargo.empty());
  ASSERT_EQ(s.crew.size(), 1u);
  EXPECT_EQ(app::CrewText(s.crew[0]), "Capt Ann Lee, 62 kg");
  // Read again after a 6 key: the reading is the ship's state of the moment.
  tw.world().QueueKey("6", 0x07, {});
  tw.world().Step();
  ASSERT_TRUE(app::ReadShipState(tw.world(), "Miner1", s));
  EXPECT_DOUBLE_EQ(s.tank, 70);
}

// The airlock box of the Vorkel: x -3 to 3, y 0 to 4, z -7 to 7, every bound
// strict.
TEST(AirlockBox, InsideIsStrictOnEveryBound) {
  app::AirlockBox box;
  box.known = true;
  box.xMin = -3, box.xMax = 3, box.yMin = 0, box.yMax = 4, box.zMin = -7, box.zMax = 7;
  const struct {
    VECTOR3 p;
    bool inside;
  } cases[] = {
      {{0, 2, 0}, true},         {{0, 0, 0}, false}, {{3, 2, 0}, false}, {{-3, 2, 0}, false},
      {{2.9, 2, 6.9}, true},     {{0, 4, 0}, false}, {{0, 2, 7}, false}, {{0, 2, -7}, false},
      {{1.7, 1.2, -0.2}, true},  // where a member going out on EVA stands
      {{3.7, 1.2, -0.2}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::InsideAirlockBox(box, c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
  box.known = false;
  EXPECT_FALSE(app::InsideAirlockBox(box, {0, 2, 0}));
}

}  // namespace
