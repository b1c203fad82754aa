#include "app/transcript.h"

namespace app {

void Transcript::TakeEvents(sim::World& world) {
  world.TakeEvents(events_);
  for (const sim::World::Event& e : events_) Line(e.time, e.line);
}

void Transcript::Line(double time, const std::string& line) {
  if (!out_ || !filter_.Shows(line)) return;
  std::fprintf(out_, "%.2f %s\n", time, line.c_str());
  std::fflush(out_);
}

}  // namespace app
