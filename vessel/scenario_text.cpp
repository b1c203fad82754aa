/*
 * Scans key text into a local number and hands it over only once the checks pass.
 */
#include "vessel/scenario_text.h"

#include <cmath>

#include "base/number_reading.h"

bool ReadFiniteNumber(const char* text, double& value) {
  const char* end = nullptr;
  double read = ScanNumber(text, &end);
  // An end still at the start means nothing was read, which tells failure from a real 0.
  if (end == text || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool ReadLeadingInteger(const char* text, int64_t& value) {
  const char* end = nullptr;
  // Base 0 lets the prefix decide: 010 gives 8, 0x10 gives 16.
  int64_t read = ScanInteger(text, 0, &end);  // saturates at the 64-bit range
  if (end == text) return false;
  value = read;
  return true;
}
