// The frame arithmetic of rotation matrices that the module's parts share:
// a vector seen in a rotated frame, and the turn about one axis that released
// cargo units and crew vessels get (the row forms are the peers' convention:
// a unit turned aboard is turned alike once it stands on its own).
#pragma once

#include <cmath>

#include "host/api.h"

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Rᵀ · v: a vector given in the outer frame, seen in the frame whose axes are
// the columns of the rotation R (for a vessel: global axes to its own).
inline VECTOR3 TransposeTimes(const MATRIX3& r, const VECTOR3& v) {
  return _V(r.m11 * v.x + r.m21 * v.y + r.m31 * v.z, r.m12 * v.x + r.m22 * v.y + r.m32 * v.z,
            r.m13 * v.x + r.m23 * v.y + r.m33 * v.z);
}

enum class Axis { X, Y, Z };

// The rotation about one axis of a vessel's own frame by `radians`, in the
// row form that the right-hand factor of M · R takes when a new vessel's
// rotation M is turned.
inline MATRIX3 AxisRotation(Axis axis, double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  switch (axis) {
    case Axis::X:
      return _M(1, 0, 0, 0, c, s, 0, -s, c);
    case Axis::Y:
      return _M(c, 0, s, 0, 1, 0, -s, 0, c);
    case Axis::Z:
      break;
  }
  return _M(c, s, 0, -s, c, 0, 0, 0, 1);
}
