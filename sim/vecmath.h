// Vector and matrix arithmetic of the host's frames: plain functions on the
// VECTOR3 and MATRIX3 records of host/api.h.
#pragma once

#include <cmath>

#include "base/rotation.h"
#include "host/api.h"

namespace sim {

inline VECTOR3 Add(const VECTOR3& a, const VECTOR3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline VECTOR3 Sub(const VECTOR3& a, const VECTOR3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline VECTOR3 Scale(const VECTOR3& a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(const VECTOR3& a, const VECTOR3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Length(const VECTOR3& a) {
  return std::sqrt(Dot(a, a));
}
inline VECTOR3 Cross(const VECTOR3& a, const VECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// R * v: turns a vector from the frame whose axes are R's columns into the
// outer frame.
inline VECTOR3 Mul(const MATRIX3& R, const VECTOR3& v) {
  return {R.m11 * v.x + R.m12 * v.y + R.m13 * v.z, R.m21 * v.x + R.m22 * v.y + R.m23 * v.z,
          R.m31 * v.x + R.m32 * v.y + R.m33 * v.z};
}

// R^T * v, the inverse turn of Mul for a rotation matrix, is the shared
// TransposeTimes of base/rotation.h.

inline MATRIX3 Mul(const MATRIX3& A, const MATRIX3& B) {
  return {
      A.m11 * B.m11 + A.m12 * B.m21 + A.m13 * B.m31, A.m11 * B.m12 + A.m12 * B.m22 + A.m13 * B.m32,
      A.m11 * B.m13 + A.m12 * B.m23 + A.m13 * B.m33, A.m21 * B.m11 + A.m22 * B.m21 + A.m23 * B.m31,
      A.m21 * B.m12 + A.m22 * B.m22 + A.m23 * B.m32, A.m21 * B.m13 + A.m22 * B.m23 + A.m23 * B.m33,
      A.m31 * B.m11 + A.m32 * B.m21 + A.m33 * B.m31, A.m31 * B.m12 + A.m32 * B.m22 + A.m33 * B.m32,
      A.m31 * B.m13 + A.m32 * B.m23 + A.m33 * B.m33};
}

inline MATRIX3 Identity() {
  return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

// The matrix whose columns are the three given axes.
inline MATRIX3 FromColumns(const VECTOR3& c1, const VECTOR3& c2, const VECTOR3& c3) {
  return {c1.x, c2.x, c3.x, c1.y, c2.y, c3.y, c1.z, c2.z, c3.z};
}
inline VECTOR3 Column1(const MATRIX3& R) {
  return {R.m11, R.m21, R.m31};
}
inline VECTOR3 Column2(const MATRIX3& R) {
  return {R.m12, R.m22, R.m32};
}
inline VECTOR3 Column3(const MATRIX3& R) {
  return {R.m13, R.m23, R.m33};
}

// Orientation from Euler angles (a, b, c), rad: R = Rx(a) * Ry(b) * Rz(c),
// each a right-handed turn about the named axis. This is the meaning of the
// `arot` field of the status records and of a body's "Orientation" line.
MATRIX3 RotationFromEuler(const VECTOR3& angles);
// The angles of RotationFromEuler back from a rotation matrix; b in
// [-pi/2, pi/2], a = 0 at the poles of b.
VECTOR3 EulerFromRotation(const MATRIX3& R);

// Turn by the angle |w| * dt about the axis w (in the frame's own axes),
// applied on the right: the new orientation of a frame spinning at w.
MATRIX3 Spin(const MATRIX3& R, const VECTOR3& w, double dt);

// Makes R a proper rotation again after many small products (Gram-Schmidt on
// the columns, keeping the third axis).
MATRIX3 Orthonormalized(const MATRIX3& R);

using ::kPi;
constexpr double kDeg = kPi / 180.0;  // radians per degree

}  // namespace sim
