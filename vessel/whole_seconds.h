// Whole simulation seconds as the vessel keeps them (stepTime, releaseTime,
// nextSpawnTime): a time in seconds cut toward zero to a 32-bit integer.
#pragma once

#include <cmath>
#include <cstdint>

// The time computed in double is clamped to the 32-bit range before the cut,
// so a sum such as "now + SpawnTime 2147483647" saturates instead of wrapping.
// A time that is not a number counts as 0.
inline int32_t WholeSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  if (seconds >= 2147483647.0) return INT32_MAX;
  if (seconds <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(seconds);
}
