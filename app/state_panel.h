// The state panel of the play screen: the site ship's tank, autospawn, slot
// (with when and where its unit is set down), crew, docks and the next
// release place, flowed into a fixed number of lines.
#pragma once

#include <string>
#include <vector>

#include "app/play_screen.h"

namespace app {

// Always this many lines, blank ones at the end, so that what lies below
// (the vessel list, the events, the map) keeps its place as the panel's
// contents change.
const int kPanelLines = 4;

// The panel's lines for a screen `width` wide at simulation time `now`; a
// text too long for the lines ends in "...".
std::vector<std::string> PanelLines(const PlayView& view, double now, int width);

}  // namespace app
