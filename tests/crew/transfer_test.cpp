// A member moving over to the ship docked at the transfer port: the transfer
// vessel, the file and the "U-Mm" point it carries, the refusals the docked
// ship's announcement decides, and the refusals that keep a transfer from
// getting lost on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crew/crew_manager.h"
#include "crew/exchange_record.h"
#include "crew_world.h"

namespace crew_test {
namespace {

int32_t Int32At(const std::string& bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) {
    u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return static_cast<int32_t>(u);
}

class TransferTest : public CrewWorld {
 protected:
  // Pairs of a sender "S<i>" with a working crew manager (one member aboard,
  // Ann Lee) and a generic receiver docked to it at port 0.
  void LoadPairs(const std::vector<std::string>& receivers, int seats = 1) {
    std::vector<std::string> blocks;
    for (size_t i = 0; i < receivers.size(); ++i) {
      double east = 0.1 * static_cast<double>(i);
      blocks.push_back(LandedShip("S" + std::to_string(i), 10 + east));
      blocks.push_back(LandedShip(receivers[i], 10.05 + east));
    }
    LoadShips(blocks);
    senders.resize(receivers.size());
    for (size_t i = 0; i < receivers.size(); ++i) {
      senders[i] = std::make_unique<CrewManager>();
      SetUpLikeVessel(*senders[i], "S" + std::to_string(i), seats);
      ASSERT_EQ(senders[i]->AddMember("Ann Lee", 130, 70, 62, "Capt"), 1);
    }
  }
  void DockPair(size_t i, const std::string& receiver) {
    std::string error;
    ASSERT_TRUE(world().Dock(*world().FindVessel("S" + std::to_string(i)), 0,
                             *world().FindVessel(receiver), 0, &error))
        << error;
  }
  // The sender kept its member, and nothing of a hand-over is left behind.
  void ExpectNothingSent(size_t i, const std::string& why) {
    EXPECT_EQ(senders[i]->CrewCount(), 1) << why;
    EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("S" + std::to_string(i))), kShipMass + 62) << why;
    EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg")) << why;
    EXPECT_TRUE(VesselsNamed("UMmuT").empty()) << why;
  }
  // Working crew clients on ShipA and ShipB, docked port 0 to port 0, with
  // Ann Lee (Capt, 34, 62 kg) aboard ShipA.
  void DockCrewClients(CrewManager& a, CrewManager& b) {
    SetUpLikeVessel(a, "ShipA");
    SetUpLikeVessel(b, "ShipB");
    std::string error;
    ASSERT_TRUE(
        world().Dock(*world().FindVessel("ShipA"), 0, *world().FindVessel("ShipB"), 0, &error))
        << error;
    ASSERT_EQ(a.AddMember("Ann Lee", 34, 70, 62, "Capt"), 1);
  }
  std::vector<std::unique_ptr<CrewManager>> senders;
};

TEST_F(TransferTest, IntoTheDockedShipsAirlock) {
  LoadPairs({"Dock1"});
  AddChildPoint("Dock1", _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 4));
  DockPair(0, "Dock1");
  EXPECT_EQ(senders[0]->SendMemberOut("Ann Lee"), kSendTransfer);

  OBJHANDLE t = Handle("UMmuTDock1");
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(oapiGetVesselInterface(t)->GetClassNameA(), "UMmu");
  VECTOR3 at = LocalPosition("UMmuTDock1", "Dock1");
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 1, 1e-3);
  EXPECT_NEAR(at.z, 0, 1e-3);
  std::string id;
  PointVectors mark = LastParentPoint("UMmuTDock1", &id);
  EXPECT_EQ(id, "U-Mm");
  EXPECT_DOUBLE_EQ(mark.position.x, 41);  // age 130 is handed over as 41
  EXPECT_DOUBLE_EQ(mark.position.y, 70);
  EXPECT_DOUBLE_EQ(mark.position.z, 62);
  EXPECT_DOUBLE_EQ(mark.direction.x, 0);
  EXPECT_DOUBLE_EQ(mark.rotation.z, 0);

  std::string r = tw.ReadFile("config/UMmutmpT.cfg");
  ASSERT_EQ(r.size(), 104u);
  EXPECT_EQ(r.substr(0, 18), std::string("UMmu_Capt-Ann Lee\0", 18));
  EXPECT_EQ(r[40], '\0');  // no mesh on transfer
  EXPECT_EQ(Int32At(r, 80), 41);
  EXPECT_EQ(Int32At(r, 84), 70);
  EXPECT_EQ(Int32At(r, 88), 100);
  EXPECT_EQ(Int32At(r, 92), 62);
  EXPECT_EQ(Int32At(r, 96), 0);
  EXPECT_EQ(Int32At(r, 100), 0);

  EXPECT_STREQ(senders[0]->LastDepartureName(), "Ann Lee");
  EXPECT_EQ(senders[0]->CrewCount(), 0);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("S0")), kShipMass);
  EXPECT_EQ(AirlockPoints("S0")[0].rotation.z, 1);
  EXPECT_EQ(PlacesOf("Ann Lee", {senders[0].get()}), 1);
}

TEST_F(TransferTest, TheDockedShipsAnnouncementDecides) {
  struct Case {
    std::vector<PointVectors> points;
    std::vector<const char*> ids;
    int result;
  } cases[] = {
      {{{_V(-1, 1, 0), _V(2, -3, 3), _V(0, 0, 4)}}, {"UMmu"}, kSendDockedDoorClosed},
      {{{_V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 0)}}, {"UMmu"}, kSendDockedFull},
      {{{_V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 0.5)}}, {"UMmu"}, kSendDockedFull},
      {{{_V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, -2)}}, {"UMmu"}, kSendDockedNoAirlock},
      {{}, {}, kSendDockedNoAirlock},
      {{{_V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 4)}}, {"UMmuX"}, kSendDockedNoAirlock},
  };
  const size_t n = sizeof cases / sizeof cases[0];
  std::vector<std::string> receivers;
  for (size_t i = 0; i < n; ++i) receivers.push_back("R" + std::to_string(i));
  LoadPairs(receivers);
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    for (size_t k = 0; k < c.points.size(); ++k) {
      AddChildPoint(receivers[i], c.points[k].position, c.points[k].direction, c.points[k].rotation,
                    c.ids[k]);
    }
    DockPair(i, receivers[i]);
    EXPECT_EQ(senders[i]->SendMemberOut("Ann Lee"), c.result) << "case " << i;
    EXPECT_STREQ(senders[i]->LastDepartureName(), "") << "case " << i;
    ExpectNothingSent(i, "case " + std::to_string(i));
    EXPECT_TRUE(VesselsNamed("UMmu_").empty()) << "no EVA while docked, case " << i;
  }
}

TEST_F(TransferTest, UsesTheFirstOpenAirlockAndTheFirstOnesSeats) {
  LoadPairs({"Dock1"});
  AddChildPoint("Dock1", _V(-1, 1, 0), _V(2, -3, 3), _V(0, 0, 4));   // closed, 4 seats
  AddChildPoint("Dock1", _V(10, 12, 0), _V(2, -3, 3), _V(1, 0, 0));  // open, "full"
  DockPair(0, "Dock1");
  EXPECT_EQ(senders[0]->SendMemberOut("Ann Lee"), kSendTransfer);
  VECTOR3 at = LocalPosition("UMmuTDock1", "Dock1");
  EXPECT_NEAR(at.x, 11, 1e-3);
  EXPECT_NEAR(at.y, 1, 1e-3);
  EXPECT_NEAR(at.z, 0, 1e-3);
}

// The receiver recognises a transfer vessel only by "UMmuT" + its own name,
// whole and unchanged, and the one transfer file serves one transfer at a
// time: anything else is refused before a file or a vessel is made.
TEST_F(TransferTest, RefusedWhenTheReceiverCouldNotRecogniseIt) {
  const std::string longName(34, 'L');
  const std::string longestName(33, 'M');
  LoadPairs({longName, "Plain", longestName});
  for (size_t i = 0; i < 3; ++i) {
    std::string receiver = i == 0 ? longName : (i == 1 ? "Plain" : longestName);
    AddChildPoint(receiver, _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 4));
    DockPair(i, receiver);
  }
  EXPECT_EQ(senders[0]->SendMemberOut("Ann Lee"), kSendFailed);
  ExpectNothingSent(0, "name of 34");

  CreateAt("UMmuTPlain", "UMmuWalker", "S1", _V(50, 0, 50));  // the name is taken
  EXPECT_EQ(senders[1]->SendMemberOut("Ann Lee"), kSendFailed);
  EXPECT_EQ(senders[1]->CrewCount(), 1);
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  ASSERT_TRUE(world().DeleteVessel("UMmuTPlain"));
  world().Step();

  CreateHandOver("UMmuTS0", "S1", _V(50, 0, 50), _V(34, 70, 62));  // another transfer under way
  EXPECT_EQ(senders[1]->SendMemberOut("Ann Lee"), kSendFailed);
  EXPECT_EQ(senders[1]->CrewCount(), 1);
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  ASSERT_TRUE(world().DeleteVessel("UMmuTS0"));
  world().Step();

  EXPECT_EQ(senders[2]->SendMemberOut("Ann Lee"), kSendTransfer);  // 33 characters fit
  EXPECT_NE(Handle("UMmuT" + longestName), nullptr);
  EXPECT_EQ(senders[1]->SendMemberOut("Ann Lee"), kSendFailed);  // one at a time
  EXPECT_EQ(senders[1]->CrewCount(), 1);
}

// Only a hand-over really in progress holds a transfer back: a crew-class
// vessel with a member's point, meant for a ship that exists. Vessels that
// merely bear a name of that form do not, however long they stay.
TEST_F(TransferTest, ANameAloneIsNoHandOverInProgress) {
  struct Case {
    const char* what;
    const char* name;
    const char* className;  // the crew class with its carry point alone, or with "U-Mm" too
  } cases[] = {
      {"a ship of another class", "UMmuTruck", "TestShip"},
      {"a crew-class vessel with its carry point alone", "UMmuTNowhere", "UMmuHandOver"},
      {"a member's vessel meant for no ship", "UMmuTNowhere", "UMmuWalker"},
      {"a member's vessel meant for a ship gone", "UMmuTGone", "UMmuWalker"},
  };
  const size_t n = sizeof cases / sizeof cases[0];
  std::vector<std::string> receivers;
  for (size_t i = 0; i < n; ++i) receivers.push_back("R" + std::to_string(i));
  receivers.push_back("Gone");
  LoadPairs(receivers);
  ASSERT_TRUE(world().DeleteVessel("Gone"));
  world().Step();
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    AddChildPoint(receivers[i], _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 4));
    DockPair(i, receivers[i]);
    CreateAt(cases[i].name, cases[i].className, "S" + std::to_string(i), _V(60, 0, 60));
    EXPECT_EQ(senders[i]->SendMemberOut("Ann Lee"), kSendTransfer);
    EXPECT_NE(Handle("UMmuT" + receivers[i]), nullptr);
    ASSERT_TRUE(world().DeleteVessel("UMmuT" + receivers[i]));  // as if taken aboard
    ASSERT_TRUE(world().DeleteVessel(cases[i].name));
    world().Step();
  }
}

// A receiver deleted during a hand-over leaves its member's record in the
// transfer file. Before another pair's hand-over takes the file, she steps
// out on EVA where the hand-over stands; when the host will not let her out,
// the new hand-over waits (-6) rather than overwrite the one record of her.
class ReceiverGoneTest : public TransferTest {
 protected:
  // Kim (Doc, 30, 65, 70 kg) handed over from S0 to R0, then R0 deleted;
  // S1 with Ann Lee docked to R1. Returns where the hand-over stands in S0's frame.
  VECTOR3 HandOverToADeletedReceiver() {
    LoadPairs({"R0", "R1"});
    senders[0]->RemoveMemberAt(0);
    EXPECT_EQ(senders[0]->AddMember("Kim", 30, 65, 70, "Doc"), 1);
    for (size_t i = 0; i < 2; ++i) {
      AddChildPoint("R" + std::to_string(i), _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 4));
      DockPair(i, "R" + std::to_string(i));
    }
    EXPECT_EQ(senders[0]->SendMemberOut("Kim"), kSendTransfer);
    EXPECT_TRUE(world().DeleteVessel("R0"));
    world().Step();
    return LocalPosition("UMmuTR0", "S0");
  }
  std::string FileName() {
    CrewExchangeRecord file;
    return ReadExchangeFile(kTransferExchangeFile, &file) ? file.name : "<none>";
  }
};

TEST_F(ReceiverGoneTest, SheStepsOutWhereTheHandOverStands) {
  VECTOR3 handOverAt = HandOverToADeletedReceiver();
  EXPECT_EQ(senders[1]->SendMemberOut("Ann Lee"), kSendTransfer);
  ASSERT_NE(Handle("UMmu_Doc-Kim"), nullptr);
  VECTOR3 at = LocalPosition("UMmu_Doc-Kim", "S0");
  EXPECT_NEAR(at.x, handOverAt.x, 1e-6);
  EXPECT_NEAR(at.y, handOverAt.y, 1e-6);
  EXPECT_NEAR(at.z, handOverAt.z, 1e-6);
  world().Step();
  EXPECT_EQ(FileName(), "UMmu_Capt-Ann Lee");
  EXPECT_EQ(Handle("UMmuTR0"), nullptr);
  EXPECT_NE(Handle("UMmuTR1"), nullptr);
  PointVectors member = LastParentPoint("UMmu_Doc-Kim");
  EXPECT_DOUBLE_EQ(member.position.x, 30);
  EXPECT_DOUBLE_EQ(member.position.y, 65);
  EXPECT_DOUBLE_EQ(member.position.z, 70);
}

TEST_F(ReceiverGoneTest, TheNextHandOverWaitsWhileSheCannotStepOut) {
  HandOverToADeletedReceiver();
  world().InjectFault(sim::FaultKind::Create, 1);
  EXPECT_EQ(senders[1]->SendMemberOut("Ann Lee"), kSendFailed);
  world().Step();
  EXPECT_EQ(FileName(), "UMmu_Doc-Kim");
  EXPECT_NE(Handle("UMmuTR0"), nullptr);
  EXPECT_EQ(senders[1]->CrewCount(), 1);
  // Once the host lets her out, the next hand-over goes ahead.
  EXPECT_EQ(senders[1]->SendMemberOut("Ann Lee"), kSendTransfer);
  world().Step();
  EXPECT_NE(Handle("UMmu_Doc-Kim"), nullptr);
  EXPECT_EQ(FileName(), "UMmu_Capt-Ann Lee");
}

TEST_F(TransferTest, FailuresKeepTheMemberAboard) {
  struct Case {
    sim::FaultKind kind;
    const char* pattern;
  } cases[] = {{sim::FaultKind::Open, "*UMmutmpT.cfg"},
               {sim::FaultKind::Write, "*UMmutmpT.cfg"},  // the disk full
               {sim::FaultKind::Create, ""},
               {sim::FaultKind::Attach, ""}};  // a vessel without the member's point
  LoadPairs({"Dock1"});
  AddChildPoint("Dock1", _V(-1, 1, 0), _V(2, -3, 3), _V(1, 0, 4));
  DockPair(0, "Dock1");
  for (const Case& c : cases) {
    world().InjectFault(c.kind, 1, c.pattern);
    EXPECT_EQ(senders[0]->SendMemberOut("Ann Lee"), kSendFailed) << c.pattern;
    world().Step();
    ExpectNothingSent(0, c.pattern);
    EXPECT_EQ(PlacesOf("Ann Lee", {senders[0].get()}), 1);
  }
}

// Two working crew clients: the member goes over and is taken aboard by the
// receiver's arrivals scan, then comes back the same way.
TEST_F(TransferTest, BetweenTwoCrewClientsAndBack) {
  LoadShips({LandedShip("ShipA"), LandedShip("ShipB", 12.55)});
  CrewManager a, b;
  DockCrewClients(a, b);
  if (HasFatalFailure()) return;
  world().SetFocus(world().FindVessel("ShipA"));

  EXPECT_EQ(b.SendMemberOut("Ann Lee"), kSendNobodyAboard);
  ASSERT_EQ(a.SendMemberOut("Ann Lee"), kSendTransfer);
  EXPECT_EQ(a.SendMemberOut("Ann Lee"), kSendNobodyAboard);
  int got = 0;
  for (int i = 0; i < 10 && got == 0; ++i) {
    world().Step(0.1);
    EXPECT_EQ(a.ProcessArrivals(), 0);  // the sender leaves the vessel meant for B alone
    got = b.ProcessArrivals();
  }
  EXPECT_EQ(got, 2);
  EXPECT_STREQ(b.LastArrivalName(), "Ann Lee");
  EXPECT_STREQ(b.RoleOfMember("Ann Lee"), "Capt");
  EXPECT_EQ(b.AgeOfMember("Ann Lee"), 34);
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  world().Step();
  EXPECT_EQ(Handle("UMmuTShipB"), nullptr);
  EXPECT_EQ(world().Focus(), world().FindVessel("ShipA"));  // a transfer keeps the focus
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("ShipA")), kShipMass);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("ShipB")), kShipMass + 62);
  EXPECT_EQ(AirlockPoints("ShipB")[0].rotation.z, 0);
  EXPECT_EQ(PlacesOf("Ann Lee", {&a, &b}), 1);

  // And back the other way.
  ASSERT_EQ(b.SendMemberOut("ann lee"), kSendTransfer);
  got = 0;
  for (int i = 0; i < 10 && got == 0; ++i) got = StepWithArrivals({&b, &a});
  EXPECT_EQ(got, 2);
  world().Step();
  EXPECT_EQ(a.CrewCount(), 1);
  EXPECT_EQ(b.CrewCount(), 0);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("ShipA")) + oapiGetEmptyMass(Handle("ShipB")),
                   2 * kShipMass + 62);
  EXPECT_EQ(PlacesOf("Ann Lee", {&a, &b}), 1);
}

// The receiver fills up between the hand-over and its scan: the member is
// not left waiting outside, the sender, which has her seat free, takes her
// back as a transfer.
// Neither the full receiver nor its full partner can seat a member handed
// over: she steps out on EVA, and the host refuses to delete the emptied
// hand-over and then her EVA vessel. The receiver leaves the simulation
// before the host lets it delete the hand-over: its partner sees to it, and
// she is outside once, in her EVA vessel.
TEST_F(TransferTest, AnEmptiedHandOverGoesWhenItsReceiverHasLeft) {
  auto x = std::make_unique<CrewManager>();
  CrewManager a;
  LoadShips({LandedShip("ShipX", 10), LandedShip("ShipA", 10.05)});
  SetUpLikeVessel(*x, "ShipX", 1);
  SetUpLikeVessel(a, "ShipA", 1);
  std::string error;
  ASSERT_TRUE(
      world().Dock(*world().FindVessel("ShipX"), 0, *world().FindVessel("ShipA"), 0, &error))
      << error;
  ASSERT_EQ(x->AddMember("Bob Ray", 40, 65, 80, "Tech"), 1);
  ASSERT_EQ(a.AddMember("Cy Dale", 50, 60, 90, "Doc"), 1);
  ASSERT_TRUE(WriteTransferFile(MemberExchangeRecord("Capt-Ann Lee", "", 34, 70, 100, 62, 0)));
  CreateHandOver("UMmuTShipX", "ShipX", _V(0, 2, 0), _V(34, 70, 62));
  world().InjectFault(sim::FaultKind::Delete, 2);
  ScanNow(*x);
  EXPECT_EQ(x->ProcessArrivals(), kArrivalNone);
  ASSERT_NE(Handle("UMmu_Capt-Ann_Lee"), nullptr);
  ASSERT_NE(Handle("UMmuTShipX"), nullptr);

  x.reset();  // the receiver's vessel goes, and its module object with it
  ASSERT_TRUE(world().DeleteVessel("ShipX"));
  world().Step(0.1);
  world().InjectFault(sim::FaultKind::Delete, 1);
  for (int i = 0; i < 6; ++i) StepWithArrivals({&a});
  world().Step(0.1);
  EXPECT_EQ(Handle("UMmuTShipX"), nullptr);
  EXPECT_EQ(PlacesOf("Ann Lee", {&a}), 1);
  EXPECT_EQ(a.CrewCount(), 1);
}

TEST_F(TransferTest, AHandOverTheReceiverCannotCompleteComesBack) {
  LoadShips({FlyingShip("ShipA")});
  CreateAt("ShipB", "TestShip", "ShipA", _V(0, 0, 100));  // the boxes 100 m apart
  CrewManager a, b;
  DockCrewClients(a, b);
  if (HasFatalFailure()) return;
  CreateAt("UMmu_Kim", "UMmu", "ShipB", _V(0, 2, -5));  // in B's box, before her in the list
  ASSERT_EQ(a.SendMemberOut("Ann Lee"), kSendTransfer);
  ScanNow(b);
  ASSERT_EQ(b.ProcessArrivals(), 1);
  ASSERT_STREQ(b.LastArrivalName(), "Kim");
  int got = 0;
  for (int i = 0; i < 10 && got == 0; ++i) {
    world().Step(0.1);
    EXPECT_EQ(b.ProcessArrivals(), 0);  // full
    got = a.ProcessArrivals();
  }
  EXPECT_EQ(got, kSendTransfer);
  EXPECT_STREQ(a.LastArrivalName(), "Ann Lee");
  EXPECT_STREQ(a.RoleOfMember("Ann Lee"), "Capt");
  world().Step();
  EXPECT_TRUE(VesselsNamed("UMmuT").empty());
  EXPECT_FALSE(tw.Exists("config/UMmutmpT.cfg"));
  EXPECT_EQ(PlacesOf("Ann Lee", {&a, &b}), 1);
  EXPECT_EQ(PlacesOf("Kim", {&a, &b}), 1);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(Handle("ShipA")), kShipMass + 62);
  // No hand-over is in progress any more: B is full, so the next one is refused as such.
  EXPECT_EQ(a.SendMemberOut("Ann Lee"), kSendDockedFull);
}

}  // namespace
}  // namespace crew_test
