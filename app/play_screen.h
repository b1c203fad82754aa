// Drawing of the play screen: status line, the focus vessel's HUD rows,
// the debug line, the site ship's state panel, the vessel list, the recent
// events, a top-down map of the site, the help line, and the help overlay.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/event_filter.h"
#include "app/ship_state.h"
#include "app/site_map.h"
#include "sim/world.h"

namespace app {

struct PlayEvent {
  std::string time;     // "12.30"
  std::string kind;     // "key", "hud", ..., "save", "expect"
  bool status = false;  // a hud line that is the status line's rewrite
  std::string line;     // the transcript line after the time
};

// What the state panel shows of the site ship.
struct ShipPanel {
  bool known = false;  // the site ship's block could be read
  ShipState state;
  bool nextSpawnKnown = false;
  long nextSpawn = 0;                  // s, an estimate (the ship keeps it to itself)
  int setDownAt = -1;                  // s: when the unit in the slot is set down; < 0 not known
  int slotPlace = 0;                   // 1 to 6: where it goes; 0 not known
  int nextPlace = 0;                   // 1 to 6: where the next unit made goes; 0 not known
  std::vector<std::string> insideBox;  // crew vessels standing in its airlock box
};

struct PlayView {
  bool paused = false;
  double warp = 1;               // simulation seconds per real second
  std::string notice;            // the latest host action, refusal or key explanation
  bool noticeWarns = false;      // the notice is a refusal or an error: shown in red
  std::deque<PlayEvent> events;  // recent transcript lines, newest last
  EventFilter filter;            // which of them the events panel shows
  bool helpOpen = false;
  int helpScroll = 0;  // first line of the overlay shown
  bool promptOpen = false;
  std::string prompt;  // the command typed after ':' so far
  bool pickOpen = false;
  std::vector<std::string> pickNames;  // the vessels to pick the focus from
  int pickIndex = 0;
  std::string scenarioName;
  std::vector<std::string> description;  // the scenario's, for the overlay
  SiteMap site;
  ShipPanel panel;
};

// Draws the whole screen into curses' standard screen and refreshes it.
void DrawPlayScreen(sim::World& world, PlayView& view);

// Sets up the colour pairs the screen uses, when the terminal has colours.
void InitPlayColours();

}  // namespace app
