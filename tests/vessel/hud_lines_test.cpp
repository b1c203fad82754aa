// The four HUD message lines: rows, countdown, the cargo line's periods.
#include <gtest/gtest.h>

#include <string>

#include "support/world_probe.h"
#include "vorkel_world.h"

using vorkel_test::DrawnText;
using vorkel_test::VorkelWorld;

namespace {

const char kControls[] =
    "Controls: SHF+C = grapple/release, 4 Toggle Autospawn of rock cargo, 6 Mine ore, 7 produce "
    "ore cargo.";

const DrawnText* FindText(const std::vector<DrawnText>& drawn, const std::string& text) {
  for (const DrawnText& d : drawn) {
    if (d.text == text) return &d;
  }
  return nullptr;
}

void SilenceAllLines(Vorkel& v) {
  v.crewLine.Clear();
  v.cargoLine.Clear();
  v.rockLine.Clear();
  v.statusLine.Clear();
}

}  // namespace

class HudLines : public ::testing::Test {
 protected:
  void SetUp() override {
    w.tw.world().SetHudOn(false);  // the tests draw themselves
    v = w.LoadMiner();
    ASSERT_NE(v, nullptr);
  }
  VorkelWorld w;
  Vorkel* v = nullptr;
};

TEST_F(HudLines, AfterSetUpOnlyTheControlsTextShowsOnRow12) {
  std::vector<DrawnText> drawn = w.DrawHud(*v, 1024);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, kControls);
  EXPECT_EQ(drawn[0].x, 5);
  EXPECT_EQ(drawn[0].y, 17 * 12);
}

TEST_F(HudLines, EveryDrawOpensBothMfdsInModeZero) {
  int* modes = vorkel_test::Cockpit(w.tw.world()).mfdMode;
  for (int draw = 0; draw < 2; ++draw) {
    modes[0] = 4;
    modes[1] = 7;
    SilenceAllLines(*v);  // also with nothing to show
    w.DrawHud(*v);
    EXPECT_EQ(modes[0], 0) << draw;
    EXPECT_EQ(modes[1], 0) << draw;
  }
}

TEST_F(HudLines, RowsFollowTheHudHeightInWholeSixtieths) {
  const struct {
    int height;
    int rowHeight;  // height div 60
  } cases[] = {{1024, 17}, {600, 10}, {119, 1}, {60, 1}, {59, 0}, {1, 0}};
  for (const auto& c : cases) {
    SilenceAllLines(*v);
    v->crewLine.Show("crew");
    v->cargoLine.Show("cargo");
    v->rockLine.Show("rock");
    v->statusLine.Show("status");
    std::vector<DrawnText> drawn = w.DrawHud(*v, c.height);
    ASSERT_EQ(drawn.size(), 4u) << c.height;
    // drawn in this order, each at x = 5
    const char* texts[] = {"crew", "cargo", "rock", "status"};
    const int rows[] = {15, 12, 18, 21};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(drawn[i].text, texts[i]) << c.height;
      EXPECT_EQ(drawn[i].x, 5) << c.height;
      EXPECT_EQ(drawn[i].y, c.rowHeight * rows[i]) << c.height << " " << texts[i];
    }
  }
}

TEST_F(HudLines, CountdownByOneStepPerDraw) {
  enum Which { Crew, Cargo, Rock, Status };
  const struct {
    Which line;
    double left;     // seconds left before the draw
    double step;     // last step's length
    bool drawn;      // drawn at this draw
    double after;    // seconds left after it
    bool drawnNext;  // drawn at the next draw (same step)
  } cases[] = {
      {Rock, 15, 0.1, true, 14.9, true},  {Crew, 0.3, 0.1, true, 0.2, true},
      {Rock, 0.5, 0.8, true, 0, false},    // below 0 becomes 0
      {Status, 0.5, 0.8, true, 0, false},  // ...
      {Cargo, 0.5, 0.8, true, 30, true},   // ... but 30 on the cargo line
      {Rock, 0.5, 0.5, true, 0, false},    // ending on exactly 0: gone
      {Cargo, 0.5, 0.5, true, 30, true},   // the cargo line never goes dark
      {Rock, 0, 0.1, false, 0, false},     // not drawn, not counted
      {Cargo, 0, 0.1, false, 0, false},    // the cargo line before it was written
      {Crew, -2, 0.1, false, -2, false},
  };
  for (const auto& c : cases) {
    w.tw.world().Step(c.step);
    SilenceAllLines(*v);
    MessageLine* lines[] = {&v->crewLine, &v->cargoLine, &v->rockLine, &v->statusLine};
    MessageLine& line = *lines[c.line];
    line.Show("message");
    line.secondsLeft = c.left;
    EXPECT_EQ(w.DrawHud(*v).size(), c.drawn ? 1u : 0u) << c.line << " " << c.left;
    EXPECT_NEAR(line.secondsLeft, c.after, 1e-9) << c.line << " " << c.left;
    EXPECT_EQ(w.DrawHud(*v).size(), c.drawnNext ? 1u : 0u) << c.line << " " << c.left;
  }
}

TEST_F(HudLines, MessageWrittenWithTheHudOffShowsItsFullTimeLater) {
  v->rockLine.Show("Rock mined. Rock tanks at 10%");
  w.Run(200, 0.1);  // 20 s with the HUD off
  EXPECT_DOUBLE_EQ(v->rockLine.secondsLeft, 15);
  EXPECT_NE(FindText(w.DrawHud(*v), "Rock mined. Rock tanks at 10%"), nullptr);
  EXPECT_NEAR(v->rockLine.secondsLeft, 14.9, 1e-9);
}

TEST_F(HudLines, ASecondMessageReplacesTheFirstForFifteenSecondsFromItsWriting) {
  w.tw.world().Step(1.0);
  v->rockLine.Show("first");
  for (int i = 0; i < 5; ++i) w.DrawHud(*v);
  v->rockLine.Show("second");
  int draws = 0;
  while (FindText(w.DrawHud(*v), "second") != nullptr) {
    ++draws;
    ASSERT_LT(draws, 100);
  }
  EXPECT_EQ(draws, 15);  // 15 draws of 1 s steps
  EXPECT_EQ(FindText(w.DrawHud(*v), "first"), nullptr);
}

// Through the host's own HUD drawing: the controls text stays up for good,
// also when 15 s are a whole number of steps.
TEST(HudLinesInTheHost, ControlsTextStaysOnRow12) {
  for (double step : {0.1, 0.5, 1.0}) {
    VorkelWorld w;
    w.tw.world().SetHudOn(true);
    Vorkel* v = w.LoadMiner();
    ASSERT_NE(v, nullptr);
    sim::Vessel* hostVessel = w.tw.world().FindVessel("Miner1");
    const int rowHeight = w.tw.world().HudRowHeight();
    const int steps = static_cast<int>(70 / step);
    for (int i = 0; i < steps; ++i) {
      w.tw.world().Step(step);
      bool controls = false, status = false;
      for (const sim::HudText& t : w.tw.world().HudTexts(*hostVessel)) {
        if (t.text == kControls && t.y == 12 * rowHeight && t.x == 5) controls = true;
        if (t.text.rfind("Status: Autospawn disabled. Rock tanks at ", 0) == 0 &&
            t.y == 21 * rowHeight) {
          status = true;
        }
      }
      ASSERT_TRUE(controls) << "step " << step << " at " << i;
      ASSERT_TRUE(status) << "step " << step << " at " << i;
    }
  }
}
