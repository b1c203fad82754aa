#include "app/transcript.h"

#include <charconv>

#include "app/text.h"

namespace app {

void WriteTranscriptLine(std::FILE* out, const std::string& time, const std::string& line) {
  std::fprintf(out, "%s %s\n", time.c_str(), EscapedText(line).c_str());
}

void Transcript::TakeEvents(sim::World& world) {
  world.TakeEvents(events_);
  for (const sim::World::Event& e : events_) Line(e.time, e.line);
}

void Transcript::Line(double time, const std::string& line) {
  if (!out_ || !filter_.Shows(line)) return;
  // Two decimals with a point, whatever locale the process runs in.
  char stamp[40];
  std::to_chars_result r =
      std::to_chars(stamp, stamp + sizeof stamp - 1, time, std::chars_format::fixed, 2);
  *(r.ec == std::errc() ? r.ptr : stamp) = '\0';
  WriteTranscriptLine(out_, stamp, line);
  std::fflush(out_);
}

}  // namespace app
