#include "sim/number_text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ascii_case.h"

namespace sim {

namespace {

bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool ParseNumber(const std::string& token, double& out) {
  if (token.empty() || IsBlank(static_cast<unsigned char>(token[0]))) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInteger(const std::string& token, long& out) {
  if (token.empty() || IsBlank(static_cast<unsigned char>(token[0]))) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(token.c_str(), &end, 0);
  if (end != token.c_str() + token.size() || errno == ERANGE) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<long>(v);
  return true;
}

namespace {

// Longest plain text written in place of one with an exponent.
const size_t kPlainMax = 24;

// A reader that takes only the leading digits of a number (a whole-second
// time read as an integer) finds 1 in "1e+04": where plain digits read back
// exactly within kPlainMax characters, they stand in for the exponent.
std::string PlainIfItReadsBack(double value, const std::string& text) {
  if (text.find_first_of("eE") == std::string::npos) return text;
  char buf[64];
  for (int decimals = 0; decimals <= 20; ++decimals) {
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (n < 0 || static_cast<size_t>(n) > kPlainMax) return text;
    if (std::strtod(buf, nullptr) == value) return buf;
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
    std::snprintf(buf, sizeof buf, "%.*g", p, value);
    if (std::strtod(buf, nullptr) != value) continue;
    if (best.empty() || std::strlen(buf) < best.size()) best = buf;
  }
  if (!best.empty()) return PlainIfItReadsBack(value, best);
  std::snprintf(buf, sizeof buf, "%.*g", maxDigits, value);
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
