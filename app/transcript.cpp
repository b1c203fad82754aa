#include "app/transcript.h"

namespace app {

void Transcript::TakeEvents(sim::World& world) {
  for (const sim::World::Event& e : world.TakeEvents()) Line(e.time, e.line);
}

void Transcript::Line(double time, const std::string& line) {
  if (!out_ || !filter_.Shows(line)) return;
  std::fprintf(out_, "%.2f %s\n", time, line.c_str());
  std::fflush(out_);
}

}  // namespace app
