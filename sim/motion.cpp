// Motion: landed vessels stay put on the surface; free vessels fall under the
// body's gravity plus the forces of the step, and one that reaches the
// surface comes to rest there, landed.
#include <cmath>

#include "sim/surface.h"
#include "sim/vecmath.h"
#include "sim/world_impl.h"

namespace sim {

// Semi-implicit Euler: velocity first, then position with the new velocity.
// Forces act on the centre; their point of attack makes no torque here.
// Forces added after this step's integration (during the post-steps) are
// kept for the next one, so a push given to a new vessel is not lost.
void World::Impl::Integrate(Vessel& v, double dt) {
  VECTOR3 force = v.force;
  v.force = {0, 0, 0};
  v.pushed = false;
  if (v.landed || !v.body) return;
  const Body& b = *v.body;
  VECTOR3 r = v.rpos;
  double d = Length(r);
  VECTOR3 accel{0, 0, 0};
  if (d > 0) accel = Scale(r, -kGravity * b.mass / (d * d * d));
  double m = v.Mass();
  if (m > 0) accel = Add(accel, Scale(Mul(v.rot, force), 1.0 / m));
  v.vel = Add(v.vel, Scale(accel, dt));
  v.rpos = Add(v.rpos, Scale(v.vel, dt));
  v.rot = Spin(v.rot, v.angVel, dt);
  if (Length(v.rpos) - b.radius <= v.CogElevation()) LandWhereItIs(v);
}

}  // namespace sim
