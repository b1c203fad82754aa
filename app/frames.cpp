#include "app/frames.h"

#include <cmath>

namespace app {

VECTOR3 PositionInFrame(const VESSEL& frame, OBJHANDLE target) {
  // Through the difference of the two positions rather than through global
  // coordinates, which lie far from the origin and would cost precision.
  VECTOR3 d{0, 0, 0};
  VESSEL* other = oapiGetVesselInterface(target);
  if (other) {
    other->GetRelativePos(frame.GetHandle(), d);
  } else {
    VECTOR3 global{0, 0, 0}, local{0, 0, 0};
    oapiGetGlobalPos(target, &global);
    frame.Global2Local(global, local);
    return local;
  }
  MATRIX3 r;
  frame.GetRotationMatrix(r);  // vessel axes to global axes: its transpose turns back
  return {r.m11 * d.x + r.m21 * d.y + r.m31 * d.z, r.m12 * d.x + r.m22 * d.y + r.m32 * d.z,
          r.m13 * d.x + r.m23 * d.y + r.m33 * d.z};
}

double Length(const VECTOR3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double BearingDeg(const VECTOR3& local) {
  const double kPi = 3.14159265358979323846;
  double deg = std::atan2(local.x, local.z) * 180.0 / kPi;
  return deg < 0 ? deg + 360.0 : deg;
}

}  // namespace app
