/*
 * Computes a vector's length, and a bearing from atan2 with its negative half moved up by a full
 * turn.
 */
#include "app/frames.h"

#include <cmath>

#include "base/rotation.h"

namespace app {

double Length(const VECTOR3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double BearingDeg(const VECTOR3& local) {
  double deg = std::atan2(local.x, local.z) * 180.0 / kPi;
  // A point at x = -1, z = 0 gives -90, returned as 270.
  return deg < 0 ? deg + 360.0 : deg;
}

}  // namespace app
