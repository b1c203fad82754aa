// The transcript of a run on standard output: one event a line,
// "<time with two decimals> <kind> <fields> [text]". Vessel names and HUD
// texts come from scenario files and the module: every byte of a line
// outside printable ASCII is written as \xNN, as in vorkel-sim's messages,
// so that a crafted name cannot drive the terminal. Plain ASCII lines are
// written as they are.
#pragma once

#include <cstdio>
#include <string>

#include "app/event_filter.h"
#include "sim/world.h"

namespace app {

// Writes "<time> <line>" and a line end, the line escaped. Every transcript
// line of vorkel-sim, run or play, is written here.
void WriteTranscriptLine(std::FILE* out, const std::string& time, const std::string& line);

class Transcript {
 public:
  explicit Transcript(std::FILE* out, const EventFilter& filter = EventFilter());

  // Writes the host's events since the last call, in their order, with one
  // write and one flush.
  void TakeEvents(sim::World& world);
  // Writes one line of vorkel-sim's own (save, map, expect).
  void Line(double time, const std::string& line);

 private:
  void Append(double time, const std::string& line);  // into buffer_, if shown
  void Flush();                                       // buffer_ out, then empty

  std::FILE* out_;
  EventFilter filter_;     // kinds left out are not written
  sim::EventList events_;  // kept from take to take: taking allocates nothing
  std::string buffer_;     // the lines of one take; its room is kept
};

}  // namespace app
