#include "sim/exact_clock.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/number_text.h"

namespace sim {

namespace {

// Below this many whole seconds the time in nanoseconds is an integer that a
// double holds exactly (2^53 ns is about 104 days), so one division rounds it
// correctly.
const int64_t kExactDivisionSeconds = 9000000;

// Reads "[+-]digits[.digits]" with at most 15 digits before the point and 9
// after it into whole seconds and nanoseconds; false for anything else.
bool ReadPlainDecimal(const std::string& text, int64_t& whole, int64_t& nanos) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t w = 0, n = 0;
  int intDigits = 0, fracDigits = 0;
  // Digits past the limits are only counted: the text is refused below, and
  // reading them would overflow the integers.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++intDigits)
    if (intDigits < 15) w = w * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fracDigits)
      if (fracDigits < 9) n = n * 10 + (text[i] - '0');
  }
  if (i != text.size() || intDigits + fracDigits == 0 || intDigits > 15 || fracDigits > 9)
    return false;
  for (int k = fracDigits; k < 9; ++k) n *= 10;
  if (negative && n > 0) {
    w = -w - 1;
    n = ExactClock::kNanosPerSecond - n;
  } else if (negative) {
    w = -w;
  }
  whole = w;
  nanos = n;
  return true;
}

}  // namespace

bool ExactClock::SetText(const std::string& text) {
  int64_t whole = 0, nanos = 0;
  if (!ReadPlainDecimal(text, whole, nanos)) {
    const char* end = nullptr;
    double seconds = ScanNumber(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && Set(seconds);
  }
  whole_ = whole;
  nanos_ = nanos;
  Refresh();
  return true;
}

bool ExactClock::Set(double seconds) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxSeconds) return false;
  double whole = std::floor(seconds);
  double fraction = seconds - whole;  // exact: both lie in the same binade or below
  int64_t nanos = std::llround(fraction * static_cast<double>(kNanosPerSecond));
  whole_ = static_cast<int64_t>(whole);
  nanos_ = 0;
  Advance(nanos);
  return true;
}

void ExactClock::Advance(int64_t nanos) {
  if (nanos < 0) nanos = 0;
  whole_ += nanos / kNanosPerSecond;
  nanos_ += nanos % kNanosPerSecond;
  if (nanos_ >= kNanosPerSecond) {
    nanos_ -= kNanosPerSecond;
    ++whole_;
  }
  Refresh();
}

bool ExactClock::CanAdvance(int64_t nanos) const {
  const int64_t last = static_cast<int64_t>(kMaxSeconds);
  if (nanos < 0) nanos = 0;
  if (whole_ > last) return false;
  // Both terms are far from the 64-bit limits: whole_ is at most 9e15 here.
  int64_t whole = whole_ + nanos / kNanosPerSecond;
  int64_t part = nanos_ + nanos % kNanosPerSecond;
  if (part >= kNanosPerSecond) {
    part -= kNanosPerSecond;
    ++whole;
  }
  return whole < last || (whole == last && part == 0);
}

int64_t ExactClock::StepNanos(double dt) {
  if (!(dt > 0)) return 1;
  if (dt > kMaxStepSeconds) dt = kMaxStepSeconds;
  int64_t nanos = std::llround(dt * static_cast<double>(kNanosPerSecond));
  return nanos < 1 ? 1 : nanos;
}

double ExactClock::NanosToSeconds(int64_t nanos) {
  return static_cast<double>(nanos) / static_cast<double>(kNanosPerSecond);
}

// The time as a decimal text read back is correctly rounded at any size;
// small times take the quicker exact division.
void ExactClock::Refresh() {
  if (whole_ > -kExactDivisionSeconds && whole_ < kExactDivisionSeconds) {
    seconds_ = NanosToSeconds(whole_ * kNanosPerSecond + nanos_);
    return;
  }
  // whole_ + nanos_/1e9 with a negative whole_ and a positive fraction is
  // -(|whole_| - 1) - (1e9 - nanos_)/1e9.
  int64_t whole = whole_, nanos = nanos_;
  const char* sign = "";
  if (whole < 0) {
    sign = "-";
    whole = -whole;
    if (nanos > 0) {
      whole -= 1;
      nanos = kNanosPerSecond - nanos;
    }
  }
  char text[48];
  std::snprintf(text, sizeof text, "%s%" PRId64 ".%09" PRId64, sign, whole, nanos);
  seconds_ = ScanNumber(text);
}

}  // namespace sim
