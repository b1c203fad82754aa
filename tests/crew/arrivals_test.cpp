// Crew coming aboard: crew vessels walking into the airlock box and transfer
// vessels meant for this ship; and every case in which the member must stay
// outside rather than be lost or counted twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "crew/airlock.h"
#include "crew/crew_manager.h"
#include "crew/exchange_record.h"
#include "crew/hand_over.h"
#include "crew_world.h"

namespace crew_test {
namespace {

class ArrivalsTest : public CrewWorld {
 protected:
  void SetUp() override {
    tw.WriteFile("config\\vessels\\UMmuBare.cfg", "Mass = 70\nSize = 1\n");
    LoadShips({FlyingShip("Ship")});
    SetUpLikeVessel(crew, "Ship", 100);
    world().SetFocus(world().FindVessel("Ship"));
  }
  // Scans at once, as the next due scan would.
  int ArriveNow() {
    ScanNow(crew);
    return crew.ProcessArrivals();
  }
  void WriteTransferFile(const std::string& bytes) { tw.WriteFile("config\\UMmutmpT.cfg", bytes); }
  static std::string RecordBytes(const char* name, int age, int pulse, int weight) {
    CrewExchangeRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.age = age, r.pulse = pulse, r.weight = weight, r.evaSetting = 100;
    unsigned char bytes[kExchangeRecordSize];
    EncodeExchangeRecord(r, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  CrewManager crew;
};

TEST_F(ArrivalsTest, TheBoxIsOpenAtItsBounds) {
  struct Case {
    VECTOR3 at;
    bool enters;
  } cases[] = {
      {_V(0, 2, 0), true},     {_V(0, 0, 0), false},     {_V(3.01, 2, 0), false},
      {_V(2.99, 2, 0), true},  {_V(-3.01, 2, 0), false}, {_V(-2.99, 2, 0), true},
      {_V(0, 4.01, 0), false}, {_V(0, 3.99, 0), true},   {_V(0, -0.01, 0), false},
      {_V(0, 2, 7.01), false}, {_V(0, 2, 6.99), true},   {_V(0, 2, -7.01), false},
      {_V(0, 2, -6.99), true},
  };
  int aboard = 0;
  int k = 0;
  for (const Case& c : cases) {
    std::string name = "UMmu_Walker" + std::to_string(k++);
    CreateAt(name, "UMmuWalker", "Ship", c.at);
    int result = ArriveNow();
    EXPECT_EQ(result, c.enters ? 1 : 0) << c.at.x << " " << c.at.y << " " << c.at.z;
    if (c.enters) ++aboard;
    world().Step();
    EXPECT_EQ(Handle(name) == nullptr, c.enters) << name;
    if (!c.enters) world().DeleteVessel(name), world().Step();
  }
  EXPECT_EQ(crew.CrewCount(), aboard);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Ship")), kShipMass + 81 * aboard);
}

TEST_F(ArrivalsTest, AnEvaMemberComesAboardWithRoleAndAge) {
  CreateAt("UMmu_Tech-Ann_Lee", "UMmuWalker", "Ship", _V(0, 2, 0));
  world().SetFocus(world().FindVessel("UMmu_Tech-Ann_Lee"));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Ann Lee");
  EXPECT_STREQ(crew.RoleOfMember(crew.LastArrivalName()), "Tech");
  EXPECT_EQ(crew.AgeOfMember(crew.LastArrivalName()), 33);
  EXPECT_EQ(crew.roster[0].pulse, 72);
  EXPECT_DOUBLE_EQ(crew.roster[0].weight, 81);
  EXPECT_EQ(world().Focus(), world().FindVessel("Ship"));
  world().Step();
  EXPECT_EQ(Handle("UMmu_Tech-Ann_Lee"), nullptr);
  EXPECT_EQ(AirlockPoints("Ship")[0].rotation.z, 99);
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);

  CreateAt("UMmu_Ann_Lee1", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Ann Lee1");
  EXPECT_STREQ(crew.RoleOfMember("Ann Lee1"), "");
}

TEST_F(ArrivalsTest, LastArrivalNameIsTheNameAsStored) {
  // The name is cut to 25 characters and sanitized as the roster keeps it,
  // so the ship's message can look the member up.
  CreateAt("UMmu_Doc-Jo.Anne_Abcdefghijklmnopqrstu", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Jo Anne Abcdefghijklmnopq");
  EXPECT_EQ(crew.AgeOfMember(crew.LastArrivalName()), 33);
  EXPECT_STREQ(crew.RoleOfMember(crew.LastArrivalName()), "Doc");
}

TEST_F(ArrivalsTest, ScansEveryThirdStepOfATenth) {
  ScanNow(crew);
  EXPECT_EQ(crew.ProcessArrivals(), 0);  // this scan finds nobody and restarts the timer
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(StepWithArrivals({&crew}), 0);
  EXPECT_EQ(StepWithArrivals({&crew}), 0);
  EXPECT_EQ(StepWithArrivals({&crew}), 1);
}

TEST_F(ArrivalsTest, UnfitVesselsAreNeverTakenNorStandInTheWay) {
  CreateAt("UMmu_One", "UMmuOnePoint", "Ship", _V(0, 2, 0));  // one parent point only
  CreateAt("Ann", "UMmuWalker", "Ship", _V(0, 2, 1));         // name shorter than 5
  CreateAt("UMmu_", "UMmuWalker", "Ship", _V(0, 2, -1));      // empty name
  CreateAt("UMmu_Capt-", "UMmuWalker", "Ship", _V(0, 2, 2));  // empty name after the role
  CreateAt("NotUMmu_Kim", "TestShip", "Ship", _V(0, 2, -2));  // not a crew class
  for (int i = 0; i < 10; ++i) EXPECT_EQ(StepWithArrivals({&crew}), 0);
  EXPECT_EQ(crew.CrewCount(), 0);
  for (const char* name : {"UMmu_One", "Ann", "UMmu_", "UMmu_Capt-", "NotUMmu_Kim"}) {
    EXPECT_NE(Handle(name), nullptr) << name;
  }
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Kim");
}

TEST_F(ArrivalsTest, AClosedDoorTakesNobody) {
  ASSERT_EQ(crew.DefineAirlockBox(0, -3, 3, 0, 4, -7, 7), 1);
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(StepWithArrivals({&crew}), 0);
  EXPECT_NE(Handle("UMmu_Kim"), nullptr);
}

TEST_F(ArrivalsTest, AFullShipLeavesTheMemberOutside) {
  ASSERT_EQ(crew.SetSeatCount(1), 1);
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 0);
  world().Step();
  EXPECT_NE(Handle("UMmu_Kim"), nullptr);
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Ship")), kShipMass + 62);
  EXPECT_EQ(PlacesOf("Kim", {&crew}), 1);
}

TEST_F(ArrivalsTest, AVesselTheHostCannotDeleteStaysOutside) {
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  world().InjectFault(sim::FaultKind::Delete, 1);
  EXPECT_EQ(ArriveNow(), 0);
  world().Step();
  EXPECT_NE(Handle("UMmu_Kim"), nullptr);
  EXPECT_EQ(crew.CrewCount(), 0);
  EXPECT_EQ(ArriveNow(), 1);
  world().Step();
  EXPECT_EQ(PlacesOf("Kim", {&crew}), 1);
}

TEST_F(ArrivalsTest, TwoShipsNeverTakeTheSameMember) {
  CreateAt("Other", "TestShip", "Ship", _V(0, 0, 1));  // its box overlaps ours
  CrewManager other;
  SetUpLikeVessel(other, "Other", 5);
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0.5));
  ScanNow(crew);
  ScanNow(other);
  int first = crew.ProcessArrivals();
  int second = other.ProcessArrivals();
  EXPECT_EQ(first + second, 1);
  world().Step();
  EXPECT_EQ(PlacesOf("Kim", {&crew, &other}), 1);
}

// However many members come aboard elsewhere in the step before a second
// ship scans, the one it shares with the first is not taken twice.
TEST_F(ArrivalsTest, ManyArrivalsInOneStepNeverDoubleAMember) {
  const int kCrowd = 12;
  std::vector<std::unique_ptr<CrewManager>> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    std::string ship = "Far" + std::to_string(i);
    CreateAt(ship, "TestShip", "Ship", _V(100.0 * (i + 1), 0, 0));
    crowd.push_back(std::make_unique<CrewManager>());
    SetUpLikeVessel(*crowd.back(), ship, 1);
    CreateAt("UMmu_Walker" + std::to_string(i), "UMmuWalker", ship, _V(0, 2, 0));
  }
  CreateAt("Other", "TestShip", "Ship", _V(0, 0, 1));
  CrewManager other;
  SetUpLikeVessel(other, "Other", 5);
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0.5));
  int taken = 0;
  ScanNow(crew);
  taken += crew.ProcessArrivals() > 0;
  for (auto& c : crowd) {
    ScanNow(*c);
    taken += c->ProcessArrivals() > 0;
  }
  ScanNow(other);
  taken += other.ProcessArrivals() > 0;
  EXPECT_EQ(taken, kCrowd + 1);
  world().Step();
  EXPECT_EQ(PlacesOf("Kim", {&crew, &other}), 1);
}

TEST_F(ArrivalsTest, ASentOutMemberIsTakenBackOnlyAfterLeavingTheBox) {
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  ASSERT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);  // placed inside the box
  for (int i = 0; i < 10; ++i) EXPECT_EQ(StepWithArrivals({&crew}), 0);
  EXPECT_NE(Handle("UMmu_Ann_Lee"), nullptr);
  PlaceAt("UMmu_Ann_Lee", "Ship", _V(0, 2, 20));
  EXPECT_EQ(ArriveNow(), 0);
  PlaceAt("UMmu_Ann_Lee", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Ann Lee");
  world().Step();
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Ship")), kShipMass + 62);
}

TEST_F(ArrivalsTest, PeerNumbersAreCheckedAndClamped) {
  CreateAt("UMmu_Nan", "UMmuBare", "Ship", _V(0, 2, 0));
  VESSEL* v = Interface("UMmu_Nan");
  v->CreateAttachment(true, _V(0, -0.9, 0), _V(0, -1, 0), _V(0, 0, 1), "Carry");
  v->CreateAttachment(true, _V(NAN, 70, 80), _V(0, 0, 0), _V(0, 0, 0), "U-Mm");
  EXPECT_EQ(ArriveNow(), 0);

  CreateAt("UMmu_Huge", "UMmuBare", "Ship", _V(0, 2, 1));
  v = Interface("UMmu_Huge");
  v->CreateAttachment(true, _V(0, -0.9, 0), _V(0, -1, 0), _V(0, 0, 1), "Carry");
  v->CreateAttachment(true, _V(1e12, -1e12, 1e300), _V(0, 0, 0), _V(0, 0, 0), "U-Mm");
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Huge");
  EXPECT_EQ(crew.roster[0].age, 140);
  EXPECT_EQ(crew.roster[0].pulse, 0);
  EXPECT_DOUBLE_EQ(crew.roster[0].weight, 300);
  world().Step();
  EXPECT_NE(Handle("UMmu_Nan"), nullptr);
}

TEST_F(ArrivalsTest, ATransferVesselForThisShipIsTakenFromTheFile) {
  WriteTransferFile(RecordBytes("UMmu_Capt-Ann Lee", 34, 70, 62));
  CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), _V(34, 70, 62));  // anywhere: no box test
  EXPECT_EQ(ArriveNow(), 2);
  EXPECT_STREQ(crew.LastArrivalName(), "Ann Lee");
  EXPECT_STREQ(crew.RoleOfMember("Ann Lee"), "Capt");
  EXPECT_EQ(crew.AgeOfMember("Ann Lee"), 34);
  EXPECT_DOUBLE_EQ(crew.roster[0].weight, 62);
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  world().Step();
  EXPECT_EQ(Handle("UMmuTShip"), nullptr);
}

// The one transfer file holds the record of whichever hand-over wrote it
// last (or of another run in the same folder). A record whose age, pulse or
// weight differ from the hand-over's member point is someone else's: she is
// not taken from it, and the file and the vessel stay as they are.
TEST_F(ArrivalsTest, ARecordThatIsNotTheHandOversIsNotTaken) {
  const std::string record = RecordBytes("UMmu_Capt-Ann Lee", 34, 70, 62);
  const VECTOR3 points[] = {_V(35, 70, 62), _V(34, 71, 62), _V(34, 70, 61)};
  for (const VECTOR3& point : points) {
    SCOPED_TRACE(point.x + point.y + point.z);
    WriteTransferFile(record);
    CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), point);
    EXPECT_EQ(ArriveNow(), 0);
    world().Step();
    EXPECT_NE(Handle("UMmuTShip"), nullptr);
    EXPECT_EQ(tw.ReadFile("config/UMmutmpT.cfg"), record);
    EXPECT_EQ(crew.CrewCount(), 0);
    ASSERT_TRUE(world().DeleteVessel("UMmuTShip"));
    world().Step();
  }
}

TEST_F(ArrivalsTest, TheTransferFileIsReadOnlyWhole) {
  CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), _V(34, 70, 62));
  EXPECT_EQ(ArriveNow(), 0);  // no file
  WriteTransferFile(RecordBytes("UMmu_Capt-Ann Lee", 34, 70, 62).substr(0, 50));
  EXPECT_EQ(ArriveNow(), 0);  // a short file
  world().Step();
  EXPECT_NE(Handle("UMmuTShip"), nullptr);
  EXPECT_EQ(tw.ReadFile("config/UMmutmpT.cfg").size(), 50u);
  EXPECT_EQ(crew.CrewCount(), 0);

  // A name field without terminator ends at its 40th byte.
  std::string bytes = RecordBytes("", 34, 70, 62);
  std::string name = "UMmu_Capt-" + std::string(30, 'A');
  bytes.replace(0, 40, name);
  WriteTransferFile(bytes);
  EXPECT_EQ(ArriveNow(), 2);
  EXPECT_STREQ(crew.MemberNameAt(0), std::string(25, 'A').c_str());
  EXPECT_STREQ(crew.RoleOfMember(crew.MemberNameAt(0)), "Capt");
}

// A full ship with no ship docked to it that could take her: the member
// handed over is not left in the hand-over for good, she steps out on EVA
// from the receiver's airlock, whole, and can walk to any ship.
TEST_F(ArrivalsTest, ATransferNoShipCanTakeGoesOutOnEva) {
  ASSERT_EQ(crew.SetSeatCount(1), 1);
  ASSERT_EQ(crew.AddMember("Bob", 40, 70, 80), 1);
  WriteTransferFile(RecordBytes("UMmu_Capt-Ann Lee", 34, 70, 62));
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));  // in the box, before her in the list
  CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), _V(34, 70, 62));
  EXPECT_EQ(ArriveNow(), 0);
  world().Step();
  EXPECT_EQ(Handle("UMmuTShip"), nullptr);
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  ASSERT_NE(Handle("UMmu_Capt-Ann_Lee"), nullptr);
  PointVectors member = LastParentPoint("UMmu_Capt-Ann_Lee");
  EXPECT_DOUBLE_EQ(member.position.x, 34);
  EXPECT_DOUBLE_EQ(member.position.z, 62);
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_NE(Handle("UMmu_Kim"), nullptr);  // the full ship took nobody
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Ship")), kShipMass + 80);
}

// The same, with the host refusing to delete the hand-over and then her EVA
// vessel: she is out, and the hand-over she left carries nobody. It holds no
// transfer back, no ship takes it, also once a record that fits it is in the
// file again and there is a seat, and it goes as soon as the host lets it.
TEST_F(ArrivalsTest, AnEmptiedHandOverCarriesNobody) {
  ASSERT_EQ(crew.SetSeatCount(1), 1);
  ASSERT_EQ(crew.AddMember("Bob", 40, 70, 80), 1);
  const std::string record = RecordBytes("UMmu_Capt-Ann Lee", 34, 70, 62);
  WriteTransferFile(record);
  CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), _V(34, 70, 62));
  ASSERT_TRUE(HandOverInProgress());
  world().InjectFault(sim::FaultKind::Delete, 3);  // the hand-over, her EVA vessel, the hand-over
  EXPECT_EQ(ArriveNow(), 0);
  world().Step();
  ASSERT_NE(Handle("UMmu_Capt-Ann_Lee"), nullptr);
  ASSERT_NE(Handle("UMmuTShip"), nullptr);
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  EXPECT_FALSE(HandOverInProgress());

  crew.RemoveMemberAt(0);  // a seat again, and her record in the file
  WriteTransferFile(record);
  EXPECT_EQ(ArriveNow(), 0);  // the host refuses its deletion once more
  world().Step();
  EXPECT_EQ(crew.CrewCount(), 0);
  EXPECT_NE(Handle("UMmuTShip"), nullptr);
  EXPECT_EQ(tw.ReadFile("config/UMmutmpT.cfg"), record);
  EXPECT_FALSE(HandOverInProgress());
  StepWithArrivals({&crew});
  world().Step();
  EXPECT_EQ(Handle("UMmuTShip"), nullptr);  // deleted at the first step the host allowed
}

TEST_F(ArrivalsTest, ATransferVesselForAnotherShipDoesNotStandInTheWay) {
  CreateAt("UMmuTElsewhere", "UMmuWalker", "Ship", _V(0, 2, 1));
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Kim");
  world().Step();
  EXPECT_NE(Handle("UMmuTElsewhere"), nullptr);
}

// A member standing in the box when the scenario was saved was on her way
// out as often as in: a load moves nobody, she boards once she walks in.
TEST_F(ArrivalsTest, ALoadMovesNobody) {
  CreateAt("UMmu_Kim", "UMmuWalker", "Ship", _V(0, 2, 0));
  crew.ParseScenarioLine("STATUS Landed Vesta");  // the ship's block is being read
  for (int i = 0; i < 10; ++i) EXPECT_EQ(StepWithArrivals({&crew}), 0);
  PlaceAt("UMmu_Kim", "Ship", _V(0, 2, 20));
  EXPECT_EQ(ArriveNow(), 0);
  PlaceAt("UMmu_Kim", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  world().Step();
  EXPECT_EQ(PlacesOf("Kim", {&crew}), 1);
}

// More members go out on EVA than the ship remembers one by one, and all
// stand at the EVA point in the box: none comes back aboard before she has
// walked out, and once all have, the ship takes them again as usual.
TEST_F(ArrivalsTest, MoreLeaversThanTheMemoryHoldsAreNotTakenBackUntilTheyWalkOut) {
  const int count = kRecentLeavers + 8;
  auto member = [](int i) { return "M" + std::to_string(i); };
  for (int i = 0; i < count; ++i) ASSERT_EQ(crew.AddMember(member(i).c_str(), 30, 70, 80), 1);
  for (int i = 0; i < count; ++i) ASSERT_EQ(crew.SendMemberOut(member(i).c_str()), kSendEva);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(StepWithArrivals({&crew}), 0) << "step " << i;
  EXPECT_EQ(crew.CrewCount(), 0);
  EXPECT_EQ(VesselsNamed("UMmu_M").size(), static_cast<size_t>(count));

  for (int i = 0; i < count; ++i) PlaceAt("UMmu_" + member(i), "Ship", _V(0, 2, 40));
  for (int i = 0; i < 5; ++i) StepWithArrivals({&crew});
  PlaceAt("UMmu_M0", "Ship", _V(0, 2, 0));
  int result = 0;
  for (int i = 0; i < 5 && result == 0; ++i) result = StepWithArrivals({&crew});
  EXPECT_EQ(result, kArrivalEva);
  EXPECT_STREQ(crew.LastArrivalName(), "M0");
}

// A loaded block names a hand-over for this ship, standing in its box, as a
// crew vessel not yet outside. A hand-over walks nowhere: remembered as one,
// it would never come aboard, so the ship does not take it for a leaver.
TEST_F(ArrivalsTest, AHandOverNamedAsALeaverStillComesAboard) {
  crew.ParseScenarioLine("UMMUSCAN 0.1");
  crew.ParseScenarioLine("UMMULEFT UMmuTShip");
  WriteTransferFile(RecordBytes("UMmu_Capt-Ann Lee", 34, 70, 62));
  CreateHandOver("UMmuTShip", "Ship", _V(0, 2, 0), _V(34, 70, 62));
  int result = 0;
  for (int i = 0; i < 20 && result == 0; ++i) result = StepWithArrivals({&crew});
  EXPECT_EQ(result, kArrivalTransfer);
  EXPECT_STREQ(crew.LastArrivalName(), "Ann Lee");
}

// Several members in the box: one comes aboard a scan, the first in the
// vessel list; one taken in this step is passed over by the next scan.
TEST_F(ArrivalsTest, OneMemberAScanTheFirstInTheVesselList) {
  CreateAt("UMmu_Amy", "UMmuWalker", "Ship", _V(0, 2, 1));
  CreateAt("UMmu_Bea", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_STREQ(crew.LastArrivalName(), "Amy");
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_EQ(ArriveNow(), 1);  // the same step: Amy's vessel still stands in the list
  EXPECT_STREQ(crew.LastArrivalName(), "Bea");
  world().Step();
  EXPECT_EQ(crew.CrewCount(), 2);
  EXPECT_EQ(PlacesOf("Amy", {&crew}), 1);
  EXPECT_EQ(PlacesOf("Bea", {&crew}), 1);
}

// A hand-over whose file names nobody brings nobody: the vessel and the file
// stay as they are, so nothing of the member is lost.
TEST_F(ArrivalsTest, AHandOverWhoseFileNamesNobodyStaysOutside) {
  for (const char* fileName : {"UMmu_Capt-", "UMmu_", "UMm"}) {
    WriteTransferFile(RecordBytes(fileName, 34, 70, 62));
    CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), _V(34, 70, 62));
    EXPECT_EQ(ArriveNow(), 0) << fileName;
    world().Step();
    EXPECT_NE(Handle("UMmuTShip"), nullptr) << fileName;
    EXPECT_TRUE(tw.Exists("config/UMmutmpT.cfg")) << fileName;
    EXPECT_EQ(crew.CrewCount(), 0) << fileName;
    world().DeleteVessel("UMmuTShip");
    world().Step();
  }
}

// The record shows the member the scan last read, also one it passed over,
// until another is read; the vessel handed on is cleared within the call.
TEST_F(ArrivalsTest, TheRecordShowsTheMemberLastRead) {
  // What the record shows after a call: name text, age, pulse, weight.
  auto shown = [this] {
    const AirlockRecord* r = crew.Airlock();
    char text[40];
    r->EnteredNameText(text, sizeof text);
    EXPECT_EQ(r->EnteredVessel(), nullptr);
    return std::string(text) + "/" + std::to_string(r->EnteredAge()) + "/" +
           std::to_string(r->EnteredPulse()) + "/" + std::to_string(r->EnteredWeight());
  };
  CreateAt("UMmu_Tech-Ann_Lee", "UMmuWalker", "Ship", _V(0, 2, 0));
  EXPECT_EQ(ArriveNow(), 1);
  EXPECT_EQ(shown(), "Tech-Ann Lee/33/72/81");
  world().Step();

  CreateAt("UMmu_Capt-", "UMmuWalker", "Ship", _V(0, 2, 0));  // names nobody: passed over
  EXPECT_EQ(ArriveNow(), 0);
  EXPECT_EQ(shown(), "Capt-/33/72/81");

  WriteTransferFile(RecordBytes("UMmu_Doc-Bo Kim", 50, 60, 70));
  CreateHandOver("UMmuTShip", "Ship", _V(40, 0, 40), _V(50, 60, 70));  // after her in the list
  EXPECT_EQ(ArriveNow(), 2);
  EXPECT_EQ(shown(), "Doc-Bo Kim/50/60/70");
}

TEST_F(ArrivalsTest, EnteredNameTextIsBounded) {
  AirlockRecord* r = crew.Airlock();
  char out[40];
  std::snprintf(r->enteredName, sizeof r->enteredName, "UMm");
  r->EnteredNameText(out, sizeof out);
  EXPECT_STREQ(out, "");
  std::snprintf(r->enteredName, sizeof r->enteredName, "UMmu_%s", std::string(34, 'B').c_str());
  r->EnteredNameText(out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(32, 'B'));
  char small[6];
  r->EnteredNameText(small, sizeof small);
  EXPECT_STREQ(small, "BBBBB");
}

}  // namespace
}  // namespace crew_test
