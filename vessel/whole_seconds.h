// Whole simulation seconds as the vessel keeps them (stepTime, releaseTime,
// nextSpawnTime): a time in seconds cut toward zero to a 64-bit integer. The
// host's clock may read far past 2^31 s; every whole second of its range is
// held exactly, so comparisons between them stay true at any time.
#pragma once

#include <cmath>
#include <cstdint>

// The time computed in double is clamped to the 64-bit range before the cut,
// so a sum such as "now + SpawnTime 2147483647" never wraps into the past.
// A time that is not a number counts as 0.
inline int64_t WholeSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  // 2^63 exactly: every double below it converts without overflow.
  if (seconds >= 9223372036854775808.0) return INT64_MAX;
  if (seconds <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(seconds);
}

// `seconds` whole seconds after `from`, held at the end of the range.
inline int64_t WholeSecondsAfter(int64_t from, int32_t seconds) {
  if (seconds > 0 && from > INT64_MAX - seconds) return INT64_MAX;
  if (seconds < 0 && from < INT64_MIN - seconds) return INT64_MIN;
  return from + seconds;
}
