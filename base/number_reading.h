// Numbers as the module reads them from files and scenario lines: the forms
// the C library's strtod and strtoll take in the "C" locale, read the same
// whatever locale the process runs in. A module shares the C runtime's
// locale with the simulator that loads it, and a simulator may well set a
// decimal comma; the files it reads are always written with a point, so a
// locale-dependent read would take "20.5" for 20.
//
// Every number the module reads goes through ScanNumber or ScanInteger;
// nothing here looks at the locale (blanks are the C locale's six).
#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

// Which texts count as a floating-point number.
enum class NumberForms {
  kAny,            // as strtod: decimal, 0x hexadecimal, inf, infinity, nan, nan(...)
  kDecimalDigits,  // decimal digits with an optional point and exponent only
};

namespace number_reading {

inline bool IsCBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

inline int DigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// "0x" or "0X" followed by what a hexadecimal number begins with.
inline bool StartsHexNumber(const char* p) {
  if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X')) return false;
  const char* q = p[2] == '.' ? p + 3 : p + 2;
  return DigitValue(*q) < 16;
}

// For a number that from_chars found beyond a double's range: true when it
// is too large, false when too small. Such a number lies hundreds of powers
// of ten from 1, so the place of its first non-zero digit and its exponent
// tell which.
inline bool IsTooLarge(const char* p, const char* end, bool hex) {
  const int base = hex ? 16 : 10;
  long long place = 0;  // digits before the point from the first non-zero one; < 0 zeros after
  bool nonzero = false, afterPoint = false;
  for (; p < end && (*p == '.' || DigitValue(*p) < base); ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!nonzero && *p == '0') {
      if (afterPoint) --place;
    } else {
      nonzero = true;
      if (!afterPoint) ++place;
    }
  }
  long long exponent = 0;
  bool negative = false;
  if (p < end) {
    ++p;  // 'e' or 'p'
    negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; p < end && IsDecimalDigit(*p); ++p)
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
  }
  return (hex ? 4 * place : place) + (negative ? -exponent : exponent) > 0;
}

// Starts a read at `text`: `end` and `outOfRange` (when given) say no
// number yet; the C blanks and one sign are passed over. Returns the first
// byte after them, and whether the sign was a minus.
inline const char* StartNumber(const char* text, const char** end, bool* outOfRange,
                               bool* negative) {
  if (end) *end = text;
  if (outOfRange) *outOfRange = false;
  const char* p = text;
  while (IsCBlank(*p)) ++p;
  *negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  return p;
}

}  // namespace number_reading

// Reads a floating-point number at `text` as strtod reads it in the "C"
// locale: C blanks skipped, an optional sign, then a form of `forms`. A
// number beyond a double's range reads as an infinity of its sign, one
// below it as a zero of its sign; either sets `outOfRange` (when given) as
// strtod sets ERANGE, also for a result below the smallest normal double.
// `end` (when given) receives the first byte after the number, or `text`
// itself when there is none; the result is then 0.
inline double ScanNumber(const char* text, const char** end = nullptr,
                         NumberForms forms = NumberForms::kAny, bool* outOfRange = nullptr) {
  using namespace number_reading;
  bool negative = false;
  const char* p = StartNumber(text, end, outOfRange, &negative);
  if (forms == NumberForms::kDecimalDigits &&
      !(IsDecimalDigit(p[0]) || (p[0] == '.' && IsDecimalDigit(p[1]))))
    return 0;
  // from_chars takes no sign of its own here: a second sign is no number.
  if (*p == '-' || *p == '+') return 0;
  const bool hex = forms == NumberForms::kAny && StartsHexNumber(p);
  const char* digits = hex ? p + 2 : p;
  const char* limit = digits;
  while (*limit) ++limit;
  double value = 0;
  std::from_chars_result r = std::from_chars(
      digits, limit, value, hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ptr == digits) return 0;
  bool beyond = r.ec == std::errc::result_out_of_range;
  if (beyond) value = IsTooLarge(digits, r.ptr, hex) ? HUGE_VAL : 0.0;
  if (value != 0 && std::fabs(value) < DBL_MIN) beyond = true;
  if (outOfRange) *outOfRange = beyond;
  if (end) *end = r.ptr;
  return negative ? -value : value;
}

// Reads an integer at `text` as strtoll reads it in the "C" locale: C
// blanks skipped, an optional sign, then digits of `base` (10, 16 with an
// optional "0x", or 0: "0x" hexadecimal, a leading 0 octal, else decimal).
// Saturates at the 64-bit range and then sets `outOfRange` (when given).
// `end` as for ScanNumber; 0 when there is no digit.
inline int64_t ScanInteger(const char* text, int base, const char** end = nullptr,
                           bool* outOfRange = nullptr) {
  using namespace number_reading;
  bool negative = false;
  const char* p = StartNumber(text, end, outOfRange, &negative);
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      DigitValue(p[2]) < 16) {
    base = 16;
    p += 2;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  bool beyond = false;
  const char* first = p;
  for (; DigitValue(*p) < base; ++p) {
    const uint64_t digit = static_cast<uint64_t>(DigitValue(*p));
    if (magnitude > (limit - digit) / static_cast<uint64_t>(base)) {
      magnitude = limit;
      beyond = true;
    } else {
      magnitude = magnitude * static_cast<uint64_t>(base) + digit;
    }
  }
  if (p == first) return 0;
  if (end) *end = p;
  if (outOfRange) *outOfRange = beyond;
  if (!negative) return static_cast<int64_t>(magnitude);
  return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
}
