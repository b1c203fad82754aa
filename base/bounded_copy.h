// The one bounded copy into the module's fixed-size text fields: every field
// has a maximum, and every copy into it is cut to it.
#pragma once

#include <cstddef>

// Copies at most `maxChars` characters of `src` (fewer when it ends sooner)
// into `dst` of `dstSize` bytes; the result is always terminated and never
// longer than dstSize - 1. Byte by byte from the front, so `dst` may start
// at or before `src` in one buffer.
inline void CopyText(char* dst, size_t dstSize, const char* src, size_t maxChars) {
  if (dstSize == 0) return;
  size_t limit = maxChars < dstSize - 1 ? maxChars : dstSize - 1;
  size_t i = 0;
  for (; i < limit && src[i] != '\0'; ++i) dst[i] = src[i];
  dst[i] = '\0';
}
