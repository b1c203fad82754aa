/*
 * Compares component by component with non-fatal expectations, so one mismatch does not hide the
 * others; matrices are walked as nine consecutive doubles from m11, row by row.
 */
#include "support/vector_checks.h"

#include <gtest/gtest.h>

namespace vorkel_test {

MATRIX3 Product(const MATRIX3& a, const MATRIX3& b) {
  const double* x = &a.m11;
  const double* y = &b.m11;
  MATRIX3 r;
  double* z = &r.m11;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The sum builds up in place, so it must start from zero; i = 1, j = 2 fills z[5], second
      // row, third column.
      z[3 * i + j] = 0;
      for (int k = 0; k < 3; ++k) z[3 * i + j] += x[3 * i + k] * y[3 * k + j];
    }
  }
  return r;
}

void ExpectVectorNear(const VECTOR3& got, const VECTOR3& want, double tolerance,
                      const std::string& what) {
  // EXPECT_NEAR with a zero bound would fail on a last-bit difference.
  if (tolerance == 0) {
    EXPECT_DOUBLE_EQ(got.x, want.x) << what << " x";
    EXPECT_DOUBLE_EQ(got.y, want.y) << what << " y";
    EXPECT_DOUBLE_EQ(got.z, want.z) << what << " z";
    return;
  }
  EXPECT_NEAR(got.x, want.x, tolerance) << what << " x";
  EXPECT_NEAR(got.y, want.y, tolerance) << what << " y";
  EXPECT_NEAR(got.z, want.z, tolerance) << what << " z";
}

void ExpectMatrixNear(const MATRIX3& got, const MATRIX3& want, double tolerance) {
  const double* x = &got.m11;
  const double* y = &want.m11;
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(x[i], y[i], tolerance) << "element " << i;
}

}  // namespace vorkel_test
