/*
 * Turns simulation events and the program's own lines into stamped, escaped text, telling the
 * listener of each before the filter decides whether it is written.
 */
#include "app/transcript.h"

#include <charconv>

#include "app/event_text.h"
#include "app/text.h"

namespace app {

void WriteTranscriptLine(std::FILE* out, const std::string& time, const std::string& line) {
  std::fprintf(out, "%s %s\n", time.c_str(), EscapedText(line).c_str());
}

std::string TimeStamp(double time) {
  // Two decimals with a point, whatever locale the process runs in.
  char stamp[40];
  // A time too long for the 39 usable characters, such as 1e40, gives an empty stamp.
  std::to_chars_result r =
      std::to_chars(stamp, stamp + sizeof stamp - 1, time, std::chars_format::fixed, 2);
  *(r.ec == std::errc() ? r.ptr : stamp) = '\0';
  return stamp;
}

void Transcript::TakeEvents(sim::World& world) {
  world.TakeEvents(events_);
  for (const sim::Event& e : events_) {
    if (listener_) listener_->OnEvent(e);
    if (filter_.Shows(e)) Write(e.time, EventText(e));
  }
}

void Transcript::Line(double time, const std::string& kind, const std::string& line) {
  if (listener_) listener_->OnLine(time, kind, line);
  if (filter_.Shows(kind)) Write(time, line);
}

void Transcript::Write(double time, const std::string& line) {
  // Without an output the listener is still told; only the writing is skipped.
  if (!out_) return;
  WriteTranscriptLine(out_, TimeStamp(time), line);
  std::fflush(out_);
}

}  // namespace app
