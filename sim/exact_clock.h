// A clock kept exactly: whole seconds and nanoseconds as integers, advanced
// by steps rounded to the nanosecond. Summing step lengths in floating point
// drifts (ten steps of 0.1 s make 0.9999999999999999), so whole-second events
// would land on unpredictable steps and saved times would read
// 4.799999999999999; this clock reads 2.3 after 23 steps of 0.1 s, whatever
// lengths the steps had before.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

class ExactClock {
 public:
  // Nanoseconds in one second.
  static constexpr int64_t kNanosPerSecond = 1000000000;
  // Largest time the clock can be set to, s: far beyond any scenario, and
  // small enough that whole seconds stay an exact 64-bit integer.
  static constexpr double kMaxSeconds = 9.0e15;

  // Sets the clock to `seconds`, rounded to the nanosecond. False, and the
  // clock unchanged, when the value is not finite or beyond +/-kMaxSeconds.
  bool Set(double seconds);
  // Sets the clock to a time written in plain decimals ("-12.375"), exactly,
  // digits and all: "98765432109.9" is kept as written, where its nearest
  // double is 98765432109.899994. Texts with an exponent or beyond
  // nanoseconds go through Set(double). False, and the clock unchanged, when
  // the text is no number within range.
  bool SetText(const std::string& text);
  // Moves the clock on by `nanos` (0 or more).
  void Advance(int64_t nanos);
  // Whether the clock, moved on by `nanos`, still reads a time within
  // +/-kMaxSeconds: a time it can be set to again, so one that a saved
  // scenario's loader takes.
  bool CanAdvance(int64_t nanos) const;

  // The double nearest to the clock's exact time.
  double Seconds() const { return seconds_; }

  // A step length in whole nanoseconds: `dt` rounded, at least 1 ns, at most
  // kMaxStepSeconds.
  static int64_t StepNanos(double dt);
  // The double nearest to `nanos` nanoseconds, in seconds.
  static double NanosToSeconds(int64_t nanos);

  // Longest step the clock takes, s.
  static constexpr double kMaxStepSeconds = 1.0e6;

 private:
  void Refresh();

  int64_t whole_ = 0;   // s; the time is whole_ + nanos_ / 1e9
  int64_t nanos_ = 0;   // 0 to kNanosPerSecond - 1
  double seconds_ = 0;  // the exact time, correctly rounded
};

}  // namespace sim
