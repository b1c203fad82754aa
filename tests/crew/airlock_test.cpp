// The airlock record: its set-up, the "UMmu" point that announces box, door
// and free seats, a docked ship's free seats, and the table of records.
#include "crew/airlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "crew/module_state.h"
#include "crew_world.h"
#include "support/vector_checks.h"

namespace crew_test {
namespace {

void ExpectVector(const VECTOR3& v, double x, double y, double z, const char* what) {
  vorkel_test::ExpectVectorEq(v, _V(x, y, z), what);
}

using AirlockTest = CrewWorld;

// One point carries the whole announcement: position holds xMin, xMax and yMin, direction holds
// yMax, zMin and zMax, and rotation holds the door first and the free seats last.
TEST_F(AirlockTest, AnnouncedVectorsFollowSetUpAndRoster) {
  LoadShips({LandedShip("Ship")});
  CrewManager crew;
  ASSERT_EQ(crew.Init(Handle("Ship")), 1);
  // Init alone publishes nothing; the point appears with the first accepted box.
  EXPECT_TRUE(AirlockPoints("Ship").empty());
  ASSERT_EQ(crew.DefineAirlockBox(1, -3, 3, 0, 4, -7, 7), 1);
  std::vector<PointVectors> points = AirlockPoints("Ship");
  ASSERT_EQ(points.size(), 1u);
  ExpectVector(points[0].position, -3, 3, 0, "position");
  ExpectVector(points[0].direction, 4, -7, 7, "direction");
  ExpectVector(points[0].rotation, 1, 1000, 8, "rotation after the box");

  // Until a seat count is set the rotation ends in 1000 and 8; from here on it ends in 0 and the
  // free seats.
  ASSERT_EQ(crew.SetSeatCount(1), 1);
  ExpectVector(AirlockPoints("Ship")[0].rotation, 1, 0, 1, "after one seat");

  ASSERT_EQ(crew.SetSeatCount(3), 1);
  // Adding and removing members updates the point without a further call: 3 - 2 leaves 1 seat, and
  // 3 - 1 leaves 2 once Ann is gone.
  ASSERT_EQ(crew.AddMember("Ann", 30, 70, 60), 1);
  ASSERT_EQ(crew.AddMember("Bob", 30, 70, 60), 1);
  ExpectVector(AirlockPoints("Ship")[0].rotation, 1, 0, 1, "two of three seats taken");
  ASSERT_EQ(crew.RemoveMember("Ann"), 1);
  ExpectVector(AirlockPoints("Ship")[0].rotation, 1, 0, 2, "one of three seats taken");

  // Closing the door updates the same point and announces the whole seat count.
  ASSERT_EQ(crew.DefineAirlockBox(0, -3, 3, 0, 4, -7, 7), 1);
  points = AirlockPoints("Ship");
  ASSERT_EQ(points.size(), 1u);
  ExpectVector(points[0].rotation, 0, 0, 3, "door closed");
  EXPECT_EQ(crew.SendMemberOut("Bob"), kSendDoorClosed);
  // A refused departure must not record a name, and RemoveMember above did not count as a
  // departure either.
  EXPECT_STREQ(crew.LastDepartureName(), "");
  ScanNow(crew);
  EXPECT_EQ(crew.ProcessArrivals(), 0);
}

TEST_F(AirlockTest, BoxAndDoorAreChecked) {
  LoadShips({LandedShip("Ship")});
  CrewManager crew;
  ASSERT_EQ(crew.Init(Handle("Ship")), 1);
  AirlockRecord* record = crew.Airlock();
  ASSERT_NE(record, nullptr);
  // A row is the door, then minimum and maximum for x, y and z. Equal bounds pass (x 2..2, y
  // 0..0), a minimum above its maximum is refused on each axis, and so are the door values 2 and
  // -1.
  struct Case {
    int door;
    float box[6];
    int result;
  } cases[] = {
      {1, {2, 2, 0, 4, -7, 7}, 1},   {1, {3, -3, 0, 4, -7, 7}, -1}, {1, {-3, 3, 4, 0, -7, 7}, -1},
      {1, {-3, 3, 0, 4, 7, -7}, -1}, {2, {-3, 3, 0, 4, -7, 7}, -1}, {-1, {-3, 3, 0, 4, -7, 7}, -1},
      {0, {-3, 3, 0, 0, -7, 7}, 1},
  };
  for (const Case& c : cases) {
    // The rows share one record, so their order matters: the first sets xMin to 2, and the refused
    // rows bring 3 or -3, so a partly stored box would show.
    float before = record->xMin;
    int result =
        record->DefineAirlock(c.door, c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
    EXPECT_EQ(result, c.result) << "door " << c.door << " x " << c.box[0] << ".." << c.box[1];
    if (result != 1) {
      EXPECT_EQ(record->xMin, before);
    }
  }
  // Two boxes were accepted, yet there is one point: a new definition reuses it.
  EXPECT_EQ(AirlockPoints("Ship").size(), 1u);
}

TEST_F(AirlockTest, PublishingBeforeTheBoxIsDropped) {
  LoadShips({LandedShip("Ship")});
  CrewManager crew;
  ASSERT_EQ(crew.Init(Handle("Ship")), 1);
  AirlockRecord* record = crew.Airlock();
  // The record exists after Init but has no point yet. Each setter must refuse and leave its field
  // at the default, 1000 and 1 below, rather than store a value nobody was told of.
  EXPECT_EQ(record->SetFreeSeats(5), -1);
  EXPECT_EQ(record->SetAirlockMark(5), -1);
  EXPECT_EQ(record->SetDeleteOnEntry(0), -1);
  EXPECT_EQ(record->freeSeats, 1000);
  EXPECT_EQ(record->deleteOnEntry, 1);
  EXPECT_EQ(record->DockedFreeSeats(0), -1);
}

TEST_F(AirlockTest, DockedFreeSeatsReadsTheFirstExactUMmuPoint) {
  // Seats are cut towards zero (2.9 gives 2, -0.5 gives 0) and held at the largest int for 1e300.
  // The id must match in case and length, so "UMMU" with 7 is passed over for "UMmu" with 4; of
  // two exact matches the first wins, 1 and not 6.
  struct Case {
    const char* ids[2];
    double seats[2];
    int want;
  } cases[] = {
      {{"UMmu", nullptr}, {2.9, 0}, 2},   {{"UMmu", nullptr}, {-0.5, 0}, 0},
      {{"UMmu", nullptr}, {-1.5, 0}, -1}, {{"UMmuX", "ummu"}, {3, 3}, -1},
      {{"UMMU", "UMmu"}, {7, 4}, 4},      {{"UMmu", "UMmu"}, {1, 6}, 1},
      {{nullptr, nullptr}, {0, 0}, -1},   {{"UMmu", nullptr}, {1e300, 0}, 2147483647},
  };
  const int n = sizeof cases / sizeof cases[0];
  // All eight pairs stand in one world, so each ship must read its own docked partner and not
  // another's.
  std::vector<std::string> blocks;
  for (int i = 0; i < n; ++i) {
    blocks.push_back(LandedShip("Ship" + std::to_string(i), 10 + 0.1 * i));
    blocks.push_back(LandedShip("Other" + std::to_string(i), 10.05 + 0.1 * i));
  }
  LoadShips(blocks);
  CrewManager crews[n];
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    std::string ship = "Ship" + std::to_string(i), other = "Other" + std::to_string(i);
    SetUpLikeVessel(crews[i], ship);
    // Asked before docking, so that a later count can only come from the docked ship.
    EXPECT_EQ(crews[i].Airlock()->DockedFreeSeats(0), -1) << "nothing docked";
    for (int k = 0; k < 2; ++k) {
      if (c.ids[k])
        AddChildPoint(other, _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, c.seats[k]), c.ids[k]);
    }
    std::string error;
    ASSERT_TRUE(world().Dock(*world().FindVessel(ship), 0, *world().FindVessel(other), 0, &error))
        << error;
    EXPECT_EQ(crews[i].Airlock()->DockedFreeSeats(0), c.want) << "case " << i;
    EXPECT_EQ(crews[i].Airlock()->DockedFreeSeats(1), -1) << "no such port";
  }
}

TEST_F(AirlockTest, NonFiniteAnnouncementsArePassedOver) {
  LoadShips({LandedShip("Ship"), LandedShip("Other", 12.6)});
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship");
  // A NaN seat count must not end the search: the first point is skipped and the second one's 3 is
  // returned. Converting NaN to an int is undefined in C++, so it has to be caught before the
  // cast.
  AddChildPoint("Other", _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, NAN));
  AddChildPoint("Other", _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 3));
  std::string error;
  ASSERT_TRUE(world().Dock(*world().FindVessel("Ship"), 0, *world().FindVessel("Other"), 0, &error))
      << error;
  EXPECT_EQ(crew.Airlock()->DockedFreeSeats(0), 3);
}

TEST_F(AirlockTest, MissingCrewAddOnRefusesAndKeepsTheCounter) {
  LoadShips({LandedShip("Ship")});
  // The module must be gone before Init, which is where its absence is noticed.
  tw.RemoveFile("Modules\\UMmu.dll");
  CrewManager crew;
  EXPECT_EQ(crew.Init(Handle("Ship")), -999);
  // A refused Init must not use up a record. The box call then answers 0, for a manager that is
  // not set up, and not the -1 of a bad box.
  EXPECT_EQ(CrewState().nextAirlockIndex, 0);
  EXPECT_EQ(crew.setupState, 0);
  EXPECT_EQ(crew.DefineAirlockBox(1, -3, 3, 0, 4, -7, 7), 0);
  EXPECT_TRUE(AirlockPoints("Ship").empty());
  EXPECT_GT(crew.noticeUntil, 0);
  EXPECT_EQ(CrewState().identity.loaded, 0);
}

TEST_F(AirlockTest, ARecordInUseIsNeverSharedAndComesBackWhenItsShipIsGone) {
  LoadShips({LandedShip("ShipA"), LandedShip("ShipB", 12.6), LandedShip("ShipC", 12.7)});
  // All three managers live to the end of the test, so `a` outlives its ship while `c` takes over
  // record 0.
  CrewManager a, b, c;
  SetUpLikeVessel(a, "ShipA");
  SetUpLikeVessel(b, "ShipB");
  EXPECT_EQ(a.airlockIndex, 0);
  EXPECT_EQ(b.airlockIndex, 1);
  EXPECT_EQ(CrewState().nextAirlockIndex, 2);

  // ShipA is destroyed; its manager object lingers but its record is free.
  ASSERT_TRUE(world().DeleteVessel("ShipA"));
  world().Step();
  // Left at 2, the search would begin at a record not yet used and the reuse would go untested.
  CrewState().nextAirlockIndex = 0;  // point the search at the dead ship's record
  SetUpLikeVessel(c, "ShipC");
  EXPECT_EQ(c.airlockIndex, 0);
  EXPECT_EQ(a.Airlock(), nullptr);  // the old holder no longer reaches it
  EXPECT_EQ(c.Airlock()->vesselHandle, Handle("ShipC"));
  EXPECT_EQ(b.Airlock()->vesselHandle, Handle("ShipB"));
}

TEST_F(AirlockTest, AManagerGivesItsRecordBackWhenDestroyed) {
  LoadShips({LandedShip("ShipA"), LandedShip("ShipB", 12.6)});
  {
    // The inner scope destroys the manager while ShipA still exists, so only the manager's end,
    // not the loss of its ship, can free the record.
    CrewManager a;
    SetUpLikeVessel(a, "ShipA");
    EXPECT_EQ(a.airlockIndex, 0);
  }
  CrewState().nextAirlockIndex = 0;
  CrewManager b;
  SetUpLikeVessel(b, "ShipB");
  EXPECT_EQ(b.airlockIndex, 0);
}

TEST_F(AirlockTest, AllRecordsHeldRefusesWithMinusOneAndSaysSo) {
  std::vector<std::string> blocks;
  // One ship more than there are records: S0 to S100. The literal "S100" and the 100 in the
  // expected message both rely on kAirlockRecords being 100.
  for (int i = 0; i <= kAirlockRecords; ++i) {
    blocks.push_back(LandedShip("S" + std::to_string(i), 10 + 0.01 * i));
  }
  LoadShips(blocks);
  // Held by pointer so that growing the vector never moves or copies a manager, whose destruction
  // would give a record back.
  std::vector<std::unique_ptr<CrewManager>> crews;
  for (int i = 0; i < kAirlockRecords; ++i) {
    crews.push_back(std::make_unique<CrewManager>());
    ASSERT_EQ(crews.back()->Init(Handle("S" + std::to_string(i))), 1) << i;
  }
  CrewManager last;
  // -1 means the table is full, as opposed to -999 for a missing add-on.
  EXPECT_EQ(last.Init(Handle("S100")), -1);
  EXPECT_EQ(last.airlockIndex, -1);
  EXPECT_EQ(last.DefineAirlockBox(1, -3, 3, 0, 4, -7, 7), 0);
  last.ShowAddonNotice("Halvex Miner MkI");
  EXPECT_STREQ(oapiDebugString(),
               "Halvex Miner MkI ERROR UMMU 2.0 not initialised: all 100 airlock records are in "
               "use.");
  // Compares all 4950 pairs, so no two ships can have been given the same record.
  for (int i = 0; i < kAirlockRecords; ++i) {
    for (int j = i + 1; j < kAirlockRecords; ++j) {
      ASSERT_NE(crews[i]->airlockIndex, crews[j]->airlockIndex);
    }
  }

  // One ship goes: its record serves the waiting one.
  int freed = crews[57]->airlockIndex;
  ASSERT_TRUE(world().DeleteVessel("S57"));
  world().Step();
  // The manager that was refused is used again, so a failed Init must leave it fit for another
  // try. Just one record is free, and the search has to find it wherever it starts.
  EXPECT_EQ(last.Init(Handle("S100")), 1);
  EXPECT_EQ(last.airlockIndex, freed);
}

}  // namespace
}  // namespace crew_test
