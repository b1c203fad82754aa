// The events of a random run, drawn from its seed while the run goes, from
// what the world shows before each step (so they name vessels that exist).
#pragma once

#include <memory>
#include <vector>

#include "driver_event.h"
#include "random_run.h"

namespace conservation {

class EventDraw {
 public:
  explicit EventDraw(const RunConfig& config);
  ~EventDraw();
  EventDraw(const EventDraw&) = delete;
  EventDraw& operator=(const EventDraw&) = delete;

  // The events before `step`, drawn from what the world shows now.
  std::vector<DriverEvent> Draw(sim::World& world, int step);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace conservation
