// Seats and cargo slots from the class file: a class of the module may give
// the vehicle more of both ("Seats", "CargoSlots"); the vehicle as it is has
// one of each. A ship keeps what it holds over a save and a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vector_checks.h"
#include "vorkel_world.h"

using vorkel_test::VorkelWorld;

namespace {

const char kClassHead[] = "Module = Vorkel\nSize = 5\n";

struct CapacityCase {
  const char* what;
  const char* items;  // the class file's lines after Module and Size
  int seats, slots;
};

int DeclaredSlots(const Vorkel& v) {
  int n = 0;
  for (const CargoSlot& s : v.cargo.slots) n += s.declared;
  return n;
}

}  // namespace

TEST(ClassCapacity, ClassFileItemsGiveSeatsAndSlotsWithinTheManagersRanges) {
  const CapacityCase cases[] = {
      {"neither item: the vehicle as it is", "", 1, 1},
      {"three of each", "Seats = 3\nCargoSlots = 3\n", 3, 3},
      {"the largest the managers hold, names in any case, comments after",
       "seats = 100 ; a bus\nCARGOSLOTS=40;a hold\n", 100, 40},
      {"the least", "Seats = 1\nCargoSlots = 1\n", 1, 1},
      {"zero", "Seats = 0\nCargoSlots = 0\n", 1, 1},
      {"one beyond the managers", "Seats = 101\nCargoSlots = 41\n", 1, 1},
      {"negative", "Seats = -3\nCargoSlots = -1\n", 1, 1},
      {"no number", "Seats = many\nCargoSlots =\n", 1, 1},
      {"the number behind a comment", "Seats = ; 4\nCargoSlots ;= 4\n", 1, 1},
      {"beyond an int", "Seats = 4294967299\nCargoSlots = -4294967295\n", 1, 1},
      {"commented out", "; Seats = 5\n;CargoSlots = 5\n", 1, 1},
      {"the first of two lines", "Seats = 2\nSeats = 7\nCargoSlots = 6\nCargoSlots = 1\n", 2, 6},
      {"inside a list, no item",
       "BEGIN_DOCKLIST\nSeats = 4\nEND_DOCKLIST\nBEGIN_ATTACHMENT\nCargoSlots = "
       "4\nEND_ATTACHMENT\n",
       1, 1},
  };
  for (const CapacityCase& c : cases) {
    VorkelWorld w;
    w.tw.WriteFile("config\\vessels\\Case.cfg", std::string(kClassHead) + c.items);
    Vorkel* v = w.LoadMiner({}, "Case");
    ASSERT_NE(v, nullptr) << c.what;
    EXPECT_EQ(v->crew.seatLimit, c.seats) << c.what;
    EXPECT_EQ(DeclaredSlots(*v), c.slots) << c.what;
    for (int s = 0; s < c.slots; ++s) EXPECT_EQ(v->cargo.slots[s].declared, 1) << c.what << s;
  }
}

// Slot 0 under the vehicle; then towards the back, four to a row along the
// length 1.1 m apart, each further row 0.9 m above the last; every declared
// slot shows its unit in the vehicle's mesh mode.
TEST(ClassCapacity, SlotsLieAlongTheVehicleInRowsOfFour) {
  VorkelWorld w;
  w.tw.WriteFile("config\\vessels\\Hold.cfg", std::string(kClassHead) + "CargoSlots = 40\n");
  Vorkel* v = w.LoadMiner({}, "Hold");
  ASSERT_NE(v, nullptr);
  const struct {
    int slot;
    VECTOR3 at;
  } expected[] = {{0, {0, 0, 1.65}},   {1, {0, 0, 0.55}},    {3, {0, 0, -1.65}},
                  {4, {0, 0.9, 1.65}}, {6, {0, 0.9, -0.55}}, {39, {0, 8.1, -1.65}}};
  for (const auto& e : expected)
    vorkel_test::ExpectVectorNear(v->cargo.slots[e.slot].position, e.at, 1e-12,
                                  ("slot " + std::to_string(e.slot)).c_str());
  for (int s = 0; s < 40; ++s) {
    EXPECT_EQ(v->cargo.slots[s].meshMode, 3) << s;
    vorkel_test::ExpectVectorEq(v->cargo.slots[s].rotation, VECTOR3{0, 0, 0}, "rotation");
  }
}

// The sample world's test class: three seats and three slots, and a ship of
// it loaded with three members and three units gives them all back.
TEST(ClassCapacity, WideShipSavesAndLoadsEveryMemberAndUnit) {
  const std::vector<std::string> lines = {
      "UMMUCREW Capt-Ann_Lee-34-70-62", "UMMUCREW Tech-Bo_Kim-41-72-81",
      "UMMUCREW -Cy_Dale-28-66-70", "UCGO @@0,1,1,20,CargoRock,@@1,1,1,150,CargoBox,",
      "UCGO @@2,1,1,400,CargoFuel,"};
  VorkelWorld first;
  Vorkel* v = first.LoadMiner(lines, "VorkelWide");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->crew.seatLimit, 3);
  EXPECT_EQ(DeclaredSlots(*v), 3);
  std::string error;
  ASSERT_TRUE(first.tw.world().SaveScenario(first.tw.Path("Scenarios/Wide.scn"), error)) << error;
  std::string saved = first.tw.ReadFile("Scenarios/Wide.scn");

  VorkelWorld second;
  second.tw.WriteFile("Scenarios/Wide.scn", saved);
  ASSERT_TRUE(second.tw.world().LoadScenario(second.tw.Path("Scenarios/Wide.scn"), error)) << error;
  Vorkel* again = VorkelWorld::Find("Miner1");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->crew.crewCount, 3);
  EXPECT_STREQ(again->crew.MemberNameAt(0), "Ann Lee");
  EXPECT_STREQ(again->crew.MemberNameAt(1), "Bo Kim");
  EXPECT_STREQ(again->crew.MemberNameAt(2), "Cy Dale");
  const char* cargo[3] = {"CargoRock", "CargoBox", "CargoFuel"};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(again->cargo.slots[s].occupied, 1) << s;
    EXPECT_STREQ(again->cargo.slots[s].cargoName, cargo[s]) << s;
  }
  // 2000 kg of vehicle, 62 + 81 + 70 kg of crew, 20 + 150 + 400 kg of cargo.
  EXPECT_DOUBLE_EQ(again->GetEmptyMass(), 2000 + 213 + 570);
}

// Production takes the first free slot; the timer sets down slot 0 only, and
// a production with every slot full sets slot 0's unit down to make room.
TEST(ClassCapacity, ProductionFillsTheFreeSlotsAndTheTimerEmptiesSlotZero) {
  VorkelWorld w;
  w.tw.world().SetHudOn(false);
  Vorkel* v = w.LoadMiner({"OreTankLevel 80", "RefillRate 0"}, "VorkelWide");
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 3; ++i) v->ProduceRockCargo();
  for (int s = 0; s < 3; ++s) EXPECT_EQ(v->cargo.SlotContentState(s), 1) << s;
  EXPECT_EQ(v->oreLevel, 20);
  v->ProduceRockCargo();  // every slot full: slot 0's unit goes down, the new one takes its place
  EXPECT_STREQ(v->rockLine.text, "Rock cargo produced.");
  EXPECT_EQ(v->oreLevel, 0);
  EXPECT_NE(oapiGetObjectByName("CARG01"), nullptr);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(v->cargo.SlotContentState(s), 1) << s;
  // Made before the first step: set down at the first step of whole second 10.
  w.Run(99, 0.1);
  EXPECT_EQ(v->cargo.SlotContentState(0), 1);
  w.Run(1, 0.1);
  EXPECT_EQ(v->cargo.SlotContentState(0), 0);
  EXPECT_EQ(v->cargo.SlotContentState(1), 1);
  EXPECT_EQ(v->cargo.SlotContentState(2), 1);
  EXPECT_NE(oapiGetObjectByName("CARG02"), nullptr);
  w.Run(200, 0.1);
  EXPECT_EQ(v->cargo.SlotContentState(1), 1);
  EXPECT_EQ(v->cargo.SlotContentState(2), 1);
}
