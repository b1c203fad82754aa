// The transcript of a run on standard output: one event a line,
// "<time with two decimals> <kind> <fields> [text]".
#pragma once

#include <cstdio>
#include <string>

#include "sim/world.h"

namespace app {

class Transcript {
 public:
  explicit Transcript(std::FILE* out) : out_(out) {}

  // Writes the host's events since the last call, in their order.
  void TakeEvents(sim::World& world);
  // Writes one line of vorkel-sim's own (save, expect).
  void Line(double time, const std::string& line);

 private:
  std::FILE* out_;
};

}  // namespace app
