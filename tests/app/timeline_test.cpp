// The timeline of --plot on the sample Mission: what it keeps of a ship's
// tank, mass and crew, and how it tells units made, released and grappled.
#include "app/timeline.h"

#include <gtest/gtest.h>

#include "support/temp_world.h"

namespace {

class TimelineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(tw.LoadSampleScenario("Mission", error)) << error;
    transcript.Listen(&timeline);
    timeline.Start(tw.world(), 16);
  }

  void Key(const char* label, DWORD code, std::vector<DWORD> modifiers = {}) {
    tw.world().QueueKey(label, code, modifiers);
  }

  // Steps to `until`, sampling after every step as a run does.
  void StepTo(double until) {
    while (tw.world().SimTime() < until - 1e-6) {
      tw.world().Step();
      transcript.TakeEvents(tw.world());
      timeline.Sample(tw.world());
    }
  }

  static std::vector<double> Values(const std::vector<app::Timeline::Point>& points) {
    std::vector<double> values;
    for (const auto& p : points) values.push_back(p.value);
    return values;
  }

  vorkel_test::TempWorld tw;
  app::Transcript transcript{nullptr};
  app::Timeline timeline;
};

// Mission: Miner1 starts with an empty tank, no refill, Ann Lee (62 kg)
// aboard: an empty mass of 2062 kg, a unit in the slot 20 kg more. Two 6
// keys, a 7 (20 % of the tank: a unit into the slot), Shift+C releases it
// by hand, C grapples it back, and the vehicle sets it down 10 s after it
// was made.
TEST_F(TimelineRun, KeepsEachChangeAndTellsMadeReleasedAndGrappled) {
  Key("6", 0x07);
  StepTo(1);
  Key("6", 0x07);
  StepTo(2);
  Key("7", 0x08);  // made at 2, due to be set down at 12
  StepTo(4);
  Key("shift+C", 0x2E, {0x2A});  // released by hand
  StepTo(6);
  Key("C", 0x2E);  // grappled back
  StepTo(16);
  ASSERT_EQ(timeline.ships(), (std::vector<std::string>{"Miner1", "Miner2"}));
  EXPECT_EQ(Values(timeline.tank("Miner1")), (std::vector<double>{0, 10, 20, 0}));
  EXPECT_EQ(Values(timeline.emptyMass("Miner1")),
            (std::vector<double>{2062, 2082, 2062, 2082, 2062}));
  EXPECT_EQ(Values(timeline.crew("Miner1")), (std::vector<double>{1}));
  EXPECT_EQ(Values(timeline.crew("Miner2")), (std::vector<double>{0}));
  EXPECT_EQ(Values(timeline.made()), (std::vector<double>{0, 1}));
  EXPECT_EQ(Values(timeline.released()), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(Values(timeline.grappled()), (std::vector<double>{0, 1}));
  ASSERT_EQ(timeline.made().size(), 2u);
  EXPECT_NEAR(timeline.made()[1].time, 2.1, 1e-9);  // after the step the key went into
  ASSERT_EQ(timeline.released().size(), 3u);
  EXPECT_NEAR(timeline.released()[2].time, 12.1, 0.11);
  // The picture names each series and counts the units in its legend.
  std::string svg = timeline.Svg();
  for (const char* text : {"rock tank", "empty mass", "crew aboard", "cargo units", "made 1",
                           "released 2", "grappled 1", "Miner1", "Miner2"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
}

// Crew leaving and boarding, docking and saves are marked on the strip.
TEST_F(TimelineRun, MarksCrewLeavingAndDocking) {
  Key("e", 0x12);  // EVA: Ann Lee leaves Miner1
  StepTo(1);
  sim::Vessel* a = tw.world().FindVessel("Miner1");
  sim::Vessel* b = tw.world().FindVessel("Miner2");
  ASSERT_TRUE(a && b);
  tw.world().Dock(*a, 0, *b, 0);
  transcript.TakeEvents(tw.world());
  transcript.Line(tw.world().SimTime(), "save", "save Scenarios/x.scn");
  transcript.Line(tw.world().SimTime(), "expect", "expect FAILED vessel X (found: no vessel X)");
  StepTo(2);
  std::vector<std::string> labels;
  for (const auto& m : timeline.marks()) labels.push_back(m.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Miner1 crew out", "dock Miner1-Miner2", "save",
                                              "expect FAILED"}));
  EXPECT_EQ(Values(timeline.crew("Miner1")), (std::vector<double>{1, 0}));
}

}  // namespace
