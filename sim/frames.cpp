// Frame arithmetic: Euler angles, spins, and the helpers of sim/objects.h.
#include <algorithm>
#include <cmath>

#include "sim/objects.h"
#include "sim/surface.h"
#include "sim/vecmath.h"

namespace sim {

// The product is Rx * Ry * Rz, which leaves m13 as sin(e.y) alone; EulerFromRotation relies on
// that to undo it.
MATRIX3 RotationFromEuler(const VECTOR3& e) {
  double ca = std::cos(e.x), sa = std::sin(e.x);
  double cb = std::cos(e.y), sb = std::sin(e.y);
  double cc = std::cos(e.z), sc = std::sin(e.z);
  MATRIX3 rx{1, 0, 0, 0, ca, -sa, 0, sa, ca};
  MATRIX3 ry{cb, 0, sb, 0, 1, 0, -sb, 0, cb};
  MATRIX3 rz{cc, -sc, 0, sc, cc, 0, 0, 0, 1};
  return Mul(Mul(rx, ry), rz);
}

VECTOR3 EulerFromRotation(const MATRIX3& R) {
  // Rounding can leave m13 slightly beyond 1, where asin would give NaN.
  double sb = std::max(-1.0, std::min(1.0, R.m13));
  double b = std::asin(sb);
  // Near e.y = +/-90 degrees cos(e.y) vanishes and the x and z turns share one axis, so the whole
  // turn is given to z and x reads 0.
  if (std::fabs(sb) > 1.0 - 1e-12) return {0, b, std::atan2(R.m21, R.m22)};
  return {std::atan2(-R.m23, R.m33), b, std::atan2(-R.m12, R.m11)};
}

MATRIX3 Spin(const MATRIX3& R, const VECTOR3& w, double dt) {
  double angle = Length(w) * dt;
  // A zero angle must leave here, since the axis below divides by Length(w).
  if (angle == 0 || !std::isfinite(angle)) return R;
  VECTOR3 k = Scale(w, 1.0 / Length(w));
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  MATRIX3 turn{t * k.x * k.x + c,       t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y,
               t * k.x * k.y + s * k.z, t * k.y * k.y + c,       t * k.y * k.z - s * k.x,
               t * k.x * k.z - s * k.y, t * k.y * k.z + s * k.x, t * k.z * k.z + c};
  // The turn multiplies from the right, so w is taken in the rotated frame's own axes.
  // Orthonormalizing at each call keeps rounding errors from piling up over many steps.
  return Orthonormalized(Mul(R, turn));
}

// Keeps the direction of z, takes z's share out of y and rebuilds x from both. When z or what
// remains of y has no length, R comes back unchanged.
MATRIX3 Orthonormalized(const MATRIX3& R) {
  VECTOR3 z = Column3(R);
  double lz = Length(z);
  if (lz == 0) return R;
  z = Scale(z, 1 / lz);
  VECTOR3 y = Column2(R);
  y = Sub(y, Scale(z, Dot(y, z)));
  double ly = Length(y);
  if (ly == 0) return R;
  y = Scale(y, 1 / ly);
  VECTOR3 x = Cross(y, z);
  return FromColumns(x, y, z);
}

// With touchdown heights of -2.5, -2.5 and -2.4 the result is 2.5.
double Vessel::CogElevation() const {
  double lowest = std::min(touchdown[0].y, std::min(touchdown[1].y, touchdown[2].y));
  return -lowest;
}

VECTOR3 GlobalPosition(const Vessel& v) {
  return v.body ? Add(v.body->pos, v.rpos) : v.rpos;
}

VECTOR3 RelativePosition(const Vessel& v) {
  return v.rpos;
}

VECTOR3 LocalToRelative(const Vessel& v, const VECTOR3& local) {
  return Add(v.rpos, Mul(v.rot, local));
}

VECTOR3 RelativeVelocity(const Vessel& v) {
  return v.vel;
}

VECTOR3 LocalToGlobal(const Vessel& v, const VECTOR3& local) {
  return Add(GlobalPosition(v), Mul(v.rot, local));
}

VECTOR3 GlobalToLocal(const Vessel& v, const VECTOR3& global) {
  VECTOR3 rel = v.body ? Sub(global, v.body->pos) : global;
  return TransposeTimes(v.rot, Sub(rel, v.rpos));
}

VECTOR3 PositionInFrame(const Vessel& frame, const Vessel& other) {
  return TransposeTimes(frame.rot, Sub(other.rpos, frame.rpos));
}

double Altitude(const Vessel& v) {
  // The same height that UpdateLandedPose adds to the radius, had here without subtracting two
  // large numbers.
  if (v.landed) return v.CogElevation();
  if (!v.body) return 0;
  return Length(v.rpos) - v.body->radius;
}

// ------------------------------------------------------------------ surface

Horizon HorizonAt(double lng, double lat) {
  // The body's y axis is its pole: at lng 0, lat 0, up is +x, north +y and east +z.
  double cg = std::cos(lng), sg = std::sin(lng), cl = std::cos(lat), sl = std::sin(lat);
  return Horizon{{cl * cg, sl, cl * sg}, {-sl * cg, cl, -sl * sg}, {-sg, 0, cg}};
}

void SurfaceCoordinates(const Body& body, const VECTOR3& rel, double& lng, double& lat) {
  VECTOR3 p = TransposeTimes(body.rot, rel);
  double r = Length(p);
  lng = std::atan2(p.z, p.x);
  // The clamp guards asin against rounding; at the body's centre, where r is 0, the latitude is
  // taken as 0.
  lat = r > 0 ? std::asin(std::max(-1.0, std::min(1.0, p.y / r))) : 0;
}

double HeadingOf(const Body& body, const MATRIX3& rot, double lng, double lat) {
  Horizon h = HorizonAt(lng, lat);
  VECTOR3 f = TransposeTimes(body.rot, Column3(rot));
  double hdg = std::atan2(Dot(f, h.east), Dot(f, h.north));
  // Due west atan2 gives -pi/2, which becomes 3/2 pi.
  if (hdg < 0) hdg += 2 * kPi;
  return hdg;
}

// Derives rot and rpos from lng, lat, hdg and the body's present rotation, so it has to run again
// after a change to any of them.
void UpdateLandedPose(Vessel& v) {
  if (!v.body) return;
  const Body& b = *v.body;
  Horizon h = HorizonAt(v.lng, v.lat);
  double ch = std::cos(v.hdg), sh = std::sin(v.hdg);
  VECTOR3 forward = Add(Scale(h.north, ch), Scale(h.east, sh));
  VECTOR3 right = Sub(Scale(h.east, ch), Scale(h.north, sh));
  v.rot = Mul(b.rot, FromColumns(right, h.up, forward));
  v.rpos = Mul(b.rot, Scale(h.up, b.radius + v.CogElevation()));
  v.vel = {0, 0, 0};
  v.angVel = {0, 0, 0};
}

void SetLanded(Vessel& v, double lng, double lat, double hdg) {
  v.landed = true;
  v.lng = lng;
  v.lat = lat;
  v.hdg = hdg;
  UpdateLandedPose(v);
}

// Only the place and heading survive: height, pitch and bank give way to the upright landed pose.
void LandWhereItIs(Vessel& v) {
  if (!v.body) return;
  double lng, lat;
  SurfaceCoordinates(*v.body, v.rpos, lng, lat);
  SetLanded(v, lng, lat, HeadingOf(*v.body, v.rot, lng, lat));
}

// Position, attitude and spin stay as they were, so a vessel leaving the ground starts from its
// landed pose.
void SetFree(Vessel& v, const VECTOR3& vel) {
  v.landed = false;
  v.vel = vel;
}

}  // namespace sim
