// The tests' own vector and matrix arithmetic and checks. Expected rotations
// are computed here, with the ordinary 3 x 3 product (row of the left factor
// times column of the right), independently of the code under test.
#pragma once

#include <string>

#include "host/api.h"

namespace vorkel_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;

// a · b.
MATRIX3 Product(const MATRIX3& a, const MATRIX3& b);

// Each component of `got` equals `want`'s: exactly (as doubles compare
// equal after rounding, EXPECT_DOUBLE_EQ) when `tolerance` is 0, else within
// it. `what` names the vector in a failure.
void ExpectVectorNear(const VECTOR3& got, const VECTOR3& want, double tolerance,
                      const std::string& what);
inline void ExpectVectorEq(const VECTOR3& got, const VECTOR3& want, const std::string& what) {
  ExpectVectorNear(got, want, 0, what);
}

// Each of the nine elements within `tolerance`.
void ExpectMatrixNear(const MATRIX3& got, const MATRIX3& want, double tolerance);

}  // namespace vorkel_test
