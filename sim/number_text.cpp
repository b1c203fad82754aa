#include "sim/number_text.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ascii_case.h"
#include "base/number_reading.h"

namespace sim {

namespace {

bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

double ScanNumber(const char* text, const char** end, bool* outOfRange) {
  return ::ScanNumber(text, end, NumberForms::kAny, outOfRange);
}

int64_t ScanInteger(const char* text, int base, const char** end, bool* outOfRange) {
  return ::ScanInteger(text, base, end, outOfRange);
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
