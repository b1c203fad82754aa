// What a Vorkel knows of the crew vessels standing in its airlock box across
// saves and loads: whoever had not been outside the box yet when the scenario
// was saved boards only once she has walked out and in again, however often
// the scenario is saved and loaded, whatever the order of the block's lines,
// however many stand there, and whichever handles the host gives again.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "crew/airlock.h"
#include "crew/exchange_record.h"
#include "sim/objects.h"
#include "vorkel_world.h"

using vorkel_test::VorkelWorld;

namespace {

const VECTOR3 kInBox = {0, 2, 0};     // ship frame, m: inside the box (-3..3, 0..4, -7..7)
const VECTOR3 kOutside = {0, 2, 30};  // well away from it
const double kShipMass = 2000;        // the Vorkel's own empty mass, kg
const double kDefaultMember = 75;     // kg: a crew vessel made without an exchange record
const char kAnn[] = "UMMUCREW Capt-Ann_Lee-34-70-62";

bool IsMemoryLine(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  return line.compare(start, 8, "UMMUSCAN") == 0 || line.compare(start, 8, "UMMULEFT") == 0;
}

// `text` without the ship's memory lines, and with `lines` at the top of
// Miner1's block.
std::string WithMemoryLines(const std::string& text, const std::vector<std::string>& lines) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    if (IsMemoryLine(line)) continue;
    out += line + "\n";
    if (line == "Miner1:Vorkel") {
      for (const std::string& l : lines) out += "  " + l + "\n";
    }
  }
  return out;
}

std::vector<std::string> Walkers(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("UMmu_W" + std::to_string(i));
  return names;
}

class ArrivalsMemory : public ::testing::Test {
 protected:
  // A fresh world, as a simulator starts one to load a scenario.
  void Fresh(bool reuseHandles = false) {
    w.reset();
    sim::WorldConfig config;
    config.reuseHandles = reuseHandles;
    w = std::make_unique<VorkelWorld>(config);
    w->tw.world().SetHudOn(false);
  }
  sim::World& world() { return w->tw.world(); }
  // Loads `text` into a fresh world.
  void Load(const std::string& text, bool reuseHandles = false) {
    Fresh(reuseHandles);
    w->tw.WriteFile("Scenarios/Start.scn", text);
    std::string error;
    ASSERT_TRUE(world().LoadScenario(w->tw.Path("Scenarios/Start.scn"), error)) << error;
  }
  // The scenario as a save writes it now.
  std::string Save() {
    std::string error;
    EXPECT_TRUE(world().SaveScenario(w->tw.Path("Scenarios/Saved.scn"), error)) << error;
    return w->tw.ReadFile("Scenarios/Saved.scn");
  }
  void Create(const std::string& name, VECTOR3 local) {
    std::string error;
    ASSERT_NE(world().CreateVesselAt(name, "UMmu", *world().FindVessel("Miner1"), local, &error),
              nullptr)
        << error;
  }
  void Place(const std::string& name, VECTOR3 local) {
    sim::Vessel* v = world().FindVessel(name);
    ASSERT_NE(v, nullptr) << name;
    world().PlaceVessel(*v, *world().FindVessel("Miner1"), local);
  }
  // Long enough for several arrivals scans (one every quarter second).
  void Run(double seconds) { w->Run(static_cast<int>(seconds * 10 + 0.5), 0.1); }
  double ShipMass() { return world().FindVessel("Miner1")->emptyMass; }
  bool Exists(const std::string& name) { return world().FindVessel(name) != nullptr; }

  // Miner1 without crew and the crew vessels `names` standing in its box,
  // as the host saves them, with `memoryLines` as the ship's memory lines.
  std::string CrowdScenario(const std::vector<std::string>& names,
                            const std::vector<std::string>& memoryLines) {
    Fresh();
    EXPECT_NE(w->LoadMiner({}), nullptr);
    for (const std::string& name : names) Create(name, kInBox);
    return WithMemoryLines(Save(), memoryLines);
  }

  // Nobody of `names` boards while they stand there; once all have walked
  // out, the first who walks back in does.
  void ExpectNobodyBoardsUntilWalkedOut(const std::vector<std::string>& names,
                                        const std::string& label) {
    Run(3);
    EXPECT_EQ(ShipMass(), kShipMass) << label;
    for (const std::string& name : names) EXPECT_TRUE(Exists(name)) << label << " " << name;
    for (const std::string& name : names) Place(name, kOutside);
    Run(0.5);
    Place(names[0], kInBox);
    Run(0.5);
    EXPECT_FALSE(Exists(names[0])) << label;
    EXPECT_EQ(ShipMass(), kShipMass + kDefaultMember) << label;
  }

  std::unique_ptr<VorkelWorld> w;
};

// A member stands in the box, not yet outside, when the scenario is saved.
// Loaded directly, or saved again right after the load (before the first
// step) and loaded from that file, the ship does not take her back until
// she has walked out: whatever order the block holds its lines in, and also
// from a block written elsewhere, without any memory lines.
TEST_F(ArrivalsMemory, WhoHadNotBeenOutsideStaysSoThroughEverySaveAndLoad) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
  } cases[] = {
      {"phase, then leaver", {"UMMUSCAN 0.1", "UMMULEFT UMmu_Kim"}},
      {"leaver, then phase", {"UMMULEFT UMmu_Kim", "UMMUSCAN 0.1"}},
      {"no memory lines", {}},
  };
  for (const Case& c : cases) {
    const std::string start = CrowdScenario({"UMmu_Kim"}, c.lines);
    for (bool saveRightAfterLoad : {false, true}) {
      std::string label = std::string(c.label) + (saveRightAfterLoad ? ", saved again" : "");
      Load(start);
      if (saveRightAfterLoad) Load(Save());
      ExpectNobodyBoardsUntilWalkedOut({"UMmu_Kim"}, label);
    }
  }
}

// More crew vessels stand in the box at the load than the ship remembers one
// by one: none of them boards without walking out, and once they have, the
// ship takes them again as usual.
TEST_F(ArrivalsMemory, ACrowdLargerThanTheMemoryBoardsNobodyWhoHasNotWalkedOut) {
  const std::vector<std::string> crowd = Walkers(kRecentLeavers + 8);
  std::vector<std::string> shipLines = {"UMMUSCAN 0.1"};
  for (const std::string& name : crowd) shipLines.push_back("UMMULEFT " + name);
  struct Case {
    const char* label;
    std::vector<std::string> lines;
  } cases[] = {
      {"every one named", shipLines},
      {"no memory lines", {}},
  };
  for (const Case& c : cases) {
    const std::string start = CrowdScenario(crowd, c.lines);
    for (bool saveRightAfterLoad : {false, true}) {
      std::string label = std::string(c.label) + (saveRightAfterLoad ? ", saved again" : "");
      Load(start);
      if (saveRightAfterLoad) Load(Save());
      ExpectNobodyBoardsUntilWalkedOut(crowd, label);
    }
  }
}

// Forty stand in the box at the load, fewer than the ship remembers: one of
// them walks out and back in and boards, while the others still stand there.
TEST_F(ArrivalsMemory, AMemberWalksInThroughACrowdOfForty) {
  const std::vector<std::string> crowd = Walkers(40);
  Load(CrowdScenario(crowd, {}));
  Run(1);
  EXPECT_EQ(ShipMass(), kShipMass);
  Place(crowd[7], kOutside);
  Run(0.5);
  Place(crowd[7], kInBox);
  Run(0.5);
  EXPECT_FALSE(Exists(crowd[7]));
  EXPECT_EQ(ShipMass(), kShipMass + kDefaultMember);
  for (size_t i = 0; i < crowd.size(); ++i) {
    if (i == 7) continue;
    EXPECT_TRUE(Exists(crowd[i])) << crowd[i];
  }
}

// The crowd is saved in the middle of a run, when the ship has looked at it
// for some steps already: the file still holds every one of them.
TEST_F(ArrivalsMemory, ACrowdSavedLaterIsStillHeld) {
  const std::vector<std::string> crowd = Walkers(kRecentLeavers + 8);
  Load(CrowdScenario(crowd, {}));
  Run(1);
  Load(Save());
  ExpectNobodyBoardsUntilWalkedOut(crowd, "saved after 1 s");
}

// The host gives the handle of a deleted crew vessel, one the ship had sent
// out and not yet seen outside, to the next crew vessel made. The new one
// never left this ship: she boards as soon as she stands in the box, also
// when the scenario is saved and loaded before the ship's next look.
TEST_F(ArrivalsMemory, AHandleGivenAgainNamesNobodyWhoLeft) {
  for (bool reload : {false, true}) {
    const char* label = reload ? "saved and loaded" : "same run";
    Fresh(true);
    ASSERT_NE(w->LoadMiner({kAnn}), nullptr);
    Run(0.5);
    Vorkel* v = VorkelWorld::Find("Miner1");
    vorkel_test::KeyState keys;
    ASSERT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
    Run(0.5);  // she stands in the box, remembered as not yet outside
    OBJHANDLE ann = oapiGetObjectByName("UMmu_Capt-Ann_Lee");
    ASSERT_NE(ann, nullptr);
    ASSERT_TRUE(world().DeleteVessel("UMmu_Capt-Ann_Lee"));
    world().Step(0.1);  // the deletion is carried out at the end of the step
    ASSERT_FALSE(Exists("UMmu_Capt-Ann_Lee"));
    Create("UMmu_Bo", kInBox);
    ASSERT_EQ(oapiGetObjectByName("UMmu_Bo"), ann) << "the host gave the handle again";
    if (reload) Load(Save(), true);
    Run(1);
    EXPECT_FALSE(Exists("UMmu_Bo")) << label;
    EXPECT_EQ(ShipMass(), kShipMass + kDefaultMember) << label;
  }
}

// A member walks in and comes aboard; in the next step she goes out on EVA
// again, and the host gives her new crew vessel the handle of the one just
// taken, which the ship still counts as taken in this step. The new one is
// a leaver all the same: she boards only after walking out.
TEST_F(ArrivalsMemory, AHandleGivenAgainToALeaverKeepsHerALeaver) {
  Fresh(true);
  ASSERT_NE(w->LoadMiner({}), nullptr);
  Create("UMmu_Kim", kOutside);
  Run(0.5);
  OBJHANDLE first = oapiGetObjectByName("UMmu_Kim");
  Place("UMmu_Kim", kInBox);
  for (int i = 0; i < 20 && Exists("UMmu_Kim"); ++i) world().Step(0.1);
  ASSERT_FALSE(Exists("UMmu_Kim"));
  ASSERT_EQ(ShipMass(), kShipMass + kDefaultMember);
  Vorkel* v = VorkelWorld::Find("Miner1");
  vorkel_test::KeyState keys;
  ASSERT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
  ASSERT_EQ(oapiGetObjectByName("UMmu_Kim"), first) << "the host gave the handle again";
  ExpectNobodyBoardsUntilWalkedOut({"UMmu_Kim"}, "out again");
}

// Miner2 stands ahead of Miner1, their boxes overlapping. Ann Lee goes out
// of Miner1 and, not yet seen outside its box, walks into the overlap: the
// other ship takes her and sends her out again there, and the host gives her
// new crew vessel the old one's handle as well as her name. She never left
// Miner1 in that vessel: Miner1, its seat free, takes her as it would anyone
// walking in.
TEST_F(ArrivalsMemory, AMemberSentOutByAnotherShipUnderTheSameHandleBoards) {
  Fresh(true);
  ASSERT_NE(w->LoadMiner({kAnn}), nullptr);
  const VECTOR3 kOverlap = {0, 2, 5};  // Miner1's frame: inside both boxes
  std::string error;
  ASSERT_NE(world().CreateVesselAt("Miner2", "Vorkel", *world().FindVessel("Miner1"), _V(0, 0, 10),
                                   &error),
            nullptr)
      << error;
  Run(0.5);
  vorkel_test::KeyState keys;
  ASSERT_EQ(VorkelWorld::Find("Miner1")->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
  OBJHANDLE first = oapiGetObjectByName("UMmu_Capt-Ann_Lee");
  ASSERT_NE(first, nullptr);
  Place("UMmu_Capt-Ann_Lee", kOverlap);
  for (int i = 0; i < 20 && Exists("UMmu_Capt-Ann_Lee"); ++i) world().Step(0.1);
  ASSERT_FALSE(Exists("UMmu_Capt-Ann_Lee"));
  ASSERT_EQ(world().FindVessel("Miner2")->emptyMass, kShipMass + 62) << "Miner2 took her";
  ASSERT_EQ(VorkelWorld::Find("Miner2")->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
  ASSERT_EQ(oapiGetObjectByName("UMmu_Capt-Ann_Lee"), first) << "the host gave the handle again";
  Place("UMmu_Capt-Ann_Lee", kOverlap);
  Run(1);
  EXPECT_FALSE(Exists("UMmu_Capt-Ann_Lee"));
  EXPECT_EQ(ShipMass(), kShipMass + 62);
  EXPECT_EQ(world().FindVessel("Miner2")->emptyMass, kShipMass);
}

// A block names the emptied hand-over its ship still has to delete, and the
// transfer file holds another hand-over's record (Bo Kim's, left by another
// run). Loaded, or saved again right after the load (before the ship's first
// step) and loaded from that file, the ship deletes the emptied one at once:
// it carries nobody, whatever the file holds. The file is left as it is.
TEST_F(ArrivalsMemory, AnEmptiedHandOverNamedByTheBlockGoesWhateverTheFileHolds) {
  Fresh();
  ASSERT_NE(w->LoadMiner({kAnn}), nullptr);
  Create("UMmuTMiner1", kOutside);  // no record in the file: it carries nobody
  const std::string start = WithMemoryLines(Save(), {"UMMUSCAN 0.1", "UMMUEMPTIED UMmuTMiner1"});
  for (bool saveRightAfterLoad : {false, true}) {
    const char* label = saveRightAfterLoad ? "saved again right after the load" : "loaded";
    Load(start);
    if (saveRightAfterLoad) {
      const std::string again = Save();
      EXPECT_NE(again.find("UMMUEMPTIED UMmuTMiner1"), std::string::npos) << again;
      Load(again);  // a world of its own, as a restart
    }
    ASSERT_TRUE(WriteTransferFile(MemberExchangeRecord("Tech-Bo Kim", "", 41, 72, 100, 81, 0)));
    const std::string stale = w->tw.ReadFile("config/UMmutmpT.cfg");
    ASSERT_TRUE(Exists("UMmuTMiner1")) << label;
    Run(0.5);
    EXPECT_FALSE(Exists("UMmuTMiner1")) << label;
    EXPECT_EQ(ShipMass(), kShipMass + 62) << label;
    EXPECT_EQ(w->tw.ReadFile("config/UMmutmpT.cfg"), stale) << label;
  }
}

// Two ships stand one on the other, their boxes the same, loaded from a
// block without memory lines. Before the first step Ann Lee goes out of
// Miner1 and stands in both boxes: she was not standing there at the load,
// so Miner2, with its seat free, takes her at once, as it would have without
// the load; Miner1, which sent her out, does not.
TEST_F(ArrivalsMemory, AMemberSentOutBeforeTheFirstStepWasNotThereAtTheLoad) {
  Fresh();
  ASSERT_NE(w->LoadMiner({kAnn}), nullptr);
  std::string error;
  ASSERT_NE(world().CreateVesselAt("Miner2", "Vorkel", *world().FindVessel("Miner1"), _V(0, 0, 0),
                                   &error),
            nullptr)
      << error;
  Load(WithMemoryLines(Save(), {}));
  Vorkel* v = VorkelWorld::Find("Miner1");
  vorkel_test::KeyState keys;
  ASSERT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_E, true, keys.bytes), 1);
  ASSERT_TRUE(Exists("UMmu_Capt-Ann_Lee"));
  Run(1);
  EXPECT_FALSE(Exists("UMmu_Capt-Ann_Lee"));
  EXPECT_EQ(world().FindVessel("Miner2")->emptyMass, kShipMass + 62);
  EXPECT_EQ(ShipMass(), kShipMass);
}

}  // namespace
