// Drawing of the play screen: status line, the focus vessel's HUD rows,
// the debug line, the vessel list, the recent events, a top-down map around
// the focus vessel and the help line.
#pragma once

#include <deque>
#include <string>

#include "sim/world.h"

namespace app {

struct PlayView {
  bool paused = false;
  double warp = 1;                 // simulation seconds per real second
  std::string notice;              // the latest host action or refusal
  std::deque<std::string> events;  // recent transcript lines, newest last
};

// Draws the whole screen into curses' standard screen and refreshes it.
void DrawPlayScreen(sim::World& world, const PlayView& view);

}  // namespace app
