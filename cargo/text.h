// ASCII text helpers of the cargo manager: letter case on unsigned bytes,
// bounded copies into fixed-size fields, and number conversions that
// saturate instead of overflowing.
#pragma once

namespace cargo_text {

// Upper case of an ASCII letter; every other byte unchanged.
unsigned char ToUpper(unsigned char c);
// True for the blanks of the C locale: space, \t, \n, \v, \f, \r.
bool IsBlank(unsigned char c);

// First occurrence of `needle` in `text`, letters compared regardless of
// case; null when there is none.
const char* FindNoCase(const char* text, const char* needle);
// Whole-text comparison regardless of letter case.
bool EqualsNoCase(const char* a, const char* b);
// True when `text` ends with `suffix`, letters compared regardless of case.
bool EndsWithNoCase(const char* text, const char* suffix);

// Copies at most `count` bytes of `src` into `dst` of `size` bytes; the
// result is always terminated and never longer than size - 1. Source and
// destination must not overlap.
void CopyCut(char* dst, int size, const char* src, int count);
inline void Copy(char* dst, int size, const char* src) {
  CopyCut(dst, size, src, size - 1);
}

// The first blank-delimited word of `text` (leading blanks skipped), cut to
// `count` characters and to the field.
void CopyWord(char* dst, int size, const char* text, int count);

// Decimal integer after optional blanks and sign, as strtol reads it (0 when
// no digit follows), clamped to [lo, hi]. `end`, when given, receives the
// first byte after the number.
long ToLongClamped(const char* text, long lo, long hi, const char** end = nullptr);

// Decimal floating-point number as strtod reads it. False, and `out`
// untouched, when no number can be read or the value is not finite.
bool ToFiniteDouble(const char* text, double* out);

// A double cut toward zero to a whole number within [lo, hi]; NaN gives 0.
long TruncateClamped(double value, long lo, long hi);

}  // namespace cargo_text
