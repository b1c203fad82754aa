// Text helpers of the crew client: ASCII-only character classes on unsigned
// bytes, saturating number conversions; letter case, the clamped decimal read and the
// bounded copy are the module's shared ones (base/). Peers and
// files may hand over any bytes; nothing here depends on the locale.
#pragma once

#include <cstddef>

#include "base/ascii_case.h"
#include "base/bounded_copy.h"

bool IsAsciiLetterOrDigit(unsigned char c);

// `text` begins with `prefix`, exactly.
bool StartsWith(const char* text, const char* prefix);

// The same for a prefix of known length, such as a constant's: no strlen,
// and no byte of `text` read past the first that differs (its terminator
// differs from every byte of the prefix).
template <size_t N>
bool StartsWithPrefix(const char* text, const char (&prefix)[N]) {
  for (size_t i = 0; i + 1 < N; ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

// Length of `text`, counting no further than `limit`.
size_t BoundedLength(const char* text, size_t limit);

// Replaces every `from` in `text` by `to`.
void ReplaceChar(char* text, char from, char to);

// Truncates a finite value toward zero after clamping it into the int range.
// False (and `out` untouched) for a value that is not finite.
bool FiniteToInt(double value, int* out);
