#include "app/transcript.h"

namespace app {

void Transcript::TakeEvents(sim::World& world) {
  for (const sim::World::Event& e : world.TakeEvents()) Line(e.time, e.line);
}

void Transcript::Line(double time, const std::string& line) {
  std::fprintf(out_, "%.2f %s\n", time, line.c_str());
  std::fflush(out_);
}

}  // namespace app
