// Motion: landed vessels stay put; free vessels fall under gravity plus the
// step's forces and come to rest landed where they reach the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "sim_fixture.h"
#include "support/vector_checks.h"

namespace {

using sim_test::Dist;
using sim_test::Iface;
using sim_test::Make;

class Motion : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }
  vorkel_test::TempWorld tw;
};

TEST_F(Motion, LandedVesselStaysPut) {
  OBJHANDLE h = Make("A", "Box", sim_test::LandedStatus(10, 20, 30));
  VECTOR3 before, after;
  oapiGetGlobalPos(h, &before);
  Iface(h)->AddForce({0, 1e6, 0}, {0, 0, 0});
  for (int i = 0; i < 20; ++i) tw.world().Step(0.5);
  oapiGetGlobalPos(h, &after);
  EXPECT_EQ(Dist(before, after), 0);
  EXPECT_TRUE(tw.world().FindVessel("A")->landed);
}

TEST_F(Motion, FreeVesselFallsAndComesToRestLanded) {
  const sim::BodySpec settings;
  double g = 6.67430e-11 * settings.mass / (settings.radius * settings.radius);  // about 0.25 m/s^2
  // 20 m above the ground over (lng 40, lat -10), turned to heading 90.
  const double deg = vorkel_test::kRadiansPerDegree;
  vorkel_test::TempWorld& w = tw;
  OBJHANDLE ref = Make("Ref", "Box", sim_test::LandedStatus(40, -10, 90));
  VESSEL* r = Iface(ref);
  VESSELSTATUS s;
  r->GetStatus(s);
  r->Local2Rel({0, 20, 0}, s.rpos);
  s.status = 0;
  OBJHANDLE h = oapiCreateVessel("Drop", "Box", s);
  ASSERT_NE(h, nullptr);
  VESSEL* v = Iface(h);
  double alt0 = v->GetAltitude();
  EXPECT_NEAR(alt0, 20.5, 1e-6);
  w.world().Step(1.0);
  double fell = alt0 - v->GetAltitude();
  EXPECT_NEAR(fell, g, 0.01 * g);  // semi-implicit Euler: one step of g * dt^2
  EXPECT_FALSE(w.world().FindVessel("Drop")->landed);
  for (int i = 0; i < 100 && !w.world().FindVessel("Drop")->landed; ++i) w.world().Step(1.0);
  sim::Vessel* d = w.world().FindVessel("Drop");
  ASSERT_TRUE(d->landed);
  EXPECT_EQ(v->GetAltitude(), v->GetCOG_elev());
  EXPECT_NEAR(d->lng, 40 * deg, 1e-9);
  EXPECT_NEAR(d->lat, -10 * deg, 1e-9);
  EXPECT_NEAR(d->hdg, 90 * deg, 1e-9);  // the orientation it fell with
  VECTOR3 apart;
  v->GetRelativePos(ref, apart);
  EXPECT_NEAR(Dist(apart, {0, 0, 0}), 0,
              1e-6);  // at the reference's own spot, as the box is the same
  VESSELSTATUS after;
  v->GetStatus(after);
  EXPECT_EQ(after.status, 1);
  EXPECT_EQ(Dist(after.rvel, {0, 0, 0}), 0);
}

// A force acts in the vessel's own axes and for one step only.
TEST_F(Motion, ForcesActForOneStepInTheVesselFrame) {
  // Far out, so gravity barely matters; turned 90 degrees about z.
  const double half = vorkel_test::kPi / 2;
  OBJHANDLE h = Make("A", "Box", sim_test::FreeStatus({0, 1e9, 0}, {0, 0, 0}, {0, 0, half}));
  VESSEL* v = Iface(h);
  v->AddForce({0, 200, 0}, {0, 0, 0});  // 2 m/s^2 along the vessel's y
  tw.world().Step(1.0);
  VESSELSTATUS s;
  v->GetStatus(s);
  MATRIX3 r;
  v->GetRotationMatrix(r);
  VECTOR3 dir{r.m12, r.m22, r.m32};
  double gravity = 6.67430e-11 * sim::BodySpec().mass / 1e18;
  EXPECT_NEAR(s.rvel.x, 2 * dir.x, 1e-6);
  EXPECT_NEAR(s.rvel.y, 2 * dir.y - gravity, 1e-6);
  tw.world().Step(1.0);
  VESSELSTATUS s2;
  v->GetStatus(s2);
  EXPECT_NEAR(s2.rvel.x, s.rvel.x, 1e-9);  // the force is gone
}

}  // namespace
