#include "app/frames.h"

#include <cmath>

namespace app {

VECTOR3 PositionInFrame(const VESSEL& frame, OBJHANDLE target) {
  VECTOR3 global{0, 0, 0};
  oapiGetGlobalPos(target, &global);
  VECTOR3 local{0, 0, 0};
  frame.Global2Local(global, local);
  return local;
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
