#include "crew/addon_version.h"

#include <cmath>
#include <cstdio>

#include "crew/module_state.h"
#include "base/world_files.h"

namespace {
const char kVersionFile[] = "meshes\\UMmu\\ver.dtf";
const int kVersionChars = 13;      // only the first 13 characters of the first line count
const double kVersionLimit = 1e6;  // keeps any readable number inside float range
const int kExponentLimit = 9999;   // far past the range of a double either way

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The blanks of the C locale, which a number may follow.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Digits from `text` on, appended to `mantissa`; the count read.
int ReadDigits(const char*& text, double& mantissa) {
  int count = 0;
  for (; IsDigit(*text); ++text, ++count) mantissa = mantissa * 10 + (*text - '0');
  return count;
}

// An exponent "e" or "E", an optional sign and at least one digit; 0, and
// `text` unmoved, when what follows is not one (so "2e" reads as 2).
int ReadExponent(const char*& text) {
  const char* p = text;
  if (*p != 'e' && *p != 'E') return 0;
  ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!IsDigit(*p)) return 0;
  int exponent = 0;
  for (; IsDigit(*p); ++p) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + (*p - '0');
  }
  text = p;
  return negative ? -exponent : exponent;
}

}  // namespace

double ReadDecimalNumber(const char* text) {
  while (IsBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  double mantissa = 0;
  int digits = ReadDigits(text, mantissa);
  int exponent = 0;
  if (*text == '.') {
    ++text;
    const int fraction = ReadDigits(text, mantissa);
    digits += fraction;
    exponent = -fraction;
  }
  if (digits == 0) return 0;
  exponent += ReadExponent(text);
  double value = 0;
  if (std::isinf(mantissa)) {
    value = mantissa;  // hundreds of digits: beyond a double whatever the exponent
  } else if (mantissa != 0) {
    // Scaling by an exact power of ten, dividing for negative exponents, keeps
    // the short decimals of a version ("2.1") exact to the last bit.
    value =
        exponent < 0 ? mantissa / std::pow(10.0, -exponent) : mantissa * std::pow(10.0, exponent);
  }
  return negative ? -value : value;
}

float ReadAddonVersion() {
  CrewModuleState& state = CrewState();
  if (state.cachedVersion != 0) return state.cachedVersion;
  FILE* file = OpenWorldFile(kVersionFile, "rt");
  if (!file) return -1;
  char line[kVersionChars + 1] = {0};
  if (!std::fgets(line, sizeof line, file)) line[0] = '\0';
  std::fclose(file);
  double value = ReadDecimalNumber(line);
  if (std::isnan(value)) value = 0;
  if (value > kVersionLimit) value = kVersionLimit;
  if (value < -kVersionLimit) value = -kVersionLimit;
  state.cachedVersion = static_cast<float>(value);
  return state.cachedVersion;
}
