// Frames of the simulated host: where a mistake would hide, each value is
// computed here independently of the host's own arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "sim_fixture.h"
#include "support/vector_checks.h"

namespace {

using sim_test::Dist;
using sim_test::Iface;
using sim_test::LandedStatus;
using sim_test::Make;

const double kDeg = vorkel_test::kRadiansPerDegree;

struct M3 {
  double m[3][3];
};

M3 Mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

VECTOR3 Apply(const M3& a, const VECTOR3& v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
          a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

// Body orientation from its Euler angles: turns about x, then y, then z,
// composed as Rx * Ry * Rz.
M3 BodyRotation(const VECTOR3& e) {
  double a = e.x, b = e.y, c = e.z;
  M3 rx{{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
  M3 ry{{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
  M3 rz{{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}};
  return Mul(Mul(rx, ry), rz);
}

void Flat(const MATRIX3& r, double out[9]) {
  const double v[9] = {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33};
  for (int i = 0; i < 9; ++i) out[i] = v[i];
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }
  vorkel_test::TempWorld tw;
};

TEST_F(Frames, BodyIsTurnedAndAwayFromTheOrigin) {
  OBJHANDLE body = oapiGetObjectByName("Vesta");
  ASSERT_NE(body, nullptr);
  MATRIX3 r;
  oapiGetRotationMatrix(body, &r);
  M3 want = BodyRotation(sim::BodySpec().orientation);
  double got[9];
  Flat(r, got);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want.m[i / 3][i % 3], 1e-12) << i;
  EXPECT_GT(std::fabs(r.m12) + std::fabs(r.m13) + std::fabs(r.m23), 0.5);  // not the identity
  VECTOR3 p;
  oapiGetGlobalPos(body, &p);
  EXPECT_GT(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1e10);
}

// A landed vessel's centre is its COG elevation above the surface point of
// (lng, lat); its forward axis points along the heading, clockwise from north.
TEST_F(Frames, LandedVesselFollowsLongitudeLatitudeAndHeading) {
  const struct {
    double lng, lat, hdg;  // degrees
  } cases[] = {{12.5, -3.25, 45}, {-170, 60, 270}, {0, 0, 0}, {95, -80, 130}};
  const sim::BodySpec settings;
  M3 rb = BodyRotation(settings.orientation);
  for (const auto& c : cases) {
    std::string name = "B" + std::to_string(static_cast<int>(c.lng + 200));
    OBJHANDLE h = Make(name.c_str(), "Box", LandedStatus(c.lng, c.lat, c.hdg));
    ASSERT_NE(h, nullptr);
    double lng = c.lng * kDeg, lat = c.lat * kDeg, hdg = c.hdg * kDeg;
    VECTOR3 up{std::cos(lat) * std::cos(lng), std::sin(lat), std::cos(lat) * std::sin(lng)};
    VECTOR3 north{-std::sin(lat) * std::cos(lng), std::cos(lat), -std::sin(lat) * std::sin(lng)};
    VECTOR3 east{-std::sin(lng), 0, std::cos(lng)};
    double r = settings.radius + 0.5;  // the box's touchdown points are 0.5 m below its centre
    VECTOR3 local{up.x * r, up.y * r, up.z * r};
    VECTOR3 g = Apply(rb, local);
    VECTOR3 want{settings.position.x + g.x, settings.position.y + g.y, settings.position.z + g.z};
    // Global coordinates near 1e11 m come in steps of about 15 micrometres.
    VECTOR3 pos;
    oapiGetGlobalPos(h, &pos);
    EXPECT_LT(Dist(pos, want), 1e-4) << c.lng << " " << c.lat;
    VECTOR3 rel;
    Iface(h)->GetRelativePos(oapiGetObjectByName("Vesta"), rel);
    EXPECT_LT(Dist(rel, g), 1e-9) << c.lng << " " << c.lat;

    VECTOR3 fwdBody{north.x * std::cos(hdg) + east.x * std::sin(hdg),
                    north.y * std::cos(hdg) + east.y * std::sin(hdg),
                    north.z * std::cos(hdg) + east.z * std::sin(hdg)};
    VECTOR3 fwd = Apply(rb, fwdBody), upG = Apply(rb, up);
    MATRIX3 rv;
    Iface(h)->GetRotationMatrix(rv);
    EXPECT_LT(Dist({rv.m13, rv.m23, rv.m33}, fwd), 1e-12);
    EXPECT_LT(Dist({rv.m12, rv.m22, rv.m32}, upG), 1e-12);

    // The surface point back from the position, as a cargo client computes it.
    VECTOR3 bodyFrame{rb.m[0][0] * rel.x + rb.m[1][0] * rel.y + rb.m[2][0] * rel.z,
                      rb.m[0][1] * rel.x + rb.m[1][1] * rel.y + rb.m[2][1] * rel.z,
                      rb.m[0][2] * rel.x + rb.m[1][2] * rel.y + rb.m[2][2] * rel.z};
    double len = std::sqrt(bodyFrame.x * bodyFrame.x + bodyFrame.y * bodyFrame.y +
                           bodyFrame.z * bodyFrame.z);
    EXPECT_NEAR(std::atan2(bodyFrame.z, bodyFrame.x), lng, 1e-12);
    EXPECT_NEAR(std::asin(bodyFrame.y / len), lat, 1e-12);
  }
}

TEST_F(Frames, Local2RelAndGlobal2LocalAreInverse) {
  OBJHANDLE landed = Make("L", "Box", LandedStatus(33, 21, 100));
  OBJHANDLE free =
      Make("F", "Box", sim_test::FreeStatus({1e5, 3e5, -2e5}, {10, 0, -4}, {0.4, -1.2, 2.5}));
  ASSERT_NE(landed, nullptr);
  ASSERT_NE(free, nullptr);
  VECTOR3 bodyPos;
  oapiGetGlobalPos(oapiGetObjectByName("Vesta"), &bodyPos);
  for (OBJHANDLE h : {landed, free}) {
    VESSEL* v = Iface(h);
    for (VECTOR3 p : {VECTOR3{0, 0, 0}, VECTOR3{1.5, -2, 7}, VECTOR3{-30, 4, 0.25}}) {
      VECTOR3 rel, back;
      v->Local2Rel(p, rel);
      v->Global2Local({rel.x + bodyPos.x, rel.y + bodyPos.y, rel.z + bodyPos.z}, back);
      EXPECT_LT(Dist(back, p), 1e-4);  // through global coordinates: 15 um steps
    }
    // The centre is the vessel's own position relative to the body.
    VECTOR3 rel, own;
    v->Local2Rel({0, 0, 0}, rel);
    v->GetRelativePos(oapiGetObjectByName("Vesta"), own);
    EXPECT_LT(Dist(rel, own), 1e-9);
    // GlobalRot turns axes with the rotation matrix.
    MATRIX3 r;
    v->GetRotationMatrix(r);
    VECTOR3 x;
    v->GlobalRot({1, 0, 0}, x);
    EXPECT_LT(Dist(x, {r.m11, r.m21, r.m31}), 1e-15);
  }
}

TEST_F(Frames, StatusRecordsAgree) {
  OBJHANDLE landed = Make("L", "Box", LandedStatus(-20, 40, 300));
  OBJHANDLE free = Make("F", "Box", sim_test::FreeStatus({0, 4e5, 0}, {5, 6, 7}, {0.1, 0.2, 0.3}));
  for (OBJHANDLE h : {landed, free}) {
    VESSEL* v = Iface(h);
    VESSELSTATUS s1;
    v->GetStatus(s1);
    VESSELSTATUS2 s2{};
    s2.version = 2;
    v->GetStatusEx(&s2);
    EXPECT_EQ(s2.version, 2u);
    EXPECT_EQ(s1.status, s2.status);
    EXPECT_EQ(s1.rbody, s2.rbody);
    EXPECT_EQ(s1.rbody, oapiGetObjectByName("Vesta"));
    EXPECT_EQ(Dist(s1.rpos, s2.rpos), 0);
    EXPECT_EQ(Dist(s1.rvel, s2.rvel), 0);
    EXPECT_EQ(Dist(s1.arot, s2.arot), 0);
    EXPECT_EQ(Dist(s1.vrot, s2.vrot), 0);
    EXPECT_EQ(s1.vdata[0].x, s2.surf_lng);
    EXPECT_EQ(s1.vdata[0].y, s2.surf_lat);
    EXPECT_EQ(s1.vdata[0].z, s2.surf_hdg);
    VECTOR3 rel;
    v->GetRelativePos(s1.rbody, rel);
    EXPECT_LT(Dist(rel, s1.rpos), 1e-9);
  }
  VESSELSTATUS s;
  Iface(landed)->GetStatus(s);
  EXPECT_EQ(s.status, 1);
  EXPECT_NEAR(s.vdata[0].x, -20 * kDeg, 1e-15);
  EXPECT_NEAR(s.vdata[0].y, 40 * kDeg, 1e-15);
  EXPECT_NEAR(s.vdata[0].z, 300 * kDeg, 1e-15);
  EXPECT_EQ(Dist(s.rvel, {0, 0, 0}), 0);
  Iface(free)->GetStatus(s);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(Dist(s.rpos, {0, 4e5, 0}), 0);
  EXPECT_EQ(Dist(s.rvel, {5, 6, 7}), 0);
}

// A status taken from one vessel makes another with the same orientation,
// so a client can turn a copy (M * R) from the original's matrix.
TEST_F(Frames, StatusOrientationRoundTripsThroughCreation) {
  OBJHANDLE a = Make("A", "Box", sim_test::FreeStatus({0, 3e5, 0}, {0, 0, 0}, {2.0, -0.7, 1.3}));
  VESSELSTATUS s;
  Iface(a)->GetStatus(s);
  OBJHANDLE b = oapiCreateVessel("B", "Box", s);
  ASSERT_NE(b, nullptr);
  MATRIX3 ra, rb;
  Iface(a)->GetRotationMatrix(ra);
  Iface(b)->GetRotationMatrix(rb);
  double x[9], y[9];
  Flat(ra, x);
  Flat(rb, y);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(x[i], y[i], 1e-14);
  // A landed vessel stays upright: it takes only the heading.
  OBJHANDLE l = Make("L", "Box", LandedStatus(0, 0, 0));
  MATRIX3 rl;
  Iface(l)->GetRotationMatrix(rl);
  MATRIX3 yaw = _M(0, 0, 1, 0, 1, 0, -1, 0, 0);  // a quarter turn about the up axis
  double up0[3] = {rl.m12, rl.m22, rl.m32};
  MATRIX3 rot = _M(rl.m11 * yaw.m11 + rl.m12 * yaw.m21 + rl.m13 * yaw.m31, rl.m12,
                   rl.m11 * yaw.m13 + rl.m12 * yaw.m23 + rl.m13 * yaw.m33,
                   rl.m21 * yaw.m11 + rl.m22 * yaw.m21 + rl.m23 * yaw.m31, rl.m22,
                   rl.m21 * yaw.m13 + rl.m22 * yaw.m23 + rl.m23 * yaw.m33,
                   rl.m31 * yaw.m11 + rl.m32 * yaw.m21 + rl.m33 * yaw.m31, rl.m32,
                   rl.m31 * yaw.m13 + rl.m32 * yaw.m23 + rl.m33 * yaw.m33);
  Iface(l)->SetRotationMatrix(rot);
  VESSELSTATUS ls;
  Iface(l)->GetStatus(ls);
  EXPECT_EQ(ls.status, 1);
  EXPECT_NEAR(std::fabs(ls.vdata[0].z - 90 * kDeg), 0, 1e-12);  // heading 0 turned right
  Iface(l)->GetRotationMatrix(rl);
  EXPECT_LT(Dist({rl.m12, rl.m22, rl.m32}, {up0[0], up0[1], up0[2]}), 1e-12);

  MATRIX3 turned = _M(0, 0, -1, 0, 1, 0, 1, 0, 0);
  Iface(b)->SetRotationMatrix(turned);
  Iface(b)->GetRotationMatrix(rb);
  EXPECT_EQ(rb.m13, -1);
  EXPECT_EQ(rb.m31, 1);
}

// Altitude of a landed vessel is exactly its COG elevation, however small:
// a vehicle on points 0.00001 m below its centre counts as on the ground.
TEST_F(Frames, LandedAltitudeIsTheCogElevation) {
  tw.WriteFile("config\\vessels\\Flat.cfg",
               "TouchdownPoints = 0 -0.00001 2  -1 -0.00001 -1.5  1 -0.00001 -1.5\n");
  OBJHANDLE h = Make("Flat1", "Flat", LandedStatus(12.5, -3.25, 45));
  VESSEL* v = Iface(h);
  EXPECT_EQ(v->GetCOG_elev(), 0.00001);
  EXPECT_EQ(v->GetAltitude(), 0.00001);
  EXPECT_LT(v->GetAltitude(), 2 * v->GetCOG_elev());
  // New points lift the vessel: its centre rests on the lowest one.
  v->SetTouchdownPoints({0, -3, 1}, {1, -2, -1}, {-1, -2, -1});
  EXPECT_EQ(v->GetCOG_elev(), 3);
  EXPECT_EQ(v->GetAltitude(), 3);
  VECTOR3 rel;
  v->GetRelativePos(oapiGetObjectByName("Vesta"), rel);
  EXPECT_NEAR(Dist(rel, {0, 0, 0}), sim::BodySpec().radius + 3, 1e-9);
  // A free vessel's altitude is measured from the surface.
  OBJHANDLE f = Make("Up", "Flat", sim_test::FreeStatus({0, 262800, 0}, {0, 0, 0}));
  EXPECT_NEAR(Iface(f)->GetAltitude(), 100, 1e-6);
}

}  // namespace
