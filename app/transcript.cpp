#include "app/transcript.h"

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
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%.2f", time);
  WriteTranscriptLine(out_, stamp, line);
  std::fflush(out_);
}

}  // namespace app
