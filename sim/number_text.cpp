#include "sim/number_text.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ascii_case.h"

namespace sim {

namespace {

bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The blanks of the "C" locale, which strtod and strtoll skip.
bool IsCBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// "0x" or "0X" followed by what a hexadecimal number begins with.
bool StartsHexNumber(const char* p) {
  if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X')) return false;
  return DigitValue(p[2] == '.' ? p[3] : p[2]) < 16;
}

// For a number that from_chars found beyond a double's range: true when it
// is too large, false when too small. Such a number lies hundreds of powers
// of ten from 1, so the place of its first non-zero digit and its exponent
// tell which.
bool IsTooLarge(const char* p, const char* end, bool hex) {
  const int base = hex ? 16 : 10;
  long long place = 0;  // digits before the point from the first non-zero one; < 0 zeros after
  bool nonzero = false, afterPoint = false;
  for (; p < end && (*p == '.' || DigitValue(*p) < base); ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!nonzero && *p == '0') {
      if (afterPoint) --place;
    } else {
      nonzero = true;
      if (!afterPoint) ++place;
    }
  }
  long long exponent = 0;
  bool negative = false;
  if (p < end) {
    ++p;  // 'e' or 'p'
    negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
  }
  return (hex ? 4 * place : place) + (negative ? -exponent : exponent) > 0;
}

}  // namespace

double ScanNumber(const char* text, const char** end, bool* outOfRange) {
  if (end) *end = text;
  if (outOfRange) *outOfRange = false;
  const char* p = text;
  while (IsCBlank(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p == '-' || *p == '+') return 0;  // a second sign is no number
  const bool hex = StartsHexNumber(p);
  const char* digits = hex ? p + 2 : p;
  double value = 0;
  std::from_chars_result r =
      std::from_chars(digits, digits + std::strlen(digits), value,
                      hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ptr == digits) return 0;
  bool beyond = r.ec == std::errc::result_out_of_range;
  if (beyond) value = IsTooLarge(digits, r.ptr, hex) ? HUGE_VAL : 0.0;
  if (value != 0 && std::fabs(value) < DBL_MIN) beyond = true;
  if (outOfRange) *outOfRange = beyond;
  if (end) *end = r.ptr;
  return negative ? -value : value;
}

int64_t ScanInteger(const char* text, int base, const char** end, bool* outOfRange) {
  if (end) *end = text;
  if (outOfRange) *outOfRange = false;
  const char* p = text;
  while (IsCBlank(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      DigitValue(p[2]) < 16) {
    base = 16;
    p += 2;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  const uint64_t b = static_cast<uint64_t>(base);
  uint64_t magnitude = 0;
  bool beyond = false;
  const char* first = p;
  for (; DigitValue(*p) < base; ++p) {
    const uint64_t digit = static_cast<uint64_t>(DigitValue(*p));
    if (magnitude > (limit - digit) / b) {
      magnitude = limit;
      beyond = true;
    } else {
      magnitude = magnitude * b + digit;
    }
  }
  if (p == first) return 0;
  if (end) *end = p;
  if (outOfRange) *outOfRange = beyond;
  if (!negative) return static_cast<int64_t>(magnitude);
  return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
}

bool ParseNumber(const std::string& token, double& out) {
  if (token.empty() || IsBlank(static_cast<unsigned char>(token[0]))) return false;
  const char* end = nullptr;
  double v = ScanNumber(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInteger(const std::string& token, long& out) {
  if (token.empty() || IsBlank(static_cast<unsigned char>(token[0]))) return false;
  const char* end = nullptr;
  bool beyond = false;
  int64_t v = ScanInteger(token.c_str(), 0, &end, &beyond);
  if (end != token.c_str() + token.size() || beyond) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<long>(v);
  return true;
}

namespace {

// Longest plain text written in place of one with an exponent.
const size_t kPlainMax = 24;

// `value` as printf's "%.<precision>g" (or "%.<precision>f") writes it in
// the "C" locale, into `buf`; false when it does not fit.
bool FormatC(char* buf, size_t size, double value, std::chars_format form, int precision) {
  std::to_chars_result r = std::to_chars(buf, buf + size - 1, value, form, precision);
  if (r.ec != std::errc()) return false;
  *r.ptr = '\0';
  return true;
}

bool ReadsBackAs(const char* text, double value) {
  return ScanNumber(text) == value;
}

// A reader that takes only the leading digits of a number (a whole-second
// time read as an integer) finds 1 in "1e+04": where plain digits read back
// exactly within kPlainMax characters, they stand in for the exponent.
std::string PlainIfItReadsBack(double value, const std::string& text) {
  if (text.find_first_of("eE") == std::string::npos) return text;
  char buf[64];
  for (int decimals = 0; decimals <= 20; ++decimals) {
    if (!FormatC(buf, sizeof buf, value, std::chars_format::fixed, decimals) ||
        std::strlen(buf) > kPlainMax)
      return text;
    if (ReadsBackAs(buf, value)) return buf;
  }
  return text;
}

}  // namespace

std::string FormatNumber(double value, int maxDigits) {
  char buf[64];
  if (maxDigits < 1) maxDigits = 1;
  if (maxDigits > 17) maxDigits = 17;
  // The shortest text that reads back: more digits can be shorter when they
  // drop the exponent ("120" rather than "1.2e+02"); plain digits also win
  // over a shorter exponent where they fit ("10000", "100000000000").
  std::string best;
  for (int p = 1; p <= maxDigits; ++p) {
    if (!FormatC(buf, sizeof buf, value, std::chars_format::general, p) || !ReadsBackAs(buf, value))
      continue;
    if (best.empty() || std::strlen(buf) < best.size()) best = buf;
  }
  if (!best.empty()) return PlainIfItReadsBack(value, best);
  if (!FormatC(buf, sizeof buf, value, std::chars_format::general, maxDigits)) return "0";
  return buf;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string Trimmed(const std::string& line) {
  size_t b = 0, e = line.size();
  while (b < e && IsBlank(static_cast<unsigned char>(line[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(line[e - 1]))) --e;
  return line.substr(b, e - b);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace sim
