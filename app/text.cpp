/*
 * Classifies characters, parses numbers strictly, formats them, and makes text printable. The
 * parsers accept a text only when the scan ends exactly at its end, and leave the caller's output
 * untouched on failure.
 */
#include "app/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsHexDigit(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ParseNumber(const std::string& text, double& out) {
  // Leading blanks are refused here, since the end check below sees only what follows the number.
  if (text.empty() || IsBlank(text[0])) return false;
  const char* end = nullptr;
  bool beyond = false;
  double value = sim::ScanNumber(text.c_str(), &end, &beyond);
  if (end != text.c_str() + text.size() || beyond || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseInteger(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty() || IsBlank(text[0])) return false;
  const char* end = nullptr;
  bool beyond = false;
  long long value = sim::ScanInteger(text.c_str(), 10, &end, &beyond);
  if (end != text.c_str() + text.size() || beyond || value < min || value > max) return false;
  out = value;
  return true;
}

std::string FormatNumber(double value) {
  // "%.<digits>g" as printf writes it in the "C" locale, whatever the process's.
  char buffer[40];
  // Seventeen digits are enough to identify any finite double, so the last try is exact: 0.1 stops
  // at 6 digits, 1/3 at 16.
  for (int digits = 6; digits <= 17; ++digits) {
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer - 1, value,
                                           std::chars_format::general, digits);
    *r.ptr = '\0';
    if (sim::ScanNumber(buffer) == value) break;
  }
  return buffer;
}

std::string EscapedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, byte 0xE9 would be widened to a negative int and its hex digits would
    // start with FFFFFF.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out.push_back(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

}  // namespace app
