// The roster: set-up, members, their weights in the ship's empty mass, seats.
#include "crew/crew_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "crew/module_state.h"
#include "crew_world.h"

namespace crew_test {
namespace {

using CrewManagerTest = OneShipWorld;

// Checks a manager whose set-up is not complete: reads give the empty answers (0, -1 or ""), calls
// that would change something return 0. The ship's mass is read first and compared last, so an
// AddMember that returned 0 but had already put its 62 on the ship would show here.
void ExpectRefusing(CrewManager& crew, OBJHANDLE ship) {
  double mass = oapiGetEmptyMass(ship);
  EXPECT_EQ(crew.CrewCount(), 0);
  EXPECT_EQ(crew.AgeOfMember("Ann Lee"), -1);
  EXPECT_STREQ(crew.MemberNameAt(0), "");
  EXPECT_STREQ(crew.RoleOfMember("Ann Lee"), "");
  EXPECT_EQ(crew.AddMember("Ann Lee", 34, 70, 62, "Capt"), 0);
  EXPECT_EQ(crew.RemoveMember("Ann Lee"), 0);
  EXPECT_EQ(crew.SetSeatCount(2), 0);
  EXPECT_EQ(crew.SetEvaPlacement(_V(1, 1, 1), _V(0, 0, 0)), 0);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), mass);
}

// The set-up state goes 0, 1, 3: Init gives 1 and the airlock box gives 3. The roster stays shut
// in both earlier states, so ExpectRefusing runs in each of them. A null ship returns -1 and does
// not stop the Init after it.
TEST_F(CrewManagerTest, RefusesUntilInitAndAirlockAreDone) {
  CrewManager crew;
  EXPECT_EQ(crew.setupState, 0);
  EXPECT_EQ(crew.noticeUntil, 0);
  EXPECT_STREQ(crew.LastArrivalName(), "");
  EXPECT_STREQ(crew.LastDepartureName(), "");
  ExpectRefusing(crew, ship);
  EXPECT_EQ(crew.DefineAirlockBox(1, -3, 3, 0, 4, -7, 7), 0);  // no Init: no vessel

  EXPECT_EQ(crew.Init(nullptr), -1);
  EXPECT_EQ(crew.Init(ship), 1);
  EXPECT_EQ(crew.setupState, 1);
  ExpectRefusing(crew, ship);
  // The box completes the set-up, and the roster opens empty: nothing of the two refused Ann Lees
  // was kept.
  EXPECT_EQ(crew.DefineAirlockBox(1, -3, 3, 0, 4, -7, 7), 1);
  EXPECT_EQ(crew.setupState, 3);
  EXPECT_EQ(crew.CrewCount(), 0);
}

// No seat count is passed here, so the helper's default of one seat applies. The door state and
// EVA position are those the helper hands over; the 100 of evaSetting is not among its arguments.
TEST_F(CrewManagerTest, SetUpLikeTheVessel) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship");
  EXPECT_EQ(crew.setupState, 3);
  EXPECT_EQ(crew.doorOpen, 1);
  EXPECT_EQ(crew.seatLimit, 1);
  EXPECT_EQ(crew.evaSetting, 100);
  EXPECT_DOUBLE_EQ(crew.evaPosition.x, 1.7);
  EXPECT_DOUBLE_EQ(crew.evaPosition.y, 1.2);
  EXPECT_DOUBLE_EQ(crew.evaPosition.z, -0.2);
  EXPECT_EQ(crew.loadedLines, -1);
  EXPECT_EQ(crew.addonOutdated, 0);
  EXPECT_EQ(crew.noticeUntil, 0);
}

// The limits are 1 to 140 for age, 0 to 180 for pulse and 5 to 300 for weight. Values outside are
// moved to the nearest limit and the member still boards: 0, -5, 2 is stored as 1, 0, 5. The
// limits themselves pass unchanged.
TEST_F(CrewManagerTest, AddMemberClampsAgePulseAndWeight) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 100);
  struct Case {
    int age, pulse, weight;
    int wantAge, wantPulse;
    double wantWeight;
  } cases[] = {
      {0, -5, 2, 1, 0, 5},      {200, 300, 500, 140, 180, 300},
      {1, 0, 5, 1, 0, 5},       {140, 180, 300, 140, 180, 300},
      {34, 70, 62, 34, 70, 62},
  };
  // Sums the clamped weights, not the given ones: 5 + 300 + 5 + 300 + 62 puts 672 on the ship over
  // the five rows.
  double mass = kShipMass;
  for (const Case& c : cases) {
    ASSERT_EQ(crew.AddMember("Kim", c.age, c.pulse, c.weight), 1);
    const CrewMember& m = crew.roster[crew.crewCount - 1];
    EXPECT_EQ(m.age, c.wantAge) << c.age;
    EXPECT_EQ(m.pulse, c.wantPulse) << c.pulse;
    EXPECT_DOUBLE_EQ(m.weight, c.wantWeight) << c.weight;
    mass += c.wantWeight;
    EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), mass);
  }
  EXPECT_DOUBLE_EQ(crew.crewMass, mass - kShipMass);
}

// Each byte that is not an ASCII letter or digit becomes one space, and runs of spaces are not
// joined: ". " in "J.R. Smith" turns into two spaces, and so do the two UTF-8 bytes of the
// u-umlaut. Longer names end after 25 characters.
TEST_F(CrewManagerTest, NamesAreCutAndSanitized) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 10);
  ASSERT_EQ(crew.AddMember("J.R. Smith-2", 40, 70, 80), 1);
  EXPECT_STREQ(crew.MemberNameAt(0), "J R  Smith 2");
  ASSERT_EQ(crew.AddMember("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 40, 70, 80), 1);
  EXPECT_STREQ(crew.MemberNameAt(1), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  ASSERT_EQ(crew.AddMember("G\xc3\xbcnter_\t!", 40, 70, 80), 1);
  EXPECT_STREQ(crew.MemberNameAt(2), "G  nter   ");

  char text[] = "a-b.c d\x80z";
  SanitizeName(text);
  EXPECT_STREQ(text, "a b c d z");
}

// A code ends at the first space or unprintable byte instead of skipping it, so "Ca t" gives "Ca",
// not "Cat". A null or unusable code leaves the role empty but does not refuse the member.
TEST_F(CrewManagerTest, RoleCodesKeepFourPrintableCharacters) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 10);
  struct Case {
    const char* given;
    const char* stored;
  } cases[] = {{"Capt", "Capt"}, {"Technician", "Tech"}, {nullptr, ""}, {"", ""},
               {"Ca t", "Ca"},   {"Ab\x01z", "Ab"},      {"\xe9t", ""}, {"a-b_", "a-b_"}};
  for (const Case& c : cases) {
    ASSERT_EQ(crew.AddMember("Kim", 30, 70, 70, c.given), 1);
    EXPECT_STREQ(crew.roster[crew.crewCount - 1].roleCode, c.stored) << (c.given ? c.given : "-");
  }
}

TEST_F(CrewManagerTest, FullShipRefusesAndKeepsItsMass) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 1);
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  EXPECT_EQ(crew.AddMember("Bob", 40, 70, 80), 0);
  EXPECT_EQ(crew.AddMember(nullptr, 40, 70, 80), 0);
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass + 62);
}

// Lookups ignore case and search from slot 0 up, so with two Anns the one aged 30 answers. A name
// or index that matches nobody gives -1, 0 or "", depending on the call.
TEST_F(CrewManagerTest, QueriesAndRemovalByName) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship", 5);
  ASSERT_EQ(crew.AddMember("Ann", 30, 70, 60, "Capt"), 1);
  ASSERT_EQ(crew.AddMember("Ann", 50, 70, 70, "Doc"), 1);  // same name: the lower slot answers
  ASSERT_EQ(crew.AddMember("Bob", 40, 70, 80, "Tech"), 1);
  EXPECT_EQ(crew.AgeOfMember("ann"), 30);
  EXPECT_STREQ(crew.RoleOfMember("ANN"), "Capt");
  EXPECT_EQ(crew.AgeOfMember("Nobody"), -1);
  EXPECT_EQ(crew.AgeOfMember(nullptr), -1);
  std::string forty(40, 'A');
  EXPECT_EQ(crew.AgeOfMember(forty.c_str()), -1);
  EXPECT_EQ(crew.RemoveMember(forty.c_str()), 0);
  EXPECT_STREQ(crew.MemberNameAt(-1), "");
  EXPECT_STREQ(crew.MemberNameAt(3), "");

  // The last member fills the gap, so the order changes and an index is not valid across a
  // removal. Only the first Ann's 60 comes off the mass; the second Ann's 70 and Bob's 80 stay.
  ASSERT_EQ(crew.RemoveMember("ann"), 1);  // the first Ann (slot 0); Bob moves into it
  EXPECT_STREQ(crew.MemberNameAt(0), "Bob");
  EXPECT_STREQ(crew.MemberNameAt(1), "Ann");
  EXPECT_STREQ(crew.MemberNameAt(2), "");
  EXPECT_EQ(crew.AgeOfMember("Ann"), 50);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass + 70 + 80);
  EXPECT_EQ(crew.RemoveMember("Carl"), 0);
}

TEST_F(CrewManagerTest, WeightComesOffAgain) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship");
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 80), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), 1080);
  ASSERT_EQ(crew.RemoveMember("Ann Lee"), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), 1000);
  EXPECT_EQ(crew.RemoveMember("Ann Lee"), 0);
}

// The limit is 8 until a count from 1 to 100 is accepted, and a refused count leaves it as it was.
TEST_F(CrewManagerTest, SeatCountRange) {
  CrewManager crew;
  ASSERT_EQ(crew.Init(ship), 1);
  EXPECT_EQ(crew.SetSeatCount(3), 0);  // before DefineAirlockBox
  ASSERT_EQ(crew.DefineAirlockBox(1, -3, 3, 0, 4, -7, 7), 1);
  EXPECT_EQ(crew.SetSeatCount(0), 0);
  EXPECT_EQ(crew.SetSeatCount(101), 0);
  EXPECT_EQ(crew.seatLimit, 8);
  EXPECT_EQ(crew.SetSeatCount(100), 1);
  EXPECT_EQ(crew.seatLimit, 100);
}

}  // namespace
}  // namespace crew_test
