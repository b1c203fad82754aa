// ASCII letter-case helpers for file names, on unsigned bytes: bytes of 128 and
// above are never letters, so names in any 8-bit encoding compare byte for byte
// apart from A-Z / a-z.
#pragma once

namespace host_detail {

inline unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// True when both names are equal apart from ASCII letter case.
inline bool NamesEqualNoCase(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  while (*x && LowerAscii(*x) == LowerAscii(*y)) {
    ++x;
    ++y;
  }
  return LowerAscii(*x) == LowerAscii(*y);
}

}  // namespace host_detail
