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

// The time as the transcript stamps it, with two decimals ("10.00").
std::string TimeStamp(double time);

// Sees every event and line of a run as it is written, shown or not (the
// timeline of --plot listens so).
class TranscriptListener {
 public:
  virtual ~TranscriptListener() = default;
  virtual void OnEvent(const sim::Event& event) = 0;
  // One of vorkel-sim's own lines: kind "save", "map" or "expect".
  virtual void OnLine(double time, const std::string& kind, const std::string& line) = 0;
};

class Transcript {
 public:
  explicit Transcript(std::FILE* out, const EventFilter& filter = EventFilter())
      : out_(out), filter_(filter) {}

  // Writes the host's events since the last call, in their order.
  void TakeEvents(sim::World& world);
  // Writes one line of vorkel-sim's own, of `kind` (save, map, expect).
  void Line(double time, const std::string& kind, const std::string& line);
  void Listen(TranscriptListener* listener) { listener_ = listener; }

 private:
  void Write(double time, const std::string& line);

  std::FILE* out_;
  EventFilter filter_;     // kinds left out are not written
  sim::EventList events_;  // kept from take to take: taking allocates nothing
  TranscriptListener* listener_ = nullptr;
};

}  // namespace app
