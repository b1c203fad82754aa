/*
 * Byte-level text helpers and a double-to-int conversion that work in place or on the caller's
 * buffers, allocate nothing and keep no state.
 */
#include "crew/ascii_text.h"

#include <climits>
#include <cmath>
#include <cstring>

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

size_t BoundedLength(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

void ReplaceChar(char* text, char from, char to) {
  for (; *text; ++text) {
    if (*text == from) *text = to;
  }
}

bool FiniteToInt(double value, int* out) {
  if (!std::isfinite(value)) return false;
  // Clamped before the cast, because converting a double outside the int range is undefined: 1e12
  // becomes INT_MAX.
  if (value < static_cast<double>(INT_MIN)) value = INT_MIN;
  if (value > static_cast<double>(INT_MAX)) value = INT_MAX;
  *out = static_cast<int>(value);
  return true;
}
