/*
 * Searches, cuts and clamps values without allocating or keeping state; the strings passed in must
 * be terminated.
 */
#include "cargo/text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cargo_text {

bool IsBlank(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* FindNoCase(const char* text, const char* needle) {
  size_t n = strlen(needle);
  for (const char* p = text; *p; ++p) {
    size_t i = 0;
    while (i < n && p[i] && AsciiLower(p[i]) == AsciiLower(needle[i])) {
      ++i;
    }
    if (i == n) return p;
  }
  // Reached with an empty needle only when the text is empty too.
  return n == 0 ? text : nullptr;
}

bool EndsWithNoCase(const char* text, const char* suffix) {
  size_t t = strlen(text), s = strlen(suffix);
  // The length test comes first, so the pointer cannot fall before the text.
  return t >= s && EqualNoCase(text + t - s, suffix);
}

void CopyWord(char* dst, int size, const char* text, int count) {
  while (*text && IsBlank(static_cast<unsigned char>(*text))) ++text;
  int n = 0;
  while (text[n] && !IsBlank(static_cast<unsigned char>(text[n]))) ++n;
  // A negative size would become huge as size_t.
  if (size <= 0) return;
  CopyText(dst, static_cast<size_t>(size), text, static_cast<size_t>(n < count ? n : count));
}

long TruncateClamped(double value, long lo, long hi) {
  // NaN would fail both comparisons below, and casting it to long is undefined.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(lo)) return lo;
  if (value >= static_cast<double>(hi)) return hi;
  return static_cast<long>(value);
}

}  // namespace cargo_text
