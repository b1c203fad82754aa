#include "app/frames.h"

#include <cmath>

#include "host/shared_helpers.h"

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
  return TransposeTimes(r, d);
}

double Length(const VECTOR3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double BearingDeg(const VECTOR3& local) {
  double deg = std::atan2(local.x, local.z) * 180.0 / kPi;
  return deg < 0 ? deg + 360.0 : deg;
}

}  // namespace app
