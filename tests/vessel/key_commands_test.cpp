// Key commands on a live vessel: what each key does, its text and whether it is taken.
#include <gtest/gtest.h>

#include <string>

#include "vorkel_world.h"

using vorkel_test::KeyState;
using vorkel_test::VorkelWorld;

namespace {

// Drives the vessel's key handler directly and checks three things for each key: the state it
// changes, the message it writes and whether it reports the key as taken. Acting and taking are
// separate, as key 4 switches autospawn yet returns 0. Most tests set the ore level, by scenario
// line or directly, and then press keys in sequence, so later expectations build on the state left
// by earlier presses.
class KeyCommands : public vorkel_test::VorkelTest {
 protected:
  // The default line stops the ore refill, so levels can be compared exactly even after steps have
  // run.
  Vorkel* Load(const std::vector<std::string>& lines = {"RefillRate 0"}) {
    return VorkelTest::Load(lines);
  }
  int Press(Vorkel& v, DWORD key, std::initializer_list<DWORD> held = {}) {
    KeyState state(held);
    return v.clbkConsumeBufferedKey(key, true, state.bytes);
  }
};

}  // namespace

// Left and right modifiers are mixed on purpose, so that either side has to count as held.
TEST_F(KeyCommands, ReleasesAndModifiedKeysAreLeftAloneAndChangeNothing) {
  Vorkel* v = Load({"RefillRate 0", "OreTankLevel 50"});
  ASSERT_NE(v, nullptr);
  const DWORD keys[] = {OAPI_KEY_4, OAPI_KEY_6, OAPI_KEY_7, OAPI_KEY_8, OAPI_KEY_E, OAPI_KEY_C};
  for (DWORD key : keys) {
    KeyState none, shift({OAPI_KEY_LSHIFT}), ctrl({OAPI_KEY_RCONTROL}),
        both({OAPI_KEY_RSHIFT, OAPI_KEY_LCONTROL});
    EXPECT_EQ(v->clbkConsumeBufferedKey(key, false, none.bytes), 0) << key;
    EXPECT_EQ(v->clbkConsumeBufferedKey(key, false, shift.bytes), 0) << key;
    EXPECT_EQ(v->clbkConsumeBufferedKey(key, true, ctrl.bytes), 0) << key;
    // Ctrl wins over Shift: even C, which acts with Shift alone, is ignored when both are held.
    EXPECT_EQ(v->clbkConsumeBufferedKey(key, true, both.bytes), 0) << key;
    // Shift+C is left out because it is the release command, and is taken.
    if (key != OAPI_KEY_C) {
      EXPECT_EQ(v->clbkConsumeBufferedKey(key, true, shift.bytes), 0) << key;
    }
  }
  EXPECT_EQ(v->oreLevel, 50);
  EXPECT_EQ(v->autospawn, 0);
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  EXPECT_STREQ(v->rockLine.text, "");
  EXPECT_STREQ(v->crewLine.text, "");
  // The cargo line is not empty like the others, since it still holds its controls text from
  // set-up.
  EXPECT_EQ(std::string(v->cargoLine.text).rfind("Controls: ", 0), 0u);
}

// The gain is capped at 100, so 95 becomes 100 and not 105. A level already at or above 100 is
// left as it is: 150 stays 150 and is not pulled down. The key is taken in every case, also when
// nothing is mined.
TEST_F(KeyCommands, MiningAddsTenUpToAFullTank) {
  const struct {
    double before;
    double after;
    const char* text;
  } cases[] = {
      {0, 10, "Rock mined. Rock tanks at 10%"},      {95, 100, "Rock mined. Rock tanks at 100%"},
      {99.9, 100, "Rock mined. Rock tanks at 100%"}, {100, 100, "Rock Processors Full."},
      {150, 150, "Rock Processors Full."},
  };
  Vorkel* v = Load();
  ASSERT_NE(v, nullptr);
  for (const auto& c : cases) {
    v->oreLevel = c.before;
    EXPECT_EQ(Press(*v, OAPI_KEY_6), 1);
    EXPECT_EQ(v->oreLevel, c.after) << c.before;
    EXPECT_STREQ(v->rockLine.text, c.text) << c.before;
    EXPECT_EQ(v->rockLine.secondsLeft, 15);
  }
  // Alt is not looked at.
  v->oreLevel = 0;
  EXPECT_EQ(Press(*v, OAPI_KEY_6, {OAPI_KEY_LALT}), 1);
  EXPECT_EQ(v->oreLevel, 10);
}

TEST_F(KeyCommands, FourSwitchesAutospawnButIsNotTaken) {
  Vorkel* v = Load();
  ASSERT_NE(v, nullptr);
  // Ten steps of 0.5 s bring the clock to 5, so switching on sets the next attempt to 5 + 300 =
  // 305.
  w.Run(10, 0.5);  // simulation time 5, spawnInterval 300
  EXPECT_EQ(Press(*v, OAPI_KEY_4), 0);
  EXPECT_EQ(v->autospawn, 1);
  EXPECT_STREQ(v->rockLine.text, "Autospawn enabled");
  EXPECT_EQ(v->nextSpawnTime, 305);
  EXPECT_EQ(Press(*v, OAPI_KEY_4), 0);
  EXPECT_EQ(v->autospawn, 0);
  EXPECT_STREQ(v->rockLine.text, "Autospawn disabled");
}

// Before the first step no step has copied the spawn time yet; the first
// automatic attempt still comes one spawn time after switching on, not at
// once. The keys are pressed at a time and the steps run at explicit times,
// so the check holds whichever order the host gives keys and its clock.
TEST_F(KeyCommands, FourBeforeTheFirstStepWaitsOneSpawnTime) {
  const struct {
    const char* spawnTime;
    int32_t firstSecond;
  } cases[] = {
      {"SpawnTime 300", 300},
      {"SpawnTime 15", 15},
      {"SpawnTime 1", 1},
  };
  // Each case builds its own world, so that the clock stands at 0 when the key is pressed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spawnTime);
    vorkel_test::VorkelWorld world;
    world.tw.world().SetHudOn(false);
    Vorkel* v = world.LoadMiner({c.spawnTime, "OreTankLevel 50", "RefillRate 0"});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(oapiGetSimTime(), 0);
    EXPECT_EQ(Press(*v, OAPI_KEY_4), 0);
    EXPECT_EQ(v->autospawn, 1);
    EXPECT_EQ(v->nextSpawnTime, c.firstSecond);
    int64_t attempt = -1;
    // The limit of 400 lies beyond the longest spawn time of 300, so an attempt that never comes
    // ends the loop with -1 and fails the comparison.
    for (double t = 0.5; t < 400 && attempt < 0; t += 0.5) {
      v->clbkPostStep(t, 0.5, 0);
      // With the refill off, a level other than 50 means that a unit was produced, and the step's
      // time is noted as the second of the attempt.
      if (v->oreLevel != 50) attempt = v->stepTime;
    }
    EXPECT_EQ(attempt, c.firstSecond);
    EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  }
}

// Only the value 1 counts as on: a loaded 2 is switched to 1, not to 0.
TEST_F(KeyCommands, FourTurnsAnyOtherFlagValueOn) {
  Vorkel* v = Load({"Autospawn 2"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Press(*v, OAPI_KEY_4), 0);
  EXPECT_EQ(v->autospawn, 1);
  EXPECT_STREQ(v->rockLine.text, "Autospawn enabled");
}

TEST_F(KeyCommands, SevenProducesAndEightReports) {
  Vorkel* v = Load({"RefillRate 0", "OreTankLevel 25"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Press(*v, OAPI_KEY_8), 1);
  EXPECT_STREQ(v->cargoLine.text, "0 cargos aboard. Total cargos weight: 0kg ");
  EXPECT_EQ(Press(*v, OAPI_KEY_7), 1);
  EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  EXPECT_EQ(Press(*v, OAPI_KEY_8), 1);
  EXPECT_STREQ(v->cargoLine.text, "1 cargos aboard. Total cargos weight: 20kg ");
  EXPECT_EQ(v->cargoLine.secondsLeft, 15);
  // The ore left from 25 does not cover a second unit. The one slot is occupied too, yet the
  // message names the ore, so that check comes first.
  EXPECT_EQ(Press(*v, OAPI_KEY_7), 1);
  EXPECT_STREQ(v->rockLine.text, "Not enough rock mined.");
}

TEST_F(KeyCommands, ShiftCReleasesAndCGrapplesBack) {
  Vorkel* v = Load({"RefillRate 0"});
  ASSERT_NE(v, nullptr);
  // A release with nothing aboard still takes the key and explains itself on the cargo line.
  EXPECT_EQ(Press(*v, OAPI_KEY_C, {OAPI_KEY_LSHIFT}), 1);
  EXPECT_STREQ(v->cargoLine.text, "Cargo not released (empty slot, no cargo aboard?)");
  EXPECT_EQ(Press(*v, OAPI_KEY_C), 1);
  EXPECT_STREQ(v->cargoLine.text, "No cargo in range");

  // A level of 20 is enough for one unit, which fills the only slot for the grapple attempt that
  // follows.
  v->oreLevel = 20;
  EXPECT_EQ(Press(*v, OAPI_KEY_7), 1);
  EXPECT_EQ(Press(*v, OAPI_KEY_C), 1);
  EXPECT_STREQ(v->cargoLine.text, "Can't grapple cargo,Ship full");  // slot -1, none free
  EXPECT_EQ(Press(*v, OAPI_KEY_C, {OAPI_KEY_RSHIFT}), 1);
  EXPECT_STREQ(v->cargoLine.text, "Cargo released");
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  ASSERT_NE(oapiGetObjectByName("CARG01"), nullptr);
  w.tw.world().Step(0.1);
  EXPECT_EQ(Press(*v, OAPI_KEY_C), 1);
  EXPECT_STREQ(v->cargoLine.text, "Cargo grappled");
  // The released unit is back in the slot it left, which closes the round trip.
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
}
