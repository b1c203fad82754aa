// The rock tank, rock cargo production and its timing in whole seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/vector_checks.h"
#include "vorkel_world.h"

using vorkel_test::KeyState;
using vorkel_test::VorkelWorld;

namespace {

// Where slot 0's unit is set down for a release offset: the cargo manager puts
// slot 0 at x - 2.1 of the handed base point.
VECTOR3 Slot0ReleasePoint(VECTOR3 offset) {
  return VECTOR3{offset.x - 2.1, offset.y, offset.z};
}

const VECTOR3 kOffsets[6] = {{2.0, 0, 3.3}, {2.0, 0, 4.8}, {0.5, 0, 3.3},
                             {0.5, 0, 4.8}, {3.5, 0, 3.3}, {3.5, 0, 4.8}};

class RockProduction : public vorkel_test::VorkelTest {
 protected:
  // Steps until slot 0 is empty; the number of steps taken, or -1 after `limit`.
  int StepUntilReleased(Vorkel& v, double dt, int limit) {
    for (int i = 1; i <= limit; ++i) {
      w.tw.world().Step(dt);
      if (v.cargo.SlotContentState(0) == 0) return i;
    }
    return -1;
  }
};

}  // namespace

TEST_F(RockProduction, ExactlyTwentyPercentMakeOneUnit) {
  Vorkel* v = Load({"OreTankLevel 20", "RefillRate 0"});
  ASSERT_NE(v, nullptr);
  v->ProduceRockCargo();
  EXPECT_EQ(v->oreLevel, 0);
  EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  EXPECT_EQ(v->rockLine.secondsLeft, 15);
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
  EXPECT_STREQ(v->cargo.slots[0].cargoName, "CargoRock");
  EXPECT_EQ(v->offsetIndex, 1);
  // Before the first step the production's whole second is 0.
  EXPECT_EQ(v->releaseTime, 10);
}

TEST_F(RockProduction, JustBelowTwentyPercentIsNotEnough) {
  Vorkel* v = Load({"OreTankLevel 19.999", "RefillRate 0"});
  ASSERT_NE(v, nullptr);
  v->ProduceRockCargo();
  EXPECT_STREQ(v->rockLine.text, "Not enough rock mined.");
  EXPECT_EQ(v->oreLevel, 19.999);
  EXPECT_EQ(v->offsetIndex, 0);
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  // The release position was handed over all the same.
  vorkel_test::ExpectVectorNear(v->cargo.slots[0].releasePoint, Slot0ReleasePoint(kOffsets[0]),
                                1e-12, "offset 0");
}

TEST_F(RockProduction, AFullSlotIsSetDownToMakeRoom) {
  Vorkel* v = Load({"OreTankLevel 50", "RefillRate 0", "UCGO @@0,1,1,20,CargoRock,"});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->cargo.SlotContentState(0), 1);
  v->ProduceRockCargo();
  EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  EXPECT_EQ(v->oreLevel, 30);
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
  OBJHANDLE unit = oapiGetObjectByName("CARG01");  // the unit set down
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(v->offsetIndex, 1);
  // The attempt's offset was handed over before the unit made room, so the
  // unit stands at the first release offset.
  VECTOR3 global, local;
  oapiGetGlobalPos(unit, &global);
  v->Global2Local(global, local);
  const VECTOR3 expected = Slot0ReleasePoint(kOffsets[0]);
  EXPECT_NEAR(local.x, expected.x, 0.01);
  EXPECT_NEAR(local.z, expected.z, 0.01);
}

TEST_F(RockProduction, AutospawnRunsBeforeTheDueReleaseOfTheSameStep) {
  // Before the first step, 7 makes a unit due at second 10 and 4 switches
  // autospawn on with its first attempt at second 10 too. Autospawn comes
  // first in that step: it sets the unit down to make room and stows a new
  // one, which is not due until 10 s later, so the release stage does nothing.
  Vorkel* v = Load({"OreTankLevel 50", "RefillRate 0", "SpawnTime 10"});
  ASSERT_NE(v, nullptr);
  KeyState keys;
  EXPECT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_7, true, keys.bytes), 1);
  EXPECT_EQ(v->releaseTime, 10);
  EXPECT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_4, true, keys.bytes), 0);
  EXPECT_EQ(v->nextSpawnTime, 10);
  w.Run(19, 0.5);  // up to 9.5 s: neither is due
  EXPECT_EQ(v->oreLevel, 30);
  EXPECT_EQ(oapiGetObjectByName("CARG01"), nullptr);
  w.tw.world().Step(0.5);
  ASSERT_EQ(v->stepTime, 10);
  EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  EXPECT_EQ(v->oreLevel, 10);
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
  EXPECT_EQ(v->releaseTime, 20);
  EXPECT_NE(oapiGetObjectByName("CARG01"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("CARG02"), nullptr);
  EXPECT_STREQ(v->statusLine.text, "Status: Autospawn enabled. Rock tanks at 30%");
  EXPECT_EQ(v->nextSpawnTime, 20);
}

TEST_F(RockProduction, NoRoomKeepsTheTankButMovesTheOffsetOn) {
  // Slot 0 is taken and its door closed, so no unit can be set down.
  Vorkel* v = Load({"OreTankLevel 50", "RefillRate 0", "UCGO @@0,0,1,20,CargoRock,"});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->cargo.SlotContentState(0), 1);
  v->ProduceRockCargo();
  EXPECT_STREQ(v->rockLine.text, "No free cargo slots.");
  EXPECT_EQ(v->oreLevel, 50);
  EXPECT_EQ(v->offsetIndex, 1);
  EXPECT_EQ(oapiGetObjectByName("CARG01"), nullptr);
}

TEST_F(RockProduction, UnitIsSetDownAtTheFirstWholeSecondTenAfterProduction) {
  Vorkel* v = Load({"OreTankLevel 40", "RefillRate 0"});
  ASSERT_NE(v, nullptr);
  w.Run(11, 0.5);  // simulation time 5.5: the production step's whole second is 5
  ASSERT_EQ(v->stepTime, 5);
  KeyState keys;
  EXPECT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_7, true, keys.bytes), 1);
  EXPECT_EQ(v->releaseTime, 15);
  int64_t lastOccupiedSecond = -1;
  for (int i = 0; i < 40 && v->cargo.SlotContentState(0) == 1; ++i) {
    lastOccupiedSecond = v->stepTime;
    w.tw.world().Step(0.25);
  }
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  EXPECT_EQ(v->stepTime, 15);         // released in the first step of second 15
  EXPECT_EQ(lastOccupiedSecond, 14);  // and still aboard through second 14
  EXPECT_STREQ(v->statusLine.text, "Rock cargo released.");
  EXPECT_NE(oapiGetObjectByName("CARG01"), nullptr);
}

TEST_F(RockProduction, SixUnitsGoToTheSixOffsetsInTurn) {
  Vorkel* v = Load({"RefillRate 0"});
  ASSERT_NE(v, nullptr);
  OBJHANDLE miner = v->GetHandle();
  for (int unit = 0; unit < 7; ++unit) {
    const VECTOR3 expected = Slot0ReleasePoint(kOffsets[unit % 6]);
    const std::string what = "unit " + std::to_string(unit);
    v->oreLevel = 100;
    v->ProduceRockCargo();
    ASSERT_STREQ(v->rockLine.text, "Rock cargo produced.") << what;
    EXPECT_EQ(v->offsetIndex, (unit + 1) % 6) << what;
    vorkel_test::ExpectVectorNear(v->cargo.slots[0].releasePoint, expected, 1e-12, what);
    ASSERT_GT(StepUntilReleased(*v, 0.5, 40), 0) << what;

    // The unit stands beside the vehicle below the release point.
    char name[16];
    std::snprintf(name, sizeof name, "CARG%02d", unit + 1);
    OBJHANDLE unitHandle = oapiGetObjectByName(name);
    ASSERT_NE(unitHandle, nullptr) << name;
    VECTOR3 global, local;
    oapiGetGlobalPos(unitHandle, &global);
    oapiGetVesselInterface(miner)->Global2Local(global, local);
    EXPECT_NEAR(local.x, expected.x, 0.01) << name;
    EXPECT_NEAR(local.z, expected.z, 0.01) << name;
  }
}

TEST_F(RockProduction, AutospawnTriesOnceEveryIntervalInWholeSeconds) {
  Vorkel* v = Load({});
  ASSERT_NE(v, nullptr);
  w.Run(2, 0.5);
  ASSERT_EQ(oapiGetSimTime(), 1.0);
  KeyState keys;
  EXPECT_EQ(v->clbkConsumeBufferedKey(OAPI_KEY_4, true, keys.bytes), 0);
  EXPECT_EQ(v->autospawn, 1);
  EXPECT_EQ(v->nextSpawnTime, 301);  // one interval of 300 s after switching on

  std::vector<int64_t> attemptSeconds;
  int64_t next = v->nextSpawnTime;
  while (oapiGetSimTime() < 1000) {
    w.tw.world().Step(0.5);
    if (v->nextSpawnTime != next) {
      attemptSeconds.push_back(v->stepTime);
      next = v->nextSpawnTime;
    }
  }
  EXPECT_EQ(attemptSeconds, (std::vector<int64_t>{301, 601, 901}));
  EXPECT_EQ(v->nextSpawnTime, 1201);
  // Each attempt found a full tank and made a unit, set down 10 s later.
  EXPECT_NE(oapiGetObjectByName("CARG03"), nullptr);
}

TEST_F(RockProduction, AutospawnFromTheScenarioAndAHugeSpawnTimeCannotOverflow) {
  Vorkel* v = Load({"Autospawn 1", "SpawnTime 2147483647", "OreTankLevel 30"});
  ASSERT_NE(v, nullptr);
  w.tw.world().Step(0.1);
  // The first step puts the first attempt one spawn time ahead instead of
  // wrapping into the past.
  EXPECT_EQ(v->nextSpawnTime, INT32_MAX);
  w.Run(5, 0.1);
  EXPECT_STREQ(v->rockLine.text, "");
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
}

// Switched on by the scenario, autospawn makes its first attempt one spawn
// time after the first step, in whole seconds, as after switching on by key;
// a spawn time of 0 or less attempts at every step from the first on. The
// steps are called directly, at explicit times.
TEST_F(RockProduction, AutospawnFromTheScenarioWaitsOneSpawnTimeAfterTheFirstStep) {
  const struct {
    const char* spawnTime;
    double firstStep;     // simulation time of the first step, s
    int32_t firstSecond;  // whole second of the first attempt
  } cases[] = {
      {"SpawnTime 20", 0.5, 20}, {"SpawnTime 20", 100.25, 120}, {"SpawnTime 300", 7.75, 307},
      {"SpawnTime 0", 3.5, 3},   {"SpawnTime -5", 3.5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spawnTime) + " from " + std::to_string(c.firstStep));
    VorkelWorld world;
    world.tw.world().SetHudOn(false);
    Vorkel* v = world.LoadMiner({"Autospawn 1", c.spawnTime, "OreTankLevel 50", "RefillRate 0"});
    ASSERT_NE(v, nullptr);
    int64_t attempt = -1;
    for (double t = c.firstStep; t < c.firstStep + 400 && attempt < 0; t += 0.25) {
      v->clbkPostStep(t, 0.25, 0);
      if (v->oreLevel != 50) attempt = v->stepTime;
    }
    EXPECT_EQ(attempt, c.firstSecond);
    EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  }
}

TEST_F(RockProduction, TankFillsToFullAndTheStatusShowsTheLevelBeforeTheStep) {
  const struct {
    const char* level;
    const char* autospawn;
    const char* status;  // after the first step
    double levelAfter;   // after one step of 1 s at 0.5 %/s
  } cases[] = {
      {"OreTankLevel 150", "Autospawn 0", "Status: Autospawn disabled. Rock tanks at 150%", 100},
      {"OreTankLevel 99.8", "Autospawn 0", "Status: Autospawn disabled. Rock tanks at 100%", 100},
      {"OreTankLevel 10.6", "Autospawn 0", "Status: Autospawn disabled. Rock tanks at 11%", 11.1},
      {"OreTankLevel 10.6", "Autospawn 2", "Status: Autospawn disabled. Rock tanks at 11%", 11.1},
      {"OreTankLevel 10.6", "Autospawn 1", "Status: Autospawn enabled. Rock tanks at 11%", 11.1},
  };
  for (const auto& c : cases) {
    VorkelWorld world;
    world.tw.world().SetHudOn(false);
    Vorkel* v = world.LoadMiner({c.level, c.autospawn});
    ASSERT_NE(v, nullptr);
    world.tw.world().Step(1.0);
    EXPECT_STREQ(v->statusLine.text, c.status) << c.level << " " << c.autospawn;
    EXPECT_NEAR(v->oreLevel, c.levelAfter, 1e-9) << c.level << " " << c.autospawn;
  }
}

TEST_F(RockProduction, AUnitLoadedIntoSlot0IsSetDownAtTheFirstStep) {
  Vorkel* v = Load({"UCGO @@0,1,1,20,CargoRock,"});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->cargo.SlotContentState(0), 1);
  w.tw.world().Step(0.1);
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  EXPECT_STREQ(v->statusLine.text, "Rock cargo released.");
  w.tw.world().Step(0.1);
  EXPECT_EQ(std::string(v->statusLine.text).rfind("Status: ", 0), 0u);
}
