// A rock cargo definition on its whole road: the unit the cargo client takes
// aboard is one the host can make when it is set down, and the loose unit
// is one the ship can grapple again. A unit that cannot be set down stays
// aboard, says why, and is still in the cargo report.
#include <gtest/gtest.h>

#include <string>

#include "vorkel_world.h"

using vorkel_test::KeyState;
using vorkel_test::VorkelTest;

namespace {

const char kRockFile[] = "config\\vessels\\UCGO\\Cargos\\CargoRock.cfg";

// CargoRock as the sample world has it, with its Mass line, its grapple
// point line and its name prefix line given.
std::string RockDefinition(const std::string& massLine, const std::string& pointLine,
                           const std::string& prefixLine = "") {
  return "MeshName = UCGO/CargoRock\nUcDescription = Rock cargo\n" + massLine + "\n" + prefixLine +
         "Size = 0.65\n" +
         "TouchdownPoints = 0 -0.65 0.5  -0.5 -0.65 -0.5  0.5 -0.65 -0.5\n"
         "BEGIN_ATTACHMENT\n" +
         pointLine + "\nEND_ATTACHMENT\n";
}

const char kPoint[] = "P 0 -0.65 0  0 -1 0  0 0 1  UCGOCG";

class CargoDefinitionRoad : public VorkelTest {
 protected:
  int Press(Vorkel& v, DWORD key, std::initializer_list<DWORD> held = {}) {
    KeyState state(held);
    return v.clbkConsumeBufferedKey(key, true, state.bytes);
  }
};

TEST_F(CargoDefinitionRoad, AUnitTakenAboardIsSetDownAndGrappledAgain) {
  const struct {
    const char* what;
    std::string definition;
    const char* released;  // the loose unit's name
    double mass;           // kg aboard, from the definition
  } cases[] = {
      {"a comment after the mass", RockDefinition("Mass = 20 ; kg per crate", kPoint), "CARG01",
       20},
      {"no number", RockDefinition("Mass = abc", kPoint), "CARG01", 0},
      {"not a number", RockDefinition("Mass = nan", kPoint), "CARG01", 0},
      {"a NUL in the mass", RockDefinition(std::string("Mass = 2\0 0", 11), kPoint), "CARG01", 2},
      {"text after the grapple id", RockDefinition("Mass = 20", std::string(kPoint) + " grapple"),
       "CARG01", 20},
      {"a ':' in the prefix", RockDefinition("Mass = 20", kPoint, "ucForceName = Ro:ck\n"),
       "CARG01", 20},
      {"a leading ';' in the prefix", RockDefinition("Mass = 20", kPoint, "ucForceName = ;Rock\n"),
       "CARG01", 20},
      {"a good prefix", RockDefinition("Mass = 20", kPoint, "ucForceName = Rock\n"), "Rock01", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vorkel_test::VorkelWorld world;
    world.tw.world().SetHudOn(false);
    world.tw.WriteFile(kRockFile, c.definition);
    Vorkel* v = world.LoadMiner({"OreTankLevel 50", "RefillRate 0"});
    ASSERT_NE(v, nullptr);
    v->ProduceRockCargo();
    ASSERT_EQ(v->cargo.SlotContentState(0), 1);
    EXPECT_DOUBLE_EQ(v->GetEmptyMass(), 2000 + c.mass);
    world.Run(21, 0.5);  // set down at 10 s
    EXPECT_EQ(v->cargo.SlotContentState(0), 0);
    ASSERT_NE(oapiGetObjectByName(c.released), nullptr);
    EXPECT_EQ(Press(*v, OAPI_KEY_C), 1);
    EXPECT_STREQ(v->cargoLine.text, "Cargo grappled");
    EXPECT_EQ(v->cargo.SlotContentState(0), 1);
    EXPECT_DOUBLE_EQ(v->GetEmptyMass(), 2000 + c.mass);
  }
}

TEST_F(CargoDefinitionRoad, AUnitTheHostCannotMakeStaysAboardAndSaysWhy) {
  Vorkel* v = Load({"OreTankLevel 50", "RefillRate 0"});
  ASSERT_NE(v, nullptr);
  v->ProduceRockCargo();
  ASSERT_EQ(v->cargo.SlotContentState(0), 1);
  std::string definition = w.tw.ReadFile(kRockFile);
  w.tw.RemoveFile(kRockFile);  // the add-on's file went away after the unit came aboard
  w.Run(21, 0.5);
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
  EXPECT_STREQ(v->statusLine.text, "Cargo not set down: the simulator did not create it.");
  EXPECT_EQ(Press(*v, OAPI_KEY_C, {OAPI_KEY_LSHIFT}), 1);
  EXPECT_STREQ(v->cargoLine.text, "Cargo not released: the simulator did not create it");
  Press(*v, OAPI_KEY_7);
  EXPECT_STREQ(v->rockLine.text,
               "No free cargo slots: the unit aboard stays, the simulator did not create it.");
  Press(*v, OAPI_KEY_8);
  EXPECT_STREQ(v->cargoLine.text, "1 cargos aboard. Total cargos weight: 20kg ");
  EXPECT_DOUBLE_EQ(v->GetEmptyMass(), 2020);
  // Once the host can make it again, the next step sets it down.
  w.tw.WriteFile(kRockFile, definition);
  w.Run(1, 0.5);
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  EXPECT_NE(oapiGetObjectByName("CARG01"), nullptr);
  EXPECT_STREQ(v->statusLine.text, "Rock cargo released.");
}

}  // namespace
