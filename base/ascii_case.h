// ASCII letter case and a clamped decimal read, one rule each, so that a
// file name, a scenario key and a peer's name fold case alike and a saved
// count reads back alike wherever it is read.
//
// Letter case is ASCII on unsigned bytes: bytes of 128 and above are never
// letters, so names in any 8-bit encoding compare byte for byte apart from
// A-Z / a-z, and nothing depends on the locale.
#pragma once

#include "base/number_reading.h"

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
