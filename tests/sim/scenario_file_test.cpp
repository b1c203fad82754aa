// Scenario files: write then read gives the same world; malformed files are
// refused with the file and line named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "sim_fixture.h"
#include "support/vector_checks.h"

namespace {

using sim_test::Iface;
using sim_test::LandedStatus;
using sim_test::Make;

// The block of `ship` in a scenario text, leading blanks removed.
std::vector<std::string> Block(const std::string& text, const std::string& header) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    size_t b = line.find_first_not_of(" \t");
    line = b == std::string::npos ? "" : line.substr(b);
    if (!inside) {
      inside = (line == header);
      continue;
    }
    if (line == "END") break;
    lines.push_back(line);
  }
  return lines;
}

// A generic vessel that also writes one single-precision number, so the
// writer's number text can be checked on reading.
class Scenario : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }
  vorkel_test::TempWorld tw;
};

TEST_F(Scenario, SaveThenLoadGivesTheSameVesselsAndLines) {
  sim::World& w = tw.world();
  OBJHANDLE a = Make("Alpha", "Box", LandedStatus(12.5, -3.25, 45));
  OBJHANDLE b = Make("Beta", "Box",
                     sim_test::FreeStatus({1000.25, 270000, -33}, {1, -2, 0.5}, {0.5, -0.25, 1}));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(w.Dock(*w.FindVessel("Alpha"), 0, *w.FindVessel("Beta"), 0));
  oapiSetFocusObject(b);
  std::string error;
  ASSERT_TRUE(w.SaveScenario("first.scn", error)) << error;
  std::string first = tw.ReadFile("first.scn");
  EXPECT_EQ(Block(first, "Alpha:Box"),
            (std::vector<std::string>{"STATUS Landed Vesta", "POS 12.5 -3.25", "HEADING 45",
                                      "DOCKINFO 0:0,Beta"}));
  std::vector<std::string> beta = Block(first, "Beta:Box");
  ASSERT_GE(beta.size(), 3u);
  EXPECT_EQ(beta[0], "STATUS Orbiting Vesta");
  EXPECT_EQ(beta[1], "RPOS 1000.25 270000 -33");
  EXPECT_EQ(beta[2], "RVEL 1 -2 0.5");

  vorkel_test::TempWorld other;
  other.WriteFile("first.scn", first);
  sim_test::WriteBoxClass(other);
  ASSERT_TRUE(other.world().LoadScenario("first.scn", error)) << error;
  std::vector<sim::Vessel*> vs = other.world().Vessels();
  ASSERT_EQ(vs.size(), 2u);
  EXPECT_EQ(vs[0]->name, "Alpha");
  EXPECT_EQ(vs[1]->name, "Beta");
  EXPECT_TRUE(vs[0]->landed);
  EXPECT_FALSE(vs[1]->landed);
  EXPECT_EQ(vs[0]->docks[0]->docked, vs[1]);
  EXPECT_EQ(other.world().Focus(), vs[1]);
  ASSERT_TRUE(other.world().SaveScenario("second.scn", error)) << error;
  EXPECT_EQ(other.ReadFile("second.scn"), first);
}

// A vessel object of the test that writes its numbers with
// oapiWriteScenario_float after the standard lines.
struct FloatWriter : VESSEL2 {
  FloatWriter(OBJHANDLE h, std::vector<double> v) : VESSEL2(h, 1), values(std::move(v)) {}
  void clbkSaveState(FILEHANDLE scn) override {
    VESSEL2::clbkSaveState(scn);
    for (double v : values) oapiWriteScenario_float(scn, "F", v);
    oapiWriteScenario_int(scn, "I", -42);
    oapiWriteScenario_string(scn, "S", "two words\nEND");
  }
  std::vector<double> values;
};

const double kWhole[] = {10000, 20000, 100000, 1000000, 2147483647, -30000};

TEST_F(Scenario, WrittenNumbersReadBackExactly) {
  OBJHANDLE h = Make("Alpha", "Box", LandedStatus(0, 0, 0));
  const float singles[] = {120.0f, 0.5f, 42.5f, 0.1f, 37.3f, 1e-7f, 3.4028235e38f, -2.75f, 0.0f};
  std::vector<double> values(std::begin(singles), std::end(singles));
  values.push_back(0.1);  // a double that is no single-precision value
  for (double w : kWhole) values.push_back(w);
  sim::Vessel* rec = tw.world().FindVessel("Alpha");
  delete rec->iface;
  rec->iface = new FloatWriter(h, values);
  std::string error;
  ASSERT_TRUE(tw.world().SaveScenario("a.scn", error)) << error;
  std::vector<std::string> block = Block(tw.ReadFile("a.scn"), "Alpha:Box");
  std::vector<std::string> numbers;
  for (const std::string& line : block)
    if (line.rfind("F ", 0) == 0) numbers.push_back(line.substr(2));
  ASSERT_EQ(numbers.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(std::strtod(numbers[i].c_str(), nullptr), values[i]) << numbers[i];
    if (i < std::size(singles)) {
      EXPECT_EQ(static_cast<float>(std::strtod(numbers[i].c_str(), nullptr)), singles[i]);
    }
  }
  EXPECT_EQ(numbers[0], "120");
  EXPECT_EQ(numbers[1], "0.5");
  EXPECT_EQ(numbers[2], "42.5");
  // Whole numbers keep all their digits, for readers that take only the
  // leading integer of the text.
  for (size_t i = 0; i < std::size(kWhole); ++i) {
    const std::string& text = numbers[std::size(singles) + 1 + i];
    EXPECT_EQ(std::strtol(text.c_str(), nullptr, 10), static_cast<long>(kWhole[i])) << text;
  }
  EXPECT_EQ(block[block.size() - 2], "I -42");
  // A line break in a text cannot end the block early.
  EXPECT_EQ(block.back(), "S two words END");
}

// Every unreadable scenario is refused with the file and the line.
TEST_F(Scenario, MalformedScenariosNameFileAndLine) {
  const std::string ships = "BEGIN_SHIPS\nA:Box\n  STATUS Landed Vesta\nEND\nEND_SHIPS\n";
  const struct {
    const char* what;
    std::string text;
    std::string error;  // expected start of the message
  } cases[] = {
      {"unknown section", "; c\nBEGIN_STUFF\nEND_STUFF\n", "bad.scn:2: unknown section"},
      {"stray line", "BEGIN_DESC\nx\nEND_DESC\nhello\n", "bad.scn:4: unknown section"},
      {"unclosed section", "BEGIN_BODY\n  Radius 5\n", "bad.scn:1: section without END_BODY"},
      {"bad body number", "BEGIN_BODY\n  Radius 5x\nEND_BODY\n", "bad.scn:2: bad number in Radius"},
      {"bad time", "BEGIN_ENVIRONMENT\n  Time nan\nEND_ENVIRONMENT\n", "bad.scn:2: bad number"},
      {"time beyond the clock", "BEGIN_ENVIRONMENT\n  Time 1e300\nEND_ENVIRONMENT\n",
       "bad.scn:2: time out of range"},
      {"unknown class", "BEGIN_SHIPS\nA:NoSuchClass\nEND\nEND_SHIPS\n",
       "bad.scn:2: class file config\\vessels\\NoSuchClass.cfg not found"},
      {"bad standard line",
       "BEGIN_SHIPS\nA:Box\n  STATUS Landed Vesta\n  POS 1 x\nEND\nEND_SHIPS\n",
       "bad.scn:4: bad number in POS"},
      {"block without END", "BEGIN_SHIPS\nA:Box\n  POS 1 2\nEND_SHIPS\n",
       "bad.scn:2: vessel block A"},
      {"header without class", "BEGIN_SHIPS\nA\nEND\nEND_SHIPS\n",
       "bad.scn:2: expected <name>:<class>"},
      {"duplicate name", "BEGIN_SHIPS\nA:Box\nEND\na:Box\nEND\nEND_SHIPS\n",
       "bad.scn:4: the name a is taken"},
      {"focus on nobody", ships + "BEGIN_FOCUS\n  Ship Z\nEND_FOCUS\n", "bad.scn:7: no vessel Z"},
      {"other body", "BEGIN_SHIPS\nA:Box\n  STATUS Landed Mars\nEND\nEND_SHIPS\n",
       "bad.scn:3: no body Mars in this world"},
      {"dock to nobody", "BEGIN_SHIPS\nA:Box\n  DOCKINFO 0:0,Z\nEND\nEND_SHIPS\n",
       "bad.scn:3: no vessel Z"},
      // A file that holds no section is no scenario, not an empty world.
      {"empty file", "", "bad.scn: no scenario"},
      {"blank and comment lines", "\n  \t\n; only a comment\n\n", "bad.scn: no scenario"},
      {"line ends of CR alone", "\r\r\r\r", "bad.scn: no scenario"},
      {"CR line ends around sections", "BEGIN_DESC\rx\rEND_DESC\r", "bad.scn:1: unknown section"},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\x1b[2J",
                   14),
       "bad.scn:1: unknown section"},
  };
  for (const auto& c : cases) {
    vorkel_test::TempWorld w;
    sim_test::WriteBoxClass(w);
    w.WriteFile("bad.scn", c.text);
    std::string error;
    EXPECT_FALSE(w.world().LoadScenario("bad.scn", error)) << c.what;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(tw.world().LoadScenario("missing.scn", error));
  EXPECT_EQ(error, "missing.scn: cannot open the scenario");
}

// Lines reach the vessel without their leading blanks; the body, time and
// focus sections are taken.
TEST_F(Scenario, SectionsAreTaken) {
  tw.WriteFile("s.scn",
               "BEGIN_ENVIRONMENT\n  Time 250.5\nEND_ENVIRONMENT\n"
               "BEGIN_BODY\n  Name Rocky\n  Radius 1000\n  Mass 1e18\n"
               "  Position 5 6 7\n  Orientation 0 0.5 0\nEND_BODY\n"
               "BEGIN_SHIPS\nA:Box\n\t   STATUS Landed Rocky\n     POS 90 0\n  HEADING 90\nEND\n"
               "B:Box\nEND\nEND_SHIPS\n");
  std::string error;
  ASSERT_TRUE(tw.world().LoadScenario("s.scn", error)) << error;
  EXPECT_EQ(oapiGetSimTime(), 250.5);
  sim::Body& b = tw.world().body();
  EXPECT_EQ(b.name, "Rocky");
  EXPECT_EQ(b.radius, 1000);
  sim::Vessel* a = tw.world().FindVessel("A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->landed);
  EXPECT_NEAR(a->lng, vorkel_test::kPi / 2, 1e-12);
  EXPECT_NEAR(a->hdg, vorkel_test::kPi / 2, 1e-12);
  EXPECT_NEAR(sim_test::Dist(a->rpos, {0, 0, 0}), 1000.5, 1e-9);
  EXPECT_EQ(tw.world().Focus(), tw.world().Vessels().front());  // no focus section: the first
  // Loading is no news for the transcript.
  EXPECT_TRUE(tw.world().TakeEvents().empty());
}

}  // namespace

namespace {

// The description is the scenario's text for its next reader: a save keeps
// it, blank lines and all, and a world that loaded none says where it came
// from. A vessel's block is handed out as the text a save writes into it.
TEST_F(Scenario, TheDescriptionSurvivesASaveAndABlockIsItsSavedLines) {
  sim::World& w = tw.world();
  tw.WriteFile("described.scn",
               "BEGIN_DESC\nMiner1 stands alone.\n\n  Press 6 to mine.   \nEND_DESC\n"
               "BEGIN_SHIPS\nAlpha:Box\n  STATUS Landed Vesta\n  POS 1 2\n  HEADING 0\nEND\n"
               "END_SHIPS\n");
  std::string error;
  ASSERT_TRUE(w.LoadScenario("described.scn", error)) << error;
  EXPECT_EQ(w.Description(),
            (std::vector<std::string>{"Miner1 stands alone.", "", "  Press 6 to mine."}));
  ASSERT_TRUE(w.SaveScenario("again.scn", error)) << error;
  std::string again = tw.ReadFile("again.scn");
  EXPECT_EQ(again.rfind("BEGIN_DESC\nMiner1 stands alone.\n\n  Press 6 to mine.\nEND_DESC\n", 0),
            0u)
      << again;
  std::string block;
  ASSERT_TRUE(w.VesselBlock("alpha", block));  // names as the host finds them
  EXPECT_EQ(block, "  STATUS Landed Vesta\n  POS 1 2\n  HEADING 0\n");
  EXPECT_FALSE(w.VesselBlock("Gamma", block));
}

TEST_F(Scenario, AWorldWithoutADescriptionSavesWhereItCameFrom) {
  sim::World& w = tw.world();
  ASSERT_NE(Make("Alpha", "Box", LandedStatus(1, 2, 0)), nullptr);
  std::string error;
  ASSERT_TRUE(w.SaveScenario("made.scn", error)) << error;
  EXPECT_EQ(tw.ReadFile("made.scn").rfind("BEGIN_DESC\nSaved by vorkel-sim\nEND_DESC\n", 0), 0u);
}

}  // namespace
