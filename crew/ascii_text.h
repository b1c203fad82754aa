// Text helpers of the crew client: ASCII-only character classes and
// comparisons on unsigned bytes, bounded copies and saturating number reads.
// Peers and files may hand over any bytes; nothing here depends on the locale.
#pragma once

#include <cstddef>

bool IsAsciiLetterOrDigit(unsigned char c);
char AsciiLower(char c);

// Equal texts, letter case ignored (ASCII).
bool EqualNoCase(const char* a, const char* b);
// `text` begins with `prefix`, letter case ignored (ASCII).
bool StartsWithNoCase(const char* text, const char* prefix);
// `text` begins with `prefix`, exactly.
bool StartsWith(const char* text, const char* prefix);

// Length of `text`, counting no further than `limit`.
size_t BoundedLength(const char* text, size_t limit);

// Copies at most `maxChars` characters of `src` into `dst` of `dstSize` bytes,
// always terminated.
void CopyText(char* dst, size_t dstSize, const char* src, size_t maxChars);

// Replaces every `from` in `text` by `to`.
void ReplaceChar(char* text, char from, char to);

// Reads a decimal integer as strtol does (leading blanks and a sign allowed, 0
// without digits), saturated to [lo, hi].
long ReadClampedLong(const char* text, long lo, long hi);

// Truncates a finite value toward zero after clamping it into the int range.
// False (and `out` untouched) for a value that is not finite.
bool FiniteToInt(double value, int* out);
