// Small helpers every layer shares: ASCII letter case, a clamped decimal read
// and the frame arithmetic of rotation matrices. They hold one rule each, so
// that a file name, a scenario key and a peer's name fold case alike and a
// saved number reads back alike wherever it is read.
//
// Letter case is ASCII on unsigned bytes: bytes of 128 and above are never
// letters, so names in any 8-bit encoding compare byte for byte apart from
// A-Z / a-z, and nothing depends on the locale.
#pragma once

#include "host/api.h"
#include "host/number_reading.h"

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;

inline bool IsAsciiUpper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
inline bool IsAsciiLowerLetter(unsigned char c) {
  return c >= 'a' && c <= 'z';
}

inline unsigned char AsciiLower(unsigned char c) {
  return IsAsciiUpper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
inline char AsciiLower(char c) {
  return static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
}
inline unsigned char AsciiUpper(unsigned char c) {
  return IsAsciiLowerLetter(c) ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// True when `a` and `b` are equal apart from ASCII letter case.
inline bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
    if (*a == '\0') return true;
  }
}

// True when `text` begins with `prefix`, ASCII letter case ignored; a text
// shorter than the prefix ends at its terminator, which no prefix holds.
inline bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (AsciiLower(*text) != AsciiLower(*prefix)) return false;
  }
  return true;
}

// A decimal integer as strtol reads it in the "C" locale (leading blanks and
// a sign allowed, 0 without digits), clamped to [lo, hi].
// `end`, when given, receives the first byte after the number. Stored counts
// and codes are read through this one rule, so that an overlong or huge
// number never wraps through a narrower type.
inline long ReadClampedLong(const char* text, long lo, long hi, const char** end = nullptr) {
  int64_t value = ScanInteger(text, 10, end);
  if (value < lo) return lo;
  if (value > hi) return hi;
  return static_cast<long>(value);
}

// Rᵀ · v: a vector given in the outer frame, seen in the frame whose axes are
// the columns of the rotation R (for a vessel: global axes to its own).
inline VECTOR3 TransposeTimes(const MATRIX3& r, const VECTOR3& v) {
  return _V(r.m11 * v.x + r.m21 * v.y + r.m31 * v.z, r.m12 * v.x + r.m22 * v.y + r.m32 * v.z,
            r.m13 * v.x + r.m23 * v.y + r.m33 * v.z);
}
