/*
 * Compares byte by byte and, on a mismatch, lets the last '*' take one more byte before trying
 * again.
 */
#include "sim/glob_match.h"

#include "base/ascii_case.h"

namespace sim {

namespace {

unsigned char Fold(unsigned char c) {
  return c == '\\' ? '/' : AsciiLower(c);
}

}  // namespace

bool GlobMatch(const char* pattern, const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* star = nullptr;
  const unsigned char* resume = nullptr;
  while (*s) {
    if (*p == '*') {
      star = p++;
      resume = s;
    } else if (*p == '?' || (*p && Fold(*p) == Fold(*s))) {
      ++p;
      ++s;
    } else if (star) {
      // For "*ab" on "aab", 'b' fails at the second 'a', so '*' takes the first 'a' and matching
      // restarts after it.
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

}  // namespace sim
