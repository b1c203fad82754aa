// The progress line of a long headless run: on standard error, only when it
// is a terminal, rewritten in place ("\r") at most a few times a second:
// simulated time, its rate against the wall clock and the time left.
#pragma once

#include <chrono>
#include <cstdio>

namespace app {

class ProgressLine {
 public:
  // Shown only when `enabled` and `stream` is a terminal.
  ProgressLine(std::FILE* stream, bool enabled, double startTime, double endTime);
  ~ProgressLine() { Finish(); }

  void Update(double simTime);
  // Clears the line so that what follows starts on a clean one.
  void Finish();

 private:
  std::FILE* stream_;
  bool enabled_;
  bool drawn_ = false;
  double start_, end_;
  std::chrono::steady_clock::time_point began_, lastDraw_;
};

}  // namespace app
