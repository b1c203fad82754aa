// The host's clock: simulation and system time kept exactly, whatever the
// step lengths, so that whole-second events land on the predicted step and a
// saved Time is the clean number of the steps taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sim_fixture.h"

namespace {

// The double nearest to a decimal time, as a reader of "2.3" gets it.
double Decimal(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

std::string Tenths(int k) {
  return std::to_string(k / 10) + "." + std::to_string(k % 10);
}

// The "Time" value of the environment section of a scenario saved now.
std::string SavedTime(vorkel_test::TempWorld& tw) {
  std::string error;
  EXPECT_TRUE(tw.world().SaveScenario(tw.Path("t.scn"), error)) << error;
  std::string text = tw.ReadFile("t.scn");
  size_t at = text.find("\n  Time ");
  if (at == std::string::npos) return "";
  at += 8;
  return text.substr(at, text.find('\n', at) - at);
}

bool Load(vorkel_test::TempWorld& tw, const std::string& time) {
  tw.WriteFile("in.scn", "BEGIN_ENVIRONMENT\n  Time " + time + "\nEND_ENVIRONMENT\n");
  std::string error;
  bool ok = tw.world().LoadScenario(tw.Path("in.scn"), error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

// Summed in binary, ten steps of 0.1 s make 0.9999999999999999 and the
// twenty-third 2.3000000000000003; every step must read its decimal time.
TEST(Clock, StepsOfATenthReadTheirDecimalTime) {
  vorkel_test::TempWorld tw;
  for (int k = 1; k <= 1000; ++k) {
    tw.world().Step(0.1);
    ASSERT_EQ(tw.world().SimTime(), Decimal(Tenths(k))) << "step " << k;
    ASSERT_EQ(oapiGetSimTime(), Decimal(Tenths(k))) << "step " << k;
    ASSERT_EQ(oapiGetSysTime(), Decimal(Tenths(k))) << "step " << k;
  }
  EXPECT_EQ(oapiGetSimStep(), 0.1);
}

// Steps of different lengths, as play mode takes them, still add up exactly.
TEST(Clock, StepsOfDifferentLengthsAddUpExactly) {
  vorkel_test::TempWorld tw;
  const struct {
    double dt;
    const char* after;
  } steps[] = {{0.1, "0.1"},       {0.2, "0.3"}, {0.25, "0.55"}, {0.05, "0.6"},
               {0.7, "1.3"},       {1.7, "3"},   {0.01, "3.01"}, {0.09, "3.1"},
               {2.5, "5.6"},       {0.3, "5.9"}, {0.1, "6"},     {0.123456789, "6.123456789"},
               {3.876543211, "10"}};
  for (const auto& s : steps) {
    tw.world().Step(s.dt);
    EXPECT_EQ(tw.world().SimTime(), Decimal(s.after)) << "after a step of " << s.dt;
    EXPECT_EQ(oapiGetSimStep(), s.dt);
  }
}

// A saved Time is the clean number of the steps taken, never the binary
// sum's 4.799999999999999 or 2.2000000000000006.
TEST(Clock, SavedTimeIsTheCleanNumber) {
  const struct {
    int steps;
    double dt;
    const char* time;
  } cases[] = {{3, 0.1, "0.3"},  {22, 0.1, "2.2"},   {48, 0.1, "4.8"},     {100, 0.1, "10"},
               {7, 0.3, "2.1"},  {9, 0.7, "6.3"},    {1234, 0.1, "123.4"}, {3, 2.5, "7.5"},
               {6, 0.05, "0.3"}, {11, 0.01, "0.11"}, {1, 10, "10"}};
  for (const auto& c : cases) {
    vorkel_test::TempWorld tw;
    for (int i = 0; i < c.steps; ++i) tw.world().Step(c.dt);
    EXPECT_EQ(SavedTime(tw), c.time) << c.steps << " steps of " << c.dt;
  }
}

// A loaded Time is where the clock starts; steps go on from it exactly, far
// from zero and below it too. System time counts from the world's start.
TEST(Clock, StepsGoOnExactlyFromALoadedTime) {
  const struct {
    const char* loaded;
    int steps;
    const char* after;
  } cases[] = {{"15.9", 1, "16"},
               {"4.8", 2, "5"},
               {"250.5", 5, "251"},
               {"-0.3", 3, "0"},
               {"-4.85", 4, "-4.45"},
               {"123456789.7", 3, "123456790"},
               {"98765432109.9", 12, "98765432111.1"},
               {"1e9", 1, "1000000000.1"}};
  for (const auto& c : cases) {
    vorkel_test::TempWorld tw;
    tw.world().Step(0.1);
    if (!Load(tw, c.loaded)) continue;
    EXPECT_EQ(tw.world().SimTime(), Decimal(c.loaded)) << c.loaded;
    for (int i = 0; i < c.steps; ++i) tw.world().Step(0.1);
    EXPECT_EQ(tw.world().SimTime(), Decimal(c.after)) << c.loaded;
    EXPECT_EQ(SavedTime(tw), c.after) << c.loaded;
    EXPECT_EQ(tw.world().SysTime(), Decimal(Tenths(1 + c.steps))) << c.loaded;
  }
}

// A time of more digits than the clock keeps is read as the number it is
// (strtod's value), so beyond the clock's range it is refused and the
// scenario does not load; neither may wrap an integer on the way.
TEST(Clock, LongTimeTextsAreReadAsTheirNumber) {
  const struct {
    std::string text;
    bool loads;
    double seconds;
  } cases[] = {{"0000000000000000000012.5", true, 12.5},
               {"12.50000000000000000000", true, 12.5},
               {"03333333333333333333333333333333333333", false, 0},
               {"-99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    vorkel_test::TempWorld tw;
    tw.WriteFile("in.scn", "BEGIN_ENVIRONMENT\n  Time " + c.text + "\nEND_ENVIRONMENT\n");
    std::string error;
    EXPECT_EQ(tw.world().LoadScenario(tw.Path("in.scn"), error), c.loads) << c.text;
    if (c.loads) {
      EXPECT_EQ(tw.world().SimTime(), c.seconds) << c.text;
    }
  }
}

// The clock's range is one rule for loading and stepping: a world steps up
// to the latest time a scenario may hold (9e15 s) and no further, so that
// whatever it saves loads again. A step that would pass it does nothing.
TEST(Clock, AWorldStepsToTheEndOfTheClocksRangeAndNoFurther) {
  const struct {
    const char* loaded;
    double step;
    int taken;          // steps that go through before the first refused one
    const char* after;  // the time then, as saved
  } cases[] = {{"8999999999999998", 1, 2, "9000000000000000"},
               {"8999999999999999", 0.5, 2, "9000000000000000"},
               {"8999999999999990", 3, 3, "8999999999999999"},
               {"9e15", 0.1, 0, "9000000000000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    vorkel_test::TempWorld tw;
    if (!Load(tw, c.loaded)) continue;
    for (int i = 0; i < c.taken; ++i) EXPECT_TRUE(tw.world().Step(c.step)) << i;
    double before = tw.world().SimTime();
    EXPECT_FALSE(tw.world().Step(c.step));
    EXPECT_EQ(tw.world().SimTime(), before);
    EXPECT_EQ(SavedTime(tw), c.after);
    vorkel_test::TempWorld again;
    EXPECT_TRUE(Load(again, c.after));
  }
}

// Real time: system time follows the wall clock, not the steps.
TEST(Clock, RealTimeSystemTimeIsNotStepped) {
  sim::WorldConfig c;
  c.realtime = true;
  vorkel_test::TempWorld tw(c);
  for (int i = 0; i < 10; ++i) tw.world().Step(100);
  EXPECT_EQ(tw.world().SimTime(), 1000);
  EXPECT_LT(oapiGetSysTime(), 100);
}

}  // namespace
