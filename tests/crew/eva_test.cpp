// A member leaving on EVA: the crew vessel, its name, the exchange file, the
// drift and turn it is given, and every way the EVA can fail without losing
// or doubling the member.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "crew/crew_manager.h"
#include "crew_world.h"
#include "support/vector_checks.h"

namespace crew_test {
namespace {

int32_t Int32At(const std::string& bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(u);
}

VECTOR3 Minus(const VECTOR3& a, const VECTOR3& b) {
  return _V(a.x - b.x, a.y - b.y, a.z - b.z);
}

using vorkel_test::Product;

class EvaTest : public CrewWorld {
 protected:
  void SetUpShip(const std::string& block, int seats = 1) {
    LoadShips({block});
    ship = Handle("Ship");
    SetUpLikeVessel(crew, "Ship", seats);
  }
  OBJHANDLE ship = nullptr;
  CrewManager crew;
};

TEST_F(EvaTest, MemberLeavesAsACrewVesselAtTheEvaPosition) {
  SetUpShip(LandedShip("Ship"));
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  EXPECT_EQ(crew.SendMemberOut("ann lee"), kSendEva);

  OBJHANDLE eva = Handle("UMmu_Ann_Lee");
  ASSERT_NE(eva, nullptr);
  EXPECT_STREQ(oapiGetVesselInterface(eva)->GetClassNameA(), "UMmu");
  VECTOR3 at = LocalPosition("UMmu_Ann_Lee", "Ship");
  EXPECT_NEAR(at.x, 1.7, 1e-3);
  EXPECT_NEAR(at.y, 1.2, 1e-3);
  EXPECT_NEAR(at.z, -0.2, 1e-3);
  EXPECT_STREQ(crew.LastDepartureName(), "Ann Lee");
  EXPECT_EQ(crew.CrewCount(), 0);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(eva), 62);  // the crew vessel took her from the file
  EXPECT_EQ(AirlockPoints("Ship")[0].rotation.z, 1);

  std::string record = tw.ReadFile("config/UMmutmp.cfg");
  ASSERT_EQ(record.size(), 104u);
  EXPECT_EQ(record.substr(0, 13), std::string("UMmu_Ann Lee\0", 13));
  EXPECT_EQ(record.substr(40, 10), std::string("ummu/ummu\0", 10));
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
}

TEST_F(EvaTest, ExchangeRecordBytes) {
  SetUpShip(LandedShip("Ship"));
  ASSERT_EQ(crew.AddMember("Ann Lee", 130, 150, 62, "Tech"), 1);
  ASSERT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  EXPECT_NE(Handle("UMmu_Tech-Ann_Lee"), nullptr);

  std::string r = tw.ReadFile("config/UMmutmp.cfg");
  ASSERT_EQ(r.size(), 104u);
  EXPECT_EQ(r.substr(0, 18), std::string("UMmu_Tech-Ann Lee\0", 18));
  EXPECT_EQ(r.substr(40, 14), std::string("ummu/ummuTECH\0", 14));
  EXPECT_EQ(Int32At(r, 80), 41);   // age outside 0..120
  EXPECT_EQ(Int32At(r, 84), 60);   // pulse outside 0..140
  EXPECT_EQ(Int32At(r, 88), 100);  // evaSetting
  EXPECT_EQ(Int32At(r, 92), 62);   // weight
  EXPECT_EQ(Int32At(r, 96), 0);
  EXPECT_EQ(Int32At(r, 100), 0);
}

TEST_F(EvaTest, NamesAreMadeUnique) {
  SetUpShip(LandedShip("Ship"), 3);
  CreateAt("UMmu_Ann_Lee", "UMmuWalker", "Ship", _V(40, 0, 40));
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  ASSERT_EQ(crew.AddMember("Ann Lee", 35, 70, 63), 1);
  EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  EXPECT_NE(Handle("UMmu_Ann_Lee1"), nullptr);
  EXPECT_NE(Handle("UMmu_Ann_Lee2"), nullptr);
  EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass);
}

// A turning ship gives the crew vessel 5 m/s along its z axis per rad/s of
// turn about x and y; the turn about z does not count.
TEST_F(EvaTest, DriftFollowsTheTurnAboutXAndY) {
  struct Case {
    const char* ship;
    const char* vrot;  // rad/s
    double drift;      // m/s
  } cases[] = {{"Turning", "0.1 -0.2 3", 1.5}, {"Spinning", "0 0 3", 0.0}};
  LoadShips(
      // The scenario gives the turn rates in degrees per second.
      {FlyingShip("Turning", "  VROT 5.7295779513082321 -11.459155902616464 171.88733853924697\n"),
       FlyingShip("Spinning", "  VROT 0 0 171.88733853924697\n")});
  CrewManager crews[2];
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SetUpLikeVessel(crews[i], c.ship);
    VESSEL* v = Interface(c.ship);
    VECTOR3 omega;
    v->GetAngularVel(omega);
    ASSERT_NEAR(omega.x, i == 0 ? 0.1 : 0, 1e-9) << c.vrot;
    ASSERT_NEAR(omega.z, 3, 1e-9) << c.vrot;
    std::string member = std::string("Ann") + c.ship;
    ASSERT_EQ(crews[i].AddMember(member.c_str(), 34, 70, 62), 1);
    VESSELSTATUS before;
    v->GetStatus(before);
    ASSERT_EQ(crews[i].SendMemberOut(member.c_str()), kSendEva);
    VESSELSTATUS after;
    Interface("UMmu_" + member)->GetStatus(after);
    VECTOR3 push;
    v->GlobalRot(_V(0, 0, c.drift), push);
    VECTOR3 dv = Minus(after.rvel, before.rvel);
    EXPECT_NEAR(dv.x, push.x, 1e-9) << c.vrot;
    EXPECT_NEAR(dv.y, push.y, 1e-9) << c.vrot;
    EXPECT_NEAR(dv.z, push.z, 1e-9) << c.vrot;
    if (c.drift == 0) {
      EXPECT_EQ(after.rvel.x, before.rvel.x);
      EXPECT_EQ(after.rvel.y, before.rvel.y);
      EXPECT_EQ(after.rvel.z, before.rvel.z);
    }
  }
}

TEST_F(EvaTest, CrewVesselIsTurnedByTheEvaAngles) {
  SetUpShip(FlyingShip("Ship"));
  const double a = 0.3, b = -0.5, c = 1.2;
  ASSERT_EQ(crew.SetEvaPlacement(_V(0, 0, 3), _V(a, b, c)), 1);
  ASSERT_EQ(crew.AddMember("Ann", 34, 70, 62), 1);
  MATRIX3 r;
  Interface("Ship")->GetRotationMatrix(r);
  ASSERT_EQ(crew.SendMemberOut("Ann"), kSendEva);
  MATRIX3 mx = _M(1, 0, 0, 0, cos(a), sin(a), 0, -sin(a), cos(a));
  MATRIX3 my = _M(cos(b), 0, sin(b), 0, 1, 0, -sin(b), 0, cos(b));
  MATRIX3 mz = _M(cos(c), sin(c), 0, -sin(c), cos(c), 0, 0, 0, 1);
  MATRIX3 want = Product(Product(Product(r, mx), my), mz);
  MATRIX3 got;
  Interface("UMmu_Ann")->GetRotationMatrix(got);
  const double* w = &want.m11;
  const double* g = &got.m11;
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(g[i], w[i], 1e-9) << "element " << i;
}

TEST_F(EvaTest, Refusals) {
  SetUpShip(LandedShip("Ship"));
  EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendNobodyAboard);
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  EXPECT_EQ(crew.SendMemberOut(nullptr), kSendNoSuchMember);
  EXPECT_EQ(crew.SendMemberOut(std::string(40, 'A').c_str()), kSendNoSuchMember);
  EXPECT_EQ(crew.SendMemberOut("Bob"), kSendNoSuchMember);
  CrewManager idle;
  EXPECT_EQ(idle.SendMemberOut("Ann Lee"), kSendFailed);
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_TRUE(VesselsNamed("UMmu").empty());

  // An EVA sets the last departure; an empty roster leaves it, a closed door clears it.
  ASSERT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendNobodyAboard);
  EXPECT_STREQ(crew.LastDepartureName(), "Ann Lee");
  ASSERT_EQ(crew.AddMember("Bob", 40, 70, 80), 1);
  ASSERT_EQ(crew.DefineAirlockBox(0, -3, 3, 0, 4, -7, 7), 1);
  EXPECT_EQ(crew.SendMemberOut("Bob"), kSendDoorClosed);
  EXPECT_STREQ(crew.LastDepartureName(), "");
}

// Nobody is lost or doubled: when the crew vessel or its file cannot be made,
// the member stays aboard, weight and all.
TEST_F(EvaTest, FailuresKeepTheMemberAboard) {
  struct Case {
    sim::FaultKind kind;
    const char* pattern;
  } cases[] = {{sim::FaultKind::Create, ""},
               {sim::FaultKind::Open, "*UMmutmp.cfg"},
               {sim::FaultKind::Write, "*UMmutmp.cfg"},  // the disk full
               {sim::FaultKind::Attach, ""}};            // a crew vessel that could never come back
  SetUpShip(LandedShip("Ship"));
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  for (const Case& c : cases) {
    world().InjectFault(c.kind, 1, c.pattern);
    EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendFailed) << c.pattern;
    world().Step();
    EXPECT_EQ(crew.CrewCount(), 1);
    EXPECT_STREQ(crew.LastDepartureName(), "");
    EXPECT_TRUE(VesselsNamed("UMmu").empty());
    EXPECT_DOUBLE_EQ(oapiGetEmptyMass(ship), kShipMass + 62);
    EXPECT_EQ(AirlockPoints("Ship")[0].rotation.z, 0);
    EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
  }
  // With the faults spent the same EVA goes through.
  EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendEva);
  EXPECT_EQ(PlacesOf("Ann Lee", {&crew}), 1);
}

// A link planted at the exchange file's place must not make an EVA write
// through it: the EVA fails like any failed write, the member stays aboard.
// The guard is the host's outside Windows, where such links are planted.
#if !defined(_WIN32)
TEST_F(EvaTest, PlantedLinkAtTheExchangeFileIsNotWrittenThrough) {
  SetUpShip(LandedShip("Ship"));
  std::string victim = tw.root() + "-victim.txt";
  std::filesystem::create_directories(tw.Path("config"));
  { std::ofstream(victim) << "keep me"; }
  std::filesystem::create_symlink(victim, tw.Path("config\\UMmutmp.cfg"));
  ASSERT_EQ(crew.AddMember("Ann Lee", 34, 70, 62), 1);
  EXPECT_EQ(crew.SendMemberOut("Ann Lee"), kSendFailed);
  world().Step();
  EXPECT_EQ(crew.CrewCount(), 1);
  EXPECT_TRUE(VesselsNamed("UMmu").empty());
  std::ifstream in(victim);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep me");
  std::filesystem::remove(victim);
}
#endif

}  // namespace
}  // namespace crew_test
