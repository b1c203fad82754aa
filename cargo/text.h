// ASCII text helpers of the cargo manager: case-free search, bounded copies
// into fixed-size fields, and number conversions that saturate instead of
// overflowing. Letter case and the clamped decimal read are the shared ones of
// base/ascii_case.h.
#pragma once

#include "base/ascii_case.h"

namespace cargo_text {

// True for the blanks of the C locale: space, \t, \n, \v, \f, \r.
bool IsBlank(unsigned char c);

// First occurrence of `needle` in `text`, letters compared regardless of
// case; null when there is none.
const char* FindNoCase(const char* text, const char* needle);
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

// A double cut toward zero to a whole number within [lo, hi]; NaN gives 0.
long TruncateClamped(double value, long lo, long hi);

}  // namespace cargo_text
