// The checks and outputs of vorkel-sim on a real simulated world: expect
// lines, the state document and the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/expectation.h"
#include "app/map_svg.h"
#include "app/script.h"
#include "app/state_json.h"
#include "sim/objects.h"
#include "support/temp_world.h"
#include "support/vector_checks.h"

namespace {

// A generic crate of 150 kg with one parent attachment point, and a world
// with two of them 3 m apart on the ground.
const char* kCrateClass =
    "MeshName = Crate\n"
    "Mass = 150\n"
    "Size = 0.5\n"
    "BEGIN_ATTACHMENT\n"
    "P 0 -0.65 0  0 -1 0  0 0 1  UCGOCG\n"
    "END_ATTACHMENT\n";

const char* kScenario =
    "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
    "BEGIN_FOCUS\n  Ship Crate1\nEND_FOCUS\n"
    "BEGIN_SHIPS\n"
    "Crate1:Crate\n  STATUS Landed Vesta\n  POS 10 -3\n  HEADING 30\nEND\n"
    "END_SHIPS\n";

// The number that follows the first `key` in `text`; NaN when there is none.
double NumberAfter(const std::string& text, const std::string& key) {
  size_t at = text.find(key);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

// The `n` numbers that follow the first `key` in `text`, read through the
// brackets, commas and blanks of vectors and matrices.
std::vector<double> NumbersAfter(const std::string& text, const std::string& key, int n) {
  std::vector<double> out;
  size_t at = text.find(key);
  if (at == std::string::npos) return out;
  const char* p = text.c_str() + at + key.size();
  while (static_cast<int>(out.size()) < n) {
    while (*p == ' ' || *p == '[' || *p == ']' || *p == ',' || *p == '\n') ++p;
    char* end = nullptr;
    double value = std::strtod(p, &end);
    if (end == p) break;
    out.push_back(value);
    p = end;
  }
  return out;
}

void ExpectVectorIs(const std::vector<double>& got, const VECTOR3& want, const char* what) {
  ASSERT_EQ(got.size(), 3u) << what;
  vorkel_test::ExpectVectorEq(_V(got[0], got[1], got[2]), want, what);
}

class WorldChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.WriteFile("config/vessels/Crate.cfg", kCrateClass);
    tw.WriteFile("Meshes/Crate.msh", "VORKEL-MESH 1\nGROUPS 1\n");
    tw.WriteFile("Scenarios/Crates.scn", kScenario);
    std::string error;
    ASSERT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios/Crates.scn"), error)) << error;
    sim::Vessel* first = tw.world().FindVessel("Crate1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(tw.world().CreateVesselAt("Crate2", "Crate", *first, {3, 0, 0}), nullptr);
    tw.world().Step();
  }

  bool Check(const std::string& line, std::string* found = nullptr) {
    app::ScriptCommand c;
    bool isCommand = false;
    std::string error, what;
    EXPECT_TRUE(app::ParseScriptLine("0 " + line, c, isCommand, error)) << error;
    bool ok = app::CheckExpectation(tw.world(), c, what);
    if (found) *found = what;
    return ok;
  }

  vorkel_test::TempWorld tw;
};

TEST_F(WorldChecks, VesselMassPositionAndFileExpectations) {
  EXPECT_TRUE(Check("expect vessel Crate2"));
  EXPECT_TRUE(Check("expect vessel Crate2 Crate"));
  EXPECT_FALSE(Check("expect vessel Crate2 Box"));
  EXPECT_FALSE(Check("expect vessel Crate3"));
  EXPECT_TRUE(Check("expect novessel Crate3"));
  EXPECT_FALSE(Check("expect novessel Crate1"));

  std::string found;
  EXPECT_TRUE(Check("expect mass Crate1 150"));
  EXPECT_TRUE(Check("expect mass Crate1 150.0009"));
  EXPECT_FALSE(Check("expect mass Crate1 150.0011", &found));
  EXPECT_EQ(found, "empty mass 150");

  // Crate2 stands 3 m to the right of Crate1, on the same ground.
  EXPECT_TRUE(Check("expect at Crate2 Crate1 3 0 0 0.01"));
  EXPECT_FALSE(Check("expect at Crate2 Crate1 -3 0 0 0.01"));
  EXPECT_FALSE(Check("expect at Crate2 Crate1 3 0 0.5 0.1"));
  EXPECT_TRUE(Check("expect at Crate1 Crate2 -3 0 0 0.01"));
  EXPECT_FALSE(Check("expect at Ghost Crate1 0 0 0 1", &found));
  EXPECT_EQ(found, "no vessel Ghost");

  // Script paths are the simulator's: '\' or '/', letter case ignored.
  EXPECT_TRUE(Check("expect file Scenarios\\crates.SCN exists"));
  EXPECT_TRUE(Check("expect file Scenarios/Crates.scn exists"));
  EXPECT_TRUE(Check("expect file Scenarios/Gone.scn missing"));
  EXPECT_FALSE(Check("expect file Scenarios/Gone.scn exists"));
}

TEST_F(WorldChecks, HudAndDebugExpectationsOnAWorldWithoutHudText) {
  std::string found;
  EXPECT_TRUE(Check("expect nohud Crate1 12"));
  EXPECT_FALSE(Check("expect hud Crate1 12 Controls", &found));
  EXPECT_EQ(found, "row 12 is empty");
  EXPECT_TRUE(Check("expect debug"));
  EXPECT_FALSE(Check("expect debug something", &found));
  EXPECT_EQ(found, "debug line \"\"");
}

TEST_F(WorldChecks, StateDocumentHoldsEveryVessel) {
  std::string json = app::StateJson(tw.world());
  for (const char* part :
       {"\"focus\": \"Crate1\"", "\"name\": \"Vesta\"", "\"radius\": 262700",
        "\"name\": \"Crate1\"", "\"name\": \"Crate2\"", "\"class\": \"Crate\"",
        "\"status\": \"landed\"", "\"emptyMass\": 150", "\"size\": 0.5", "\"id\": \"UCGOCG\"",
        "\"toParent\": true", "\"pos\": [0, -0.65, 0]", "\"dir\": [0, -1, 0]", "\"rot\": [0, 0, 1]",
        "\"attached\": null", "\"name\": \"Crate\"", "\"visibility\": "}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
  // Surface coordinates in degrees, as the scenario gives them.
  EXPECT_NEAR(NumberAfter(json, "\"longitude\": "), 10, 1e-9);
  EXPECT_NEAR(NumberAfter(json, "\"latitude\": "), -3, 1e-9);
  EXPECT_NEAR(NumberAfter(json, "\"heading\": "), 30, 1e-9);
  // The second vessel stands 3 m to the right of the focus vessel.
  size_t second = json.find("\"positionInFocusFrame\": [", json.find("\"name\": \"Crate2\""));
  ASSERT_NE(second, std::string::npos);
  EXPECT_NEAR(NumberAfter(json.substr(second), "\"positionInFocusFrame\": ["), 3, 1e-6);
}

// A turned vessel in flight, with propellant: the state document tells of it
// what the module sees through its VESSEL calls, and places the landed
// crate in its frame as the difference of the two positions turned into
// its axes.
TEST_F(WorldChecks, StateDocumentOfAVesselInFlightTellsWhatTheModuleSees) {
  VESSELSTATUS2 status{};
  status.version = 2;
  status.status = 0;  // in flight
  status.rbody = &tw.world().body();
  status.rpos = {1000, 263500, -2000};
  status.rvel = {1.5, -2, 0.25};
  status.arot = {0.3, -0.7, 1.2};
  sim::Vessel* flyer = tw.world().CreateVessel("Flyer", "Crate", status);
  ASSERT_NE(flyer, nullptr);
  flyer->propellantMass = 25;
  tw.world().SetFocus(flyer);
  tw.world().Step();

  const VESSEL& v = *flyer->iface;
  std::string json = app::StateJson(tw.world());
  std::string mine = json.substr(json.find("\"name\": \"Flyer\""));
  EXPECT_NE(mine.find("\"status\": \"flight\""), std::string::npos);
  EXPECT_DOUBLE_EQ(NumberAfter(mine, "\"emptyMass\": "), 150);
  EXPECT_DOUBLE_EQ(NumberAfter(mine, "\"mass\": "), 175);  // empty mass plus propellant
  EXPECT_DOUBLE_EQ(NumberAfter(mine, "\"mass\": "), v.GetMass());
  EXPECT_DOUBLE_EQ(NumberAfter(mine, "\"size\": "), v.GetSize());
  EXPECT_DOUBLE_EQ(NumberAfter(mine, "\"altitude\": "), v.GetAltitude());
  VESSELSTATUS2 seen{};
  seen.version = 2;
  v.GetStatusEx(&seen);
  ExpectVectorIs(NumbersAfter(mine, "\"position\": ", 3), seen.rpos, "position");
  ExpectVectorIs(NumbersAfter(mine, "\"velocity\": ", 3), seen.rvel, "velocity");
  MATRIX3 r;
  v.GetRotationMatrix(r);
  std::vector<double> rot = NumbersAfter(mine, "\"rotation\": ", 9);
  ASSERT_EQ(rot.size(), 9u);
  const double want[9] = {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(rot[i], want[i]) << "rotation " << i;

  // Crate1 in the flyer's frame: its position relative to the flyer, in the
  // flyer's axes (the transposed rotation turns global axes into them).
  VECTOR3 d;
  tw.world().FindVessel("Crate1")->iface->GetRelativePos(flyer->handle(), d);
  VECTOR3 local{r.m11 * d.x + r.m21 * d.y + r.m31 * d.z, r.m12 * d.x + r.m22 * d.y + r.m32 * d.z,
                r.m13 * d.x + r.m23 * d.y + r.m33 * d.z};
  std::string crate = json.substr(json.find("\"name\": \"Crate1\""));
  std::vector<double> got = NumbersAfter(crate, "\"positionInFocusFrame\": ", 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NEAR(got[0], local.x, 1e-6);
  EXPECT_NEAR(got[1], local.y, 1e-6);
  EXPECT_NEAR(got[2], local.z, 1e-6);
  // The flyer itself stands at its own centre.
  ExpectVectorIs(NumbersAfter(mine, "\"positionInFocusFrame\": ", 3), {0, 0, 0}, "own centre");
}

TEST_F(WorldChecks, MapLabelsEveryVessel) {
  std::string svg = app::MapSvg(tw.world());
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find(">Crate1</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Crate2</text>"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(app::XmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
}

}  // namespace
