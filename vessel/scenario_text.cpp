#include "vessel/scenario_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The blanks that a scanf conversion skips before a number.
bool IsAsciiSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SkipBlanks(const char* text) {
  while (IsAsciiSpace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

}  // namespace

bool ReadFiniteNumber(const char* text, double& value) {
  const char* start = SkipBlanks(text);
  char* end = nullptr;
  errno = 0;
  double read = std::strtod(start, &end);
  if (end == start || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool ReadLeadingInteger(const char* text, int64_t& value) {
  const char* start = SkipBlanks(text);
  char* end = nullptr;
  errno = 0;
  long long read = std::strtoll(start, &end, 0);  // saturates at LLONG_MIN / LLONG_MAX
  if (end == start) return false;
  value = static_cast<int64_t>(read);
  return true;
}
