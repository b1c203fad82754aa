// Crew in a world whose host gives a deleted vessel's handle to the next
// vessel created: a crew vessel taken aboard is remembered only as long as
// its handle still names it, so the vessel made next under that handle is
// seen for what it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crew/crew_manager.h"
#include "crew/exchange_record.h"
#include "crew_world.h"

namespace crew_test {
namespace {

class CrewReusedHandles : public CrewWorld {
 protected:
  CrewReusedHandles() : CrewWorld(vorkel_test::HandlesReused(true)) {}
};

// A member walks in and her crew vessel goes at the end of the step; the
// next member to walk in comes under the same handle and is taken at the
// next scan, as anyone else would be.
TEST_F(CrewReusedHandles, AWalkerUnderATakenWalkersHandleComesAboard) {
  CrewManager crew;
  LoadShips({FlyingShip("Ship")});
  SetUpLikeVessel(crew, "Ship", 2);
  OBJHANDLE first = CreateAt("UMmu_Ann_Lee", "UMmuWalker", "Ship", _V(0, 2, 0));
  ScanNow(crew);
  ASSERT_EQ(crew.ProcessArrivals(), kArrivalEva);
  world().Step(0.1);  // her crew vessel goes
  ASSERT_EQ(Handle("UMmu_Ann_Lee"), nullptr);
  ASSERT_EQ(CreateAt("UMmu_Bob_Ray", "UMmuWalker", "Ship", _V(0, 2, 0)), first);
  ScanNow(crew);
  EXPECT_EQ(crew.ProcessArrivals(), kArrivalEva);
  EXPECT_STREQ(crew.LastArrivalName(), "Bob Ray");
  EXPECT_EQ(crew.CrewCount(), 2);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("Ship")), kShipMass + 2 * 81);
  world().Step(0.1);
  EXPECT_EQ(PlacesOf("Bob Ray", {&crew}), 1);
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
}

// A member comes aboard and goes out on EVA again at once: her new crew
// vessel has her old one's name and gets its handle. It is a leaver like any
// other: not taken back until she has been outside the box, then taken.
TEST_F(CrewReusedHandles, AMemberSentOutUnderHerOldHandleWaitsUntilOutside) {
  CrewManager crew;
  LoadShips({FlyingShip("Ship")});
  SetUpLikeVessel(crew, "Ship", 2);
  OBJHANDLE first = CreateAt("UMmu_Ann_Lee", "UMmuWalker", "Ship", _V(0, 2, 0));
  ScanNow(crew);
  ASSERT_EQ(crew.ProcessArrivals(), kArrivalEva);
  world().Step(0.1);  // her crew vessel goes
  ASSERT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  ASSERT_EQ(Handle("UMmu_Ann_Lee"), first);
  for (int scan = 0; scan < 3; ++scan) {
    ScanNow(crew);
    EXPECT_EQ(StepWithArrivals({&crew}), kArrivalNone) << scan;
  }
  EXPECT_EQ(crew.CrewCount(), 0);
  PlaceAt("UMmu_Ann_Lee", "Ship", _V(0, 2, 20));
  ScanNow(crew);
  EXPECT_EQ(StepWithArrivals({&crew}), kArrivalNone);
  PlaceAt("UMmu_Ann_Lee", "Ship", _V(0, 2, 0));
  ScanNow(crew);
  EXPECT_EQ(StepWithArrivals({&crew}), kArrivalEva);
  world().Step(0.1);
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
}

// Two docked pairs, every ship a crew client. B takes the first hand-over
// from A; A's next hand-over to B gets the handle of the one B took. That
// one is under way, so the hand-over file is A's until B has read it: D
// cannot be handed a member meanwhile, and each member ends in one place.
TEST_F(CrewReusedHandles, AHandOverUnderATakenHandOversHandleIsUnderWay) {
  CrewManager a, b, c, d;
  LoadShips({LandedShip("ShipA", 10), LandedShip("ShipB", 10.05), LandedShip("ShipC", 11),
             LandedShip("ShipD", 11.05)});
  SetUpLikeVessel(a, "ShipA", 2);
  SetUpLikeVessel(b, "ShipB", 2);
  SetUpLikeVessel(c, "ShipC", 2);
  SetUpLikeVessel(d, "ShipD", 2);
  std::string error;
  ASSERT_TRUE(
      world().Dock(*world().FindVessel("ShipA"), 0, *world().FindVessel("ShipB"), 0, &error))
      << error;
  ASSERT_TRUE(
      world().Dock(*world().FindVessel("ShipC"), 0, *world().FindVessel("ShipD"), 0, &error))
      << error;
  ASSERT_EQ(a.AddMember("Ann Lee", 34, 70, 62, "Capt"), 1);
  ASSERT_EQ(a.AddMember("Bob Ray", 40, 65, 80, "Tech"), 1);
  ASSERT_EQ(c.AddMember("Cid Moe", 50, 60, 90, "Doc"), 1);

  ASSERT_EQ(a.SendMemberOut("Ann Lee"), kSendTransfer);
  OBJHANDLE firstHandOver = Handle("UMmuTShipB");
  ScanNow(b);
  ASSERT_EQ(StepWithArrivals({&b}), kArrivalTransfer);
  world().Step(0.1);  // the first hand-over's vessel goes
  ASSERT_EQ(Handle("UMmuTShipB"), nullptr);

  ASSERT_EQ(a.SendMemberOut("Bob Ray"), kSendTransfer);
  ASSERT_EQ(Handle("UMmuTShipB"), firstHandOver);  // the host gave the handle again
  EXPECT_NE(c.SendMemberOut("Cid Moe"), kSendTransfer);
  EXPECT_EQ(Handle("UMmuTShipD"), nullptr);
  EXPECT_EQ(c.CrewCount(), 1);

  ScanNow(b);
  ScanNow(d);
  EXPECT_EQ(StepWithArrivals({&d, &b}), kArrivalTransfer);
  EXPECT_EQ(b.CrewCount(), 2);
  EXPECT_STREQ(b.LastArrivalName(), "Bob Ray");
  world().Step(0.1);
  for (const char* member : {"Ann Lee", "Bob Ray", "Cid Moe"})
    EXPECT_EQ(PlacesOf(member, {&a, &b, &c, &d}), 1) << member;
}

// A hand-over no ship could take: the member stepped out on EVA, and the
// host refused to delete the emptied hand-over, so ShipX tries again at its
// next scans. Meanwhile somebody else deletes it, and ShipA's next hand-over
// to ShipX gets its name and its handle. That one is a member on her way,
// not the emptied hand-over: she comes aboard, and nobody is lost.
TEST_F(CrewReusedHandles, ANewHandOverUnderAnEmptiedOnesHandleIsNotDeleted) {
  CrewManager x, a;
  LoadShips({LandedShip("ShipX", 10), LandedShip("ShipA", 10.05)});
  SetUpLikeVessel(x, "ShipX", 1);
  SetUpLikeVessel(a, "ShipA", 1);
  std::string error;
  ASSERT_TRUE(
      world().Dock(*world().FindVessel("ShipX"), 0, *world().FindVessel("ShipA"), 0, &error))
      << error;
  ASSERT_EQ(x.AddMember("Bob Ray", 40, 65, 80, "Tech"), 1);
  ASSERT_EQ(a.AddMember("Cy Dale", 50, 60, 90, "Doc"), 1);
  // A hand-over to the full ShipX from a ship that is gone; ShipA is full too.
  CrewExchangeRecord ann = MemberExchangeRecord("Capt-Ann Lee", "", 34, 70, 100, 62, 0);
  ASSERT_TRUE(WriteTransferFile(ann));
  OBJHANDLE emptied = CreateHandOver("UMmuTShipX", "ShipX", _V(0, 2, 0), _V(34, 70, 62));
  world().InjectFault(sim::FaultKind::Delete, 2);
  ScanNow(x);
  EXPECT_EQ(x.ProcessArrivals(), kArrivalNone);
  ASSERT_NE(Handle("UMmu_Capt-Ann_Lee"), nullptr);  // she stepped out
  ASSERT_EQ(Handle("UMmuTShipX"), emptied);         // the host kept the hand-over
  ASSERT_EQ(world().PendingFaults(), 0);

  ASSERT_TRUE(world().DeleteVessel("UMmuTShipX"));
  world().Step(0.1);
  ASSERT_EQ(Handle("UMmuTShipX"), nullptr);
  ASSERT_EQ(x.SetSeatCount(2), 1);
  ASSERT_EQ(a.SendMemberOut("Cy Dale"), kSendTransfer);
  ASSERT_EQ(Handle("UMmuTShipX"), emptied);  // the host gave the handle again
  ScanNow(x);
  EXPECT_EQ(StepWithArrivals({&x}), kArrivalTransfer);
  world().Step(0.1);
  EXPECT_EQ(x.CrewCount(), 2);
  for (const char* member : {"Ann Lee", "Bob Ray", "Cy Dale"})
    EXPECT_EQ(PlacesOf(member, {&x, &a}), 1) << member;
}

// A leaver's crew vessel goes (deleted, or aboard another ship) and the next
// crew vessel made gets its handle, standing in the box: it is no leaver of
// this ship, which never sent it out, and it is taken at the next scan as
// any member walking in would be.
TEST_F(CrewReusedHandles, AWalkerUnderAGoneLeaversHandleIsNoLeaver) {
  CrewManager crew;
  LoadShips({FlyingShip("Ship")});
  SetUpLikeVessel(crew, "Ship", 2);
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62, "Capt"), 1);
  ASSERT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  OBJHANDLE leaver = Handle("UMmu_Capt-Ann_Lee");
  ASSERT_NE(leaver, nullptr);
  ASSERT_TRUE(world().DeleteVessel("UMmu_Capt-Ann_Lee"));
  world().Step(0.1);
  ASSERT_EQ(CreateAt("UMmu_Bob_Ray", "UMmuWalker", "Ship", _V(0, 2, 0)), leaver);
  ScanNow(crew);
  EXPECT_EQ(crew.ProcessArrivals(), kArrivalEva);
  EXPECT_STREQ(crew.LastArrivalName(), "Bob Ray");
}

}  // namespace
}  // namespace crew_test
